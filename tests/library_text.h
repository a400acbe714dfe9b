// Hoopforge: the tests' reference for the number texts, the standard library's general format
#pragma once

#include <charconv>
#include <string>

// What the number texts must be, byte for byte: the standard library's general
// format with a precision, except that -0 shows as 0.
template <typename number> std::string library_text(number x, int digits)
{
    if (x == 0)
        x = 0;
    char buffer[64];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, digits).ptr};
}
