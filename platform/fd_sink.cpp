// Hoopforge: a stream buffer over a file descriptor that keeps the first write error and waits out a full one

#include "platform/fd_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "platform/windows_errors.h"
#else
#include <csignal>
#include <ctime>

#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace hoopforge::platform {

namespace {

// Writes what the system takes of `size` bytes: the count written, or -1 with errno set.
long long write_some(int fd, const char* from, std::size_t size)
{
#ifdef _WIN32
    // Straight to the handle: the C library would call a closed pipe EINVAL, not EPIPE.
    constexpr std::size_t most = 1u << 30;
    DWORD written = 0;
    if (!::WriteFile(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), from, static_cast<DWORD>(std::min(size, most)),
            &written, nullptr)) {
        errno = errno_of(::GetLastError());
        return -1;
    }
    return written;
#else
    // SIGPIPE and SIGXFSZ, which a write to a closed pipe or past the file
    // size limit sends to its own thread, are held back in this thread for
    // the write, and any it sent is taken before they are let through again:
    // the program's actions for them never change. One the program holds back
    // itself is left pending, as a plain write would leave it.
    sigset_t write_signals, before;
    sigemptyset(&write_signals);
    sigaddset(&write_signals, SIGPIPE);
    sigaddset(&write_signals, SIGXFSZ);
    ::pthread_sigmask(SIG_BLOCK, &write_signals, &before);
    const long long written = ::write(fd, from, size);
    const int error = errno;
    // Only a write that fails or falls short sends one (a pipe closed part way sends SIGPIPE with a count).
    if (written < static_cast<long long>(size)) {
        sigset_t sent;
        sigemptyset(&sent);
        for (const int signal : {SIGPIPE, SIGXFSZ})
            if (sigismember(&before, signal) == 0)
                sigaddset(&sent, signal);
        const timespec now {};
        while (::sigtimedwait(&sent, nullptr, &now) > 0) { }
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return written;
#endif
}

#ifndef _WIN32
// Waits until `fd` takes more bytes: true, or false with errno set.
bool wait_until_writable(int fd)
{
    pollfd wanted {fd, POLLOUT, 0};
    for (;;) {
        const int ready = ::poll(&wanted, 1, -1);
        if (ready > 0)
            return true; // writable, or an error that the next write reports
        if (ready < 0 && errno != EINTR)
            return false;
    }
}
#endif

} // namespace

fd_sink::fd_sink(int fd, std::size_t capacity)
    : fd_(fd)
    , buffer_(capacity)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

fd_sink::~fd_sink()
{
    drain();
}

bool fd_sink::write_all(const char* from, const char* to)
{
    while (error_ == 0 && from < to) {
        const long long written = write_some(fd_, from, static_cast<std::size_t>(to - from));
        if (written < 0) {
            if (errno == EINTR)
                continue;
#ifndef _WIN32
            // A non-blocking descriptor (one the caller shares) that is full
            // for now: wait until it takes more, as a blocking write would.
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_writable(fd_))
                continue;
#endif
            error_ = errno;
        } else {
            from += written;
        }
    }
    return error_ == 0;
}

bool fd_sink::drain()
{
    const bool written = write_all(pbase(), pptr());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return written;
}

fd_sink::int_type fd_sink::overflow(int_type c)
{
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize fd_sink::xsputn(const char* s, std::streamsize n)
{
    // A run as long as the buffer goes out as it is, after what the buffer
    // holds: copying it into the buffer first would only cost time.
    if (n >= static_cast<std::streamsize>(buffer_.size()))
        return drain() && write_all(s, s + n) ? n : 0;
    std::streamsize done = 0;
    while (done < n) {
        if (pptr() == epptr() && !drain())
            return done;
        const std::streamsize room = epptr() - pptr();
        const std::streamsize chunk = n - done < room ? n - done : room;
        std::memcpy(pptr(), s + done, static_cast<std::size_t>(chunk));
        pbump(static_cast<int>(chunk));
        done += chunk;
    }
    return done;
}

int fd_sink::sync()
{
    return drain() ? 0 : -1;
}

} // namespace hoopforge::platform
