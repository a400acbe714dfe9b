// Hoopforge: worker threads with small stacks, started only where there is memory to start them
#include "platform/worker_thread.h"

#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>

#if defined(_WIN32)
#include <thread>
#else
#include <pthread.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/resource.h>
#endif

namespace hoopforge::platform {

namespace {

// The C++ runtime's data of a thread, which a throw needs, is made at its
// first use; in a library loaded at run time (the Python module) that takes
// memory, and the dynamic loader ends the whole process when it finds none
// ("cannot allocate memory for thread-local data"). Made before any work, and
// before the next thread takes memory, a later throw (bad_alloc) needs none.
// The memory for it is set aside by the thread that starts the worker
// (`headroom`), and given back by the worker just before it makes that data,
// so that a worker starts only where there is memory to start it.
constexpr std::size_t headroom = 64 << 10;

void ready_for_throws()
{
    // Kept, though nothing reads it: the call is pure, and would go unused.
    [[maybe_unused]] volatile int pending = std::uncaught_exceptions();
}

// What a new thread is handed: its work, and a word back once it is ready.
struct thread_start {
    std::function<void()> work;
    void* set_aside = nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;

    // Takes the work, with the memory the thread will need set aside.
    void hand(std::function<void()> given)
    {
        work = std::move(given);
        set_aside = std::malloc(headroom);
        if (set_aside == nullptr)
            throw std::bad_alloc();
    }

    ~thread_start() { std::free(set_aside); }

    void run()
    {
        std::free(std::exchange(set_aside, nullptr));
        ready_for_throws();
        {
            const std::lock_guard lock(mutex);
            ready = true;
        }
        changed.notify_one();
        work();
    }

    void wait_until_ready()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return ready; });
    }
};

} // namespace

#if defined(_WIN32)

// Windows reserves a thread's stack from the program's own header (1 MiB), not
// from a limit the user sets: std::thread serves.
struct worker_thread::running {
    thread_start start;
    std::thread thread;
};

worker_thread::worker_thread(std::function<void()> work)
    : running_(std::make_unique<running>())
{
    ready_for_throws();
    running_->start.hand(std::move(work));
    running_->thread = std::thread([start = &running_->start] { start->run(); });
    running_->start.wait_until_ready();
}

worker_thread::~worker_thread()
{
    running_->thread.join();
}

#else

// A worker's stack: ample for making and writing prospects, with room for the
// sanitizers' larger frames.
constexpr std::size_t worker_stack = 1 << 20;

struct worker_thread::running {
    thread_start start;
    pthread_t thread {};
};

namespace {

extern "C" void* run_work(void* start)
{
    static_cast<thread_start*>(start)->run();
    return nullptr;
}

} // namespace

worker_thread::worker_thread(std::function<void()> work)
    : running_(std::make_unique<running>())
{
    ready_for_throws();
    running_->start.hand(std::move(work));
    pthread_attr_t attributes;
    int error = ::pthread_attr_init(&attributes);
    if (error == 0) {
        ::pthread_attr_setstacksize(&attributes, worker_stack);
        error = ::pthread_create(&running_->thread, &attributes, run_work, &running_->start);
        ::pthread_attr_destroy(&attributes);
    }
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start a worker");
    running_->start.wait_until_ready();
}

worker_thread::~worker_thread()
{
    ::pthread_join(running_->thread, nullptr);
}

#endif

void share_one_heap_where_memory_is_limited()
{
#if defined(__GLIBC__)
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit {};
        if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY) {
            ::mallopt(M_ARENA_MAX, 1);
            return;
        }
    }
#endif
}

} // namespace hoopforge::platform
