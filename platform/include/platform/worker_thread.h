// Hoopforge: a worker thread with a small stack of its own
#pragma once

#include <functional>
#include <memory>

namespace hoopforge::platform {

// A thread with a small stack of its own. std::thread takes the process's
// default (8 MiB on Linux), and under an address-space limit (ulimit -v) the
// stacks decide how many workers can start; making prospects needs little.
class worker_thread {
public:
    // Starts `work`, and returns once the new thread has made what a throw
    // on it will need, before it takes memory for anything else. Throws
    // std::system_error (EAGAIN and the like) when the system cannot start
    // another thread.
    explicit worker_thread(std::function<void()> work);
    ~worker_thread(); // waits for the work to end

    worker_thread(const worker_thread&) = delete;
    worker_thread& operator=(const worker_thread&) = delete;

private:
    struct running;
    std::unique_ptr<running> running_;
};

// Lets every thread share one heap where the process's address space or data
// is limited (ulimit -v, -d): glibc gives each thread an arena of its own,
// reserving 64 MiB of address space apiece, which such a limit would spend on
// reservations until an allocation fails. A setting for the whole process
// (the Python module's host too), so it is made only where it buys that.
void share_one_heap_where_memory_is_limited();

} // namespace hoopforge::platform
