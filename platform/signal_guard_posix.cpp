// Hoopforge: the guard that removes the temporary files being written when a stop signal ends the process (POSIX)

#include "signal_guard.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include <pthread.h>
#include <unistd.h>

namespace hoopforge::platform {

namespace {

// Signals that end a process by default and can be caught. Those that report
// a fault in the tool itself (SIGSEGV and its like) keep their core dumps and
// sanitizer reports; SIGPIPE and SIGXFSZ are the program's, which the sink
// turns into write errors (fd_sink.cpp).
sigset_t stop_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF})
        sigaddset(&set, signal);
#ifdef __linux__
    for (const int signal : {SIGPOLL, SIGPWR})
        sigaddset(&set, signal);
#endif
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        sigaddset(&set, signal);
#endif
    return set;
}

} // namespace

// The temporary files being written, each by its name within its folder and
// the process that made it, removed by a stop signal so that an interrupted
// run leaves nothing behind either. A program may write any number at once
// (the Python package, from its threads); a process removes only its own, so
// that a forked child ending leaves its parent's be.
struct guarded_temporary {
    std::atomic<pid_t> owner {0}; // set once folder and name are in place; 0 while free
    int folder = -1;
    char name[32] = {};
};

namespace {

// Slots come in blocks that are never freed, so that the handler can walk
// them while another thread adds a block.
struct guard_block {
    guarded_temporary slots[64];
    std::atomic<guard_block*> next {nullptr};
};
guard_block first_guards;
std::mutex guard_mutex;
int guards = 0; // how many slots are used, under guard_mutex; while any, the stop signals are ours

extern "C" void remove_temporaries_and_stop(int signal)
{
    const pid_t self = ::getpid();
    for (const guard_block* block = &first_guards; block != nullptr;
         block = block->next.load(std::memory_order_acquire))
        for (const guarded_temporary& g : block->slots)
            if (g.owner.load(std::memory_order_acquire) == self)
                ::unlinkat(g.folder, g.name, 0);
    // SA_RESETHAND has put the default action back: once this handler returns,
    // the signal ends the tool with the status the caller expects.
    ::raise(signal);
}

// Sets each stop signal whose action is the plain handler `from` to `to`.
// Taking over from SIG_DFL leaves alone a signal the program ignores (nohup,
// a background job) or handles itself (Python turns Ctrl-C into
// KeyboardInterrupt); giving back to SIG_DFL leaves alone one the program has
// set meanwhile.
void replace_stop_action(void (*from)(int), void (*to)(int), int flags)
{
    const sigset_t set = stop_signal_set();
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction now { };
        if (sigismember(&set, signal) != 1 || ::sigaction(signal, nullptr, &now) != 0
            || (now.sa_flags & SA_SIGINFO) != 0 || now.sa_handler != from)
            continue;
        struct sigaction wanted { };
        wanted.sa_handler = to;
        sigfillset(&wanted.sa_mask);
        wanted.sa_flags = flags;
        ::sigaction(signal, &wanted, nullptr);
    }
}

// A fork copies only the thread that calls it: no other thread's hold on
// guard_mutex may be copied into the child, where nothing would release it.
// The child writes none of its parent's files, so it guards none of them and
// gives back the stop signals.
void before_fork()
{
    guard_mutex.lock();
}

void after_fork_in_parent()
{
    guard_mutex.unlock();
}

void after_fork_in_child()
{
    for (guard_block* block = &first_guards; block != nullptr; block = block->next.load(std::memory_order_relaxed))
        for (guarded_temporary& g : block->slots)
            g.owner.store(0, std::memory_order_relaxed);
    if (guards > 0)
        replace_stop_action(remove_temporaries_and_stop, SIG_DFL, 0);
    guards = 0;
    guard_mutex.unlock();
}

[[maybe_unused]] const int fork_handlers = ::pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child);

} // namespace

stop_signals_held::stop_signals_held()
{
    const sigset_t set = stop_signal_set();
    ::pthread_sigmask(SIG_BLOCK, &set, &before_);
}

stop_signals_held::~stop_signals_held()
{
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

guarded_temporary* guard_temporary(int folder, const std::string& name)
{
    if (name.size() >= sizeof first_guards.slots[0].name)
        return nullptr;
    const std::lock_guard lock(guard_mutex);
    for (guard_block* block = &first_guards;;) {
        for (guarded_temporary& g : block->slots) {
            if (g.owner.load(std::memory_order_relaxed) != 0)
                continue;
            g.folder = folder;
            std::memcpy(g.name, name.c_str(), name.size() + 1);
            g.owner.store(::getpid(), std::memory_order_release);
            if (guards++ == 0)
                replace_stop_action(SIG_DFL, remove_temporaries_and_stop, SA_RESETHAND);
            return &g;
        }
        guard_block* next = block->next.load(std::memory_order_relaxed);
        if (next == nullptr) {
            next = new guard_block;
            block->next.store(next, std::memory_order_release);
        }
        block = next;
    }
}

void release_temporary(guarded_temporary* slot)
{
    if (slot == nullptr)
        return;
    const std::lock_guard lock(guard_mutex);
    slot->owner.store(0, std::memory_order_release);
    if (--guards == 0)
        replace_stop_action(remove_temporaries_and_stop, SIG_DFL, 0);
}

} // namespace hoopforge::platform
