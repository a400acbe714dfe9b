// Hoopforge: the terminal line on POSIX: isatty, the window's width, the stop signals that clear it
#include "platform/terminal_line.h"

#include <cerrno>
#include <csignal>
#include <iterator>

#include <sys/ioctl.h>
#include <unistd.h>

#include "terminal_line_system.h"

namespace hoopforge::platform {

namespace {

// The stops a person at a terminal gives: Ctrl-C, Ctrl-\, kill, the terminal closing.
constexpr int stops[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
struct sigaction before[std::size(stops)];
bool taken[std::size(stops)] = {};

extern "C" void clear_line_and_stop(int signal)
{
    const int saved = errno;
    terminal::clear_drawn();
    // What the signal did before (SIG_DFL, or a destination's handler) does it
    // once this handler returns, the signal held back until then.
    for (std::size_t i = 0; i < std::size(stops); ++i)
        if (stops[i] == signal)
            ::sigaction(signal, &before[i], nullptr);
    ::raise(signal);
    errno = saved;
}

} // namespace

void terminal::write_standard_error(const char* text, std::size_t size)
{
    while (size > 0) {
        const ssize_t wrote = ::write(STDERR_FILENO, text, size);
        if (wrote <= 0)
            return; // a terminal gone or full: nothing left to tidy
        text += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
}

bool standard_output_is_terminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

bool standard_error_is_terminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

int standard_error_columns()
{
    struct winsize size { };
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

terminal_line::terminal_line()
{
    for (std::size_t i = 0; i < std::size(stops); ++i) {
        // A stop the program ignores (nohup, a background job) stays ignored.
        if (::sigaction(stops[i], nullptr, &before[i]) != 0 || before[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction wanted { };
        wanted.sa_handler = clear_line_and_stop;
        sigfillset(&wanted.sa_mask);
        taken[i] = ::sigaction(stops[i], &wanted, nullptr) == 0;
    }
}

terminal_line::~terminal_line()
{
    clear();
    for (std::size_t i = 0; i < std::size(stops); ++i) {
        struct sigaction now { };
        // Given back unless the program has set another meanwhile.
        if (taken[i] && ::sigaction(stops[i], nullptr, &now) == 0 && now.sa_handler == clear_line_and_stop)
            ::sigaction(stops[i], &before[i], nullptr);
        taken[i] = false;
    }
}

} // namespace hoopforge::platform
