// Hoopforge: a line on a terminal's standard error, redrawn in place and cleared on a stop
#pragma once

#include <string_view>

namespace hoopforge::platform {

// Whether standard output, or standard error, is a terminal (a console on
// Windows), where a person watches it.
bool standard_output_is_terminal();
bool standard_error_is_terminal();

// How many columns the terminal on standard error has; 0 where unknown.
int standard_error_columns();

// One line of standard error, drawn again in place for each text; cleared when
// it ends, and by a stop that a person at the terminal gives (Ctrl-C, Ctrl-\,
// kill, the terminal closing) before that stop does what it did before (a
// destination's handler removes its temporary file, then the tool ends). Open
// any destination first: one opened while a line lives does not take over the
// stop signals from it. One at a time.
class terminal_line {
public:
    terminal_line();
    ~terminal_line();

    terminal_line(const terminal_line&) = delete;
    terminal_line& operator=(const terminal_line&) = delete;

    // Draws `text` (one line, no line end) in place of the one drawn before,
    // cut to fit the terminal's width.
    void draw(std::string_view text);
    // Leaves the line empty, the cursor at its start.
    void clear();
};

} // namespace hoopforge::platform
