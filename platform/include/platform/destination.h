// Hoopforge: where the tool writes: standard output, a descriptor, or a file that appears whole
#pragma once

#include <memory>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "platform/fd_sink.h"

namespace hoopforge::platform {

struct guarded_temporary; // POSIX: a temporary file that a stop signal removes

// Where the tool writes. Standard output ("" or "-") and the descriptors named
// /dev/stdout, /dev/fd/N and the like are written where they point, as is
// anything that is not a regular file (a device, a pipe). A regular file
// appears complete or not at all: it is written beside its name under a short
// hidden temporary name, removed on failure or by any signal whose default
// action would end the tool, and renamed over it at the end, keeping its
// permission bits and, where the tool may, its owner and group. Signals the
// program handles or ignores itself are left to it. Any number of files may
// be written at once, from any threads; a forked child neither guards nor
// removes its parent's. A dangling link's target is created. An existing file
// the user may not write is refused, as the shell's `>` refuses it, and so is
// one that the rename could not replace.
// The temporary is made, renamed and removed by its name within the folder,
// opened once, so that any name the folder can hold works, however long its path.
class destination {
public:
    // Opens `path`. Throws not_writable for a file the user may not write,
    // not_replaceable for one that cannot be replaced (found before any work,
    // not at the rename), and std::system_error (errno and the name) when it
    // cannot be opened or the temporary file cannot be made. A closed pipe and
    // the file size limit show up as write errors, not as signals.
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
    void open(const std::string& path); // the constructor's work, by system
    void release();                     // closes what is open, removes the temporary file
    int settle();                       // finish's work: 0 or the errno of what failed

    std::string path_;      // the file to replace or write in place; empty for an inherited descriptor
    std::string temporary_; // the temporary's name (within folder_ on POSIX)
    std::string name_;
    std::string name_in_folder_;         // POSIX: the file's name within folder_
    int folder_ = -1;                    // POSIX: the file's folder, opened once
    guarded_temporary* guard_ = nullptr; // POSIX: the temporary's place among those a stop signal removes
    int made_by_ = 0;                    // POSIX: the process that made the temporary
    int fd_ = 1;
    std::unique_ptr<fd_sink> sink_;
};

// An existing file that the user may not write (read-only, or another's).
class not_writable : public std::runtime_error {
public:
    explicit not_writable(const std::string& path)
        : std::runtime_error(path + " is not writable")
    {
    }

protected:
    struct message_given { };
    not_writable(const std::string& message, message_given)
        : std::runtime_error(message)
    {
    }
};

// An existing file that the user may write but not replace, since the new
// file takes its place by a rename in its folder; `why` says what forbids it.
class not_replaceable : public not_writable {
public:
    not_replaceable(const std::string& path, const std::string& why)
        : not_writable(path + " cannot be replaced: " + why, message_given {})
    {
    }
};

} // namespace hoopforge::platform
