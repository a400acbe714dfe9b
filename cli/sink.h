#pragma once

#include <cerrno>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

// A buffered stream buffer over a file descriptor that remembers the first
// write error instead of losing it, so the tool never reports success after
// a full disk or a closed pipe.
class fd_sink final : public std::streambuf {
public:
    explicit fd_sink(int fd, std::size_t capacity = 1 << 16);
    ~fd_sink() override;

    fd_sink(const fd_sink&) = delete;
    fd_sink& operator=(const fd_sink&) = delete;

    // errno of the first failed write, 0 while all went well.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool drain();

    int fd_;
    std::vector<char> buffer_;
    int error_ = 0;
};

// Where the tool writes. Standard output ("" or "-") and the descriptors named
// /dev/stdout, /dev/fd/N and the like are written where they point, as is
// anything that is not a regular file (a device, a pipe). A regular file
// appears complete or not at all: it is written beside its name under a short
// hidden temporary name, removed on failure or by any signal that would end the
// tool, and renamed over it at the end, keeping its permission bits and, where
// the tool may, its owner and group. A dangling link's target is created.
class destination {
public:
    // Opens `path`. Throws std::system_error when it cannot be opened or the
    // temporary file cannot be made. A closed pipe and the file size limit
    // show up as write errors from then on, not as signals.
    explicit destination(const std::string& path);
    ~destination();

    destination(const destination&) = delete;
    destination& operator=(const destination&) = delete;

    std::streambuf* buffer() { return sink_.get(); }

    // Flushes and, for a file, moves it into place. Returns 0 or the errno of
    // what failed; on failure no file is left behind.
    int finish();

    const std::string& name() const { return name_; }

private:
    std::string path_;
    std::string temporary_;
    std::string name_;
    int fd_ = 1;
    std::unique_ptr<fd_sink> sink_;
};

// True once a signal that ends the tool has arrived. Its handler removes the
// temporary file and ends the tool with that signal straight away.
bool interrupted();
