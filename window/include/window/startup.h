// Hoopforge: the Qt window program's start, up to its window
#pragma once

#include <memory>
#include <optional>

class QApplication;

namespace hoopforge::window {

// Reads the whole command line before any display is tried: our options
// (--help, --version) and the toolkit's (-platform NAME and the like). Answers
// --help and --version on standard output; an option we do not take, an
// argument or a toolkit option without its value is a one-line message and
// status 2. Returns the exit status when the program should end here.
std::optional<int> read_command_line(int argc, char* argv[]);

// Makes sure the toolkit can open the files it needs at start, where running
// out ends it in an abort: raises the soft limit on open files when the hard
// limit allows, else says so in one line. Returns 1 when the program should
// end here.
std::optional<int> ensure_open_files();

// Starts the window toolkit, holding back everything it says meanwhile. When
// no display can be opened, prints one line, "hoopforge: cannot open a
// display: ...", and ends the program with status 1 instead of letting the
// toolkit abort; otherwise passes on what it said.
std::unique_ptr<QApplication> open_display(int& argc, char* argv[]);

// Names the program to the desktop and gives it its window icon, the
// resource :/hoopforge-64.png.
void name_program();

// The four steps above in order, as the program starts: returns the toolkit
// started, or null with `status` set when the program should end here.
std::unique_ptr<QApplication> start_program(int& argc, char* argv[], int& status);

} // namespace hoopforge::window
