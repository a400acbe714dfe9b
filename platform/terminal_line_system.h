// Hoopforge: what the terminal line's shared part and its system's part give each other
#pragma once

#include <cstddef>

namespace hoopforge::platform::terminal {

// Writes to standard error all it can, each system its own way; safe in a
// signal handler, as is clear_drawn.
void write_standard_error(const char* text, std::size_t size);

// Clears the line drawn, if any.
void clear_drawn();

} // namespace hoopforge::platform::terminal
