// Hoopforge: where the programs find their college logos, and where the records say they are
#pragma once

#include <string>

namespace hoopforge::platform {

// The folder holding the college logo pictures, ending in a separator, found
// from the running executable, so an installed program and one run from the
// build tree both find their logos: share/hoopforge/schools/ beside the
// program's bin folder, and on Windows schools\ beside the program itself (in
// UTF-8, as every text of the programs).
std::string installed_logo_folder();

// The folder a record's `logo` names, ending in a separator: on Windows the
// fixed c:\schools\, so that a class's file is the same on every Windows
// machine (the window shows the copy in installed_logo_folder() of a picture
// that is not there); elsewhere, where a drive letter means nothing,
// installed_logo_folder().
std::string record_logo_folder();

} // namespace hoopforge::platform
