#pragma once

#include <memory>
#include <streambuf>
#include <string>

#include "fd_sink.h"

namespace hoopforge::platform {

// Where the tool writes. Standard output ("" or "-") and the descriptors named
// /dev/stdout, /dev/fd/N and the like are written where they point, as is
// anything that is not a regular file (a device, a pipe). A regular file
// appears complete or not at all: it is written beside its name under a short
// hidden temporary name, removed on failure or by any signal that would end the
// tool, and renamed over it at the end, keeping its permission bits and, where
// the tool may, its owner and group. A dangling link's target is created.
class destination {
public:
    // Opens `path`. Throws std::system_error (errno and the name) when it
    // cannot be opened or the temporary file cannot be made. A closed pipe and the file size limit
    // show up as write errors from then on, not as signals.
    explicit destination(const std::string& path);
    ~destination();

    destination(const destination&) = delete;
    destination& operator=(const destination&) = delete;

    std::streambuf* buffer() { return sink_.get(); }

    // Flushes and, for a file, moves it into place. Throws std::system_error
    // with the errno of what failed; on failure no file is left behind.
    void finish();

    const std::string& name() const { return name_; }

private:
    int settle(); // finish's work: 0 or the errno of what failed

    std::string path_;
    std::string temporary_;
    std::string name_;
    int fd_ = 1;
    std::unique_ptr<fd_sink> sink_;
};

} // namespace hoopforge::platform
