// Hoopforge: the guard that removes the temporary files being written when a stop signal ends the process (POSIX)

#pragma once

#include <csignal>
#include <string>

namespace hoopforge::platform {

// One temporary file being written, by its name within its folder and the
// process that made it.
struct guarded_temporary;

// Guards the temporary file `name` in `folder`, so that a stop signal (one
// whose default action ends the process) removes it before the process ends;
// returns its slot, or null when the name does not fit one (ours always do).
// While any file is guarded, the stop signals whose action is the default are
// the guard's; after the last, they are given back. Signals the program
// handles or ignores itself are left to it. A forked child guards none of its
// parent's files and gets the stop signals back.
guarded_temporary* guard_temporary(int folder, const std::string& name);
void release_temporary(guarded_temporary* slot); // null: nothing to release

// Holds stop signals back in the calling thread while it lives, so that none
// arrives between making a temporary file and guarding it.
class stop_signals_held {
public:
    stop_signals_held();
    ~stop_signals_held();

    stop_signals_held(const stop_signals_held&) = delete;
    stop_signals_held& operator=(const stop_signals_held&) = delete;

private:
    sigset_t before_;
};

} // namespace hoopforge::platform
