#include "sink.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file being written, removed if the tool is interrupted, so
// that an interrupted run leaves nothing behind either.
char interrupted_temporary[4096];

extern "C" void remove_temporary_and_stop(int signal)
{
    if (interrupted_temporary[0] != '\0')
        ::unlink(interrupted_temporary);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void guard_temporary(const std::string& path)
{
    if (path.size() >= sizeof interrupted_temporary)
        return;
    std::memcpy(interrupted_temporary, path.c_str(), path.size() + 1);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the tool was started to ignore (nohup, a background job) stays ignored.
        if (std::signal(signal, remove_temporary_and_stop) == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
}

void release_temporary()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        if (std::signal(signal, SIG_DFL) == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
    interrupted_temporary[0] = '\0';
}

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

bool fd_sink::drain()
{
    const char* from = pbase();
    const char* const to = pptr();
    while (error_ == 0 && from < to) {
        const ssize_t written = ::write(fd_, from, static_cast<std::size_t>(to - from));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error_ = errno;
        } else {
            from += written;
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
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

destination::destination(const std::string& path)
    : path_(path)
    , name_(path.empty() ? "standard output" : path)
{
    if (!path.empty()) {
        // Resolve links so that the file they point at is what gets replaced.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            path_ = real;
            std::free(real);
        }
        struct stat status { };
        if (::stat(path_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            // A device, pipe or the like is written in place, never replaced.
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0)
                throw std::system_error(errno, std::generic_category(), path);
        } else {
            temporary_ = path_ + ".XXXXXX";
            fd_ = ::mkstemp(temporary_.data());
            if (fd_ < 0)
                throw std::system_error(errno, std::generic_category(), path);
            guard_temporary(temporary_);
            // mkstemp makes the file private; give it the permissions a new file would get.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(fd_, 0666 & ~mask);
        }
    }
    sink_ = std::make_unique<fd_sink>(fd_);
}

destination::~destination()
{
    sink_.reset();
    if (fd_ > 2)
        ::close(fd_);
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        release_temporary();
    }
}

int destination::finish()
{
    sink_->pubsync();
    int error = sink_->error();
    if (path_.empty())
        return error;
    if (temporary_.empty()) {
        if (::close(fd_) != 0 && error == 0)
            error = errno;
        fd_ = -1;
        return error;
    }
    if (error == 0 && ::fsync(fd_) != 0)
        error = errno;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (error == 0 && std::rename(temporary_.c_str(), path_.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary_.c_str());
    release_temporary();
    temporary_.clear();
    return error;
}
