// Hoopforge: lets Python run its signal handlers while the library works with the GIL released

#pragma once

#include <chrono>

namespace hoopforge::python {

// Lets Python run its signal handlers now and then, from the thread that
// called, with the GIL taken back for a moment. Only Python's main thread runs
// them, so elsewhere there is nothing to check; and taking the GIL may wait for
// a busy Python thread to let it go, so it is taken at most every 50 ms.
class signal_check {
public:
    // Made with the GIL held.
    signal_check();

    // True when a handler raised (KeyboardInterrupt), which is then set.
    // Called with the GIL released.
    bool raised();

private:
    bool main_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace hoopforge::python
