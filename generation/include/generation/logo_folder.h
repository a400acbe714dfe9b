// Hoopforge: where the college logos lie, as the caller names it

#pragma once

#include <string>
#include <string_view>

namespace hoopforge {

// Where the college logos lie, as the caller found them: the window and the
// tool from where they are installed, the page beside itself, a test in a
// folder of its own. The library only joins it to a logo's file name, so a
// record's `logo` names a picture in that folder.
class logo_folder {
public:
    // `folder` ends in its separator ("/usr/share/hoopforge/schools/",
    // "schools/"), or is empty for bare file names.
    explicit logo_folder(std::string folder);

    const std::string& folder() const { return folder_; }

    // The folder and then `file`, into `path`, whose storage is reused.
    void path_of(std::string_view file, std::string& path) const;

private:
    std::string folder_;
};

} // namespace hoopforge
