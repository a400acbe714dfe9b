// Hoopforge: the programs' texts in UTF-8, taken from and handed to the system

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hoopforge::platform {

// The command line's arguments in UTF-8, the encoding of every text in the
// tool. Windows hands main them in its ANSI code page, which cannot hold every
// file name; its wide command line holds them whole.
std::vector<std::string> utf8_arguments(int argc, char* argv[]);

#ifdef _WIN32
// Between the tool's UTF-8 and the UTF-16 of Windows's wide-character calls.
// Bytes that are not UTF-8 become U+FFFD.
std::wstring utf16(std::string_view text);
std::string utf8(std::wstring_view text);
#endif

} // namespace hoopforge::platform
