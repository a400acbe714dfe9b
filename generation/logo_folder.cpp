// Hoopforge: the logo folder, joined to a logo's file name

#include "generation/logo_folder.h"

#include <utility>

namespace hoopforge {

logo_folder::logo_folder(std::string folder)
    : folder_(std::move(folder))
{
}

void logo_folder::path_of(std::string_view file, std::string& path) const
{
    path.reserve(folder_.size() + file.size());
    path = folder_;
    path += file;
}

} // namespace hoopforge
