#pragma once

#include <memory>
#include <optional>

class QApplication;

// Answers --help and --version on standard output before any display is
// opened. Returns the exit status when the program should end here.
std::optional<int> answer_help_or_version(int argc, char* argv[]);

// Refuses arguments the program does not take, once the toolkit has removed
// its own (-platform and the like): a one-line message and status 2.
std::optional<int> refuse_other_arguments();

// Starts the window toolkit. When no display can be opened, prints one line,
// "hoopforge: cannot open a display: ...", and ends the program with status 1
// instead of letting the toolkit abort.
std::unique_ptr<QApplication> open_display(int& argc, char* argv[]);
