#include "schools_folder.h"

#include <filesystem>
#include <system_error>

#ifndef HOOPFORGE_SCHOOLS_FROM_BINDIR
#define HOOPFORGE_SCHOOLS_FROM_BINDIR "../share/hoopforge/schools"
#endif

namespace hoopforge {

namespace {

std::string find_schools_folder()
{
#ifdef _WIN32
    return "c:\\schools\\";
#else
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        executable = std::filesystem::current_path(error) / "hoopforge";
    const std::filesystem::path folder
        = (executable.parent_path() / HOOPFORGE_SCHOOLS_FROM_BINDIR).lexically_normal() / "";
    return folder.string();
#endif
}

} // namespace

const std::string& schools_folder()
{
    static const std::string folder = find_schools_folder();
    return folder;
}

} // namespace hoopforge
