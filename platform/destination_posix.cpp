// Hoopforge: the destination on POSIX systems: a file replaced whole by a rename, or a descriptor written in place

#include "platform/destination.h"

#include <charconv>
#include <random>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#endif

#include "signal_guard.h"

namespace hoopforge::platform {

namespace {

// The descriptor a name stands for ("-", /dev/stdout, /dev/fd/N, ...), or -1.
int named_descriptor(std::string_view path)
{
    if (path == "-" || path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        if (!path.starts_with(folder))
            continue;
        const std::string_view number = path.substr(folder.size());
        int fd = -1;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), fd);
        if (ec == std::errc {} && end == number.data() + number.size() && fd >= 0)
            return fd;
    }
    return -1;
}

// The folder part of a path, with its final slash ("" for a bare name).
std::string folder_of(const std::string& path)
{
    return path.substr(0, path.rfind('/') + 1);
}

bool read_link(const std::string& path, std::string& target)
{
    char text[4096];
    const ssize_t size = ::readlink(path.c_str(), text, sizeof text);
    if (size < 0 || static_cast<std::size_t>(size) >= sizeof text)
        return false;
    target.assign(text, static_cast<std::size_t>(size));
    return true;
}

// What a path leads to through its links: a named descriptor (a link may
// point at /dev/stdout), or the last name, which need not exist yet.
struct target {
    int descriptor = -1;
    std::string path;
};

// As many links as Linux follows in one lookup before it gives ELOOP (its
// MAXSYMLINKS), so that a chain the system would follow is followed here too.
constexpr int most_links = 40;

target follow_links(const std::string& name)
{
    std::string path = name;
    // The name itself and each of the most_links targets may be a named
    // descriptor or the last name; only a link beyond them is a loop.
    for (int links = 0;; ++links) {
        if (const int fd = named_descriptor(path); fd >= 0)
            return {fd, {}};
        std::string link;
        if (!read_link(path, link))
            return {-1, path};
        if (links == most_links)
            throw std::system_error(ELOOP, std::generic_category(), name);
        path = link.starts_with('/') ? link : folder_of(path) + link;
    }
}

// Keeps a descriptor of ours off 0, 1 and 2, where a closed standard stream
// would otherwise put it.
int above_standard_streams(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

// The folder part of a path and the name within it.
struct place_in_folder {
    std::string folder, name;
};

place_in_folder split(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    // "folder/" names the folder itself, which is then refused as no file.
    const std::string name = slash + 1 == path.size() ? "." : path.substr(slash + 1);
    return {slash == 0 ? "/" : path.substr(0, slash), name};
}

// The folder, opened for naming files within it alone: O_PATH needs no right
// to read it, which creating a file there does not need either.
int open_folder(const std::string& folder)
{
#ifdef O_PATH
    constexpr int how = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int how = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    return above_standard_streams(::open(folder.c_str(), how));
}

int open_in_place(int folder, const std::string& name)
{
    return above_standard_streams(::openat(folder, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
}

// Whether the user may write the existing file, as the shell's `>` would:
// opening it to write changes nothing in it.
bool writable(int folder, const std::string& name)
{
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno != EACCES && errno != EPERM && errno != EROFS;
    ::close(fd);
    return true;
}

// Whether the process may act on files it does not own as their owner may
// (CAP_FOWNER; root's, as a rule).
bool overrides_owners()
{
#ifdef __linux__
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capget, &header, data) == 0)
        return (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
#endif
    return ::geteuid() == 0;
}

// Whether a sticky folder (as /tmp is) keeps the user from renaming a file
// over `file`: there only the file's owner, the folder's or one who overrides
// owners may, and the rename comes at the end of the work.
bool sticky_folder_keeps(int folder, const struct stat& file)
{
    struct stat status { };
    if (::fstat(folder, &status) != 0 || (status.st_mode & S_ISVTX) == 0)
        return false;
    const uid_t user = ::geteuid();
    return file.st_uid != user && status.st_uid != user && !overrides_owners();
}

constexpr const char* sticky_words
    = " is sticky (as /tmp is), where only the file's owner or the folder's may replace it";

// Whether the folder is append-only (chattr +a): a file may be made in it but
// never renamed or removed, so the temporary could not take the file's place.
bool append_only(int folder)
{
#ifdef __linux__
    // The flags are read through a descriptor that may be read; folder's may be an O_PATH one.
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable < 0)
        return false;
    int flags = 0;
    const bool append = ::ioctl(readable, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
    ::close(readable);
    return append;
#else
    (void)folder;
    return false;
#endif
}

constexpr const char* append_only_words = " is append-only (chattr +a), where no file may be renamed or removed";

// The folder of `path` as a message names it.
std::string folder_words(const std::string& path, const std::string& folder)
{
    return path.find('/') == std::string::npos ? "the current folder" : "its folder " + folder;
}

// Creates a private temporary file in the folder under a short hidden name,
// which it sets; -1 with errno when it cannot.
int make_temporary(int folder, std::string& name)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device entropy;
    std::uniform_int_distribution<std::size_t> letter(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".hoopforge-";
        for (int i = 0; i < 6; ++i)
            name += letters[letter(entropy)];
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return above_standard_streams(fd);
    }
    return -1;
}

// The replacement keeps the file's permission bits and, where the tool may,
// its owner and group. A group it cannot keep gets no rights: they were meant
// for another one.
void take_over(int fd, const struct stat& original)
{
    mode_t mode = original.st_mode & 0777;
    if (::fchown(fd, original.st_uid, original.st_gid) != 0
        && ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0)
        mode &= ~static_cast<mode_t>(070);
    ::fchmod(fd, mode);
}

// A new file gets the permissions any new file would get (make_temporary makes it private).
void as_new_file(int fd)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

} // namespace

void destination::open(const std::string& path)
{
    const target to = path.empty() ? target {1, {}} : follow_links(path);
    if (to.descriptor >= 0) {
        // Written where it points, appending if it was opened to append.
        fd_ = to.descriptor;
    } else {
        path_ = to.path;
        fd_ = -1; // none of ours open yet
        const place_in_folder at = split(path_);
        name_in_folder_ = at.name;
        folder_ = open_folder(at.folder);
        if (folder_ < 0)
            throw std::system_error(errno, std::generic_category(), path);
        struct stat status { };
        const bool exists = ::fstatat(folder_, at.name.c_str(), &status, 0) == 0;
        if (!exists && errno != ENOENT) // a name too long, say: the rename at the end would fail too
            throw std::system_error(errno, std::generic_category(), path);
        if (exists && !S_ISREG(status.st_mode)) {
            fd_ = open_in_place(folder_, at.name);
            if (fd_ < 0)
                throw std::system_error(errno, std::generic_category(), path);
        } else {
            if (exists && !writable(folder_, at.name))
                throw not_writable(path);
            if (exists && sticky_folder_keeps(folder_, status))
                throw not_replaceable(path, folder_words(path_, at.folder) + sticky_words);
            if (append_only(folder_)) {
                if (exists)
                    throw not_replaceable(path, folder_words(path_, at.folder) + append_only_words);
                throw std::system_error(EPERM, std::generic_category(), path); // as the rename would fail
            }
            {
                const stop_signals_held held;
                fd_ = make_temporary(folder_, temporary_);
                if (fd_ < 0) {
                    const int error = errno;
                    temporary_.clear();
                    if (exists && (error == EACCES || error == EPERM))
                        throw not_replaceable(path,
                            "you may not write " + folder_words(path_, at.folder) + ", where the new file is made");
                    throw std::system_error(error, std::generic_category(), path);
                }
                guard_ = guard_temporary(folder_, temporary_);
                made_by_ = ::getpid();
            }
            if (exists)
                take_over(fd_, status);
            else
                as_new_file(fd_);
        }
    }
    sink_ = std::make_unique<fd_sink>(fd_);
}

void destination::release()
{
    // A forked child's copy of its parent's destination leaves the file and
    // what is buffered for it to the parent.
    const bool ours = temporary_.empty() || made_by_ == ::getpid();
    if (!ours && sink_)
        sink_->discard();
    sink_.reset();
    if (!path_.empty() && fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty() && ours) {
        ::unlinkat(folder_, temporary_.c_str(), 0);
        release_temporary(guard_);
    }
    if (folder_ >= 0)
        ::close(folder_);
}

int destination::settle()
{
    sink_->pubsync();
    int error = sink_->error();
    if (path_.empty())
        return error; // an inherited descriptor stays open for whoever shares it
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
    if (error == 0 && ::renameat(folder_, temporary_.c_str(), folder_, name_in_folder_.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlinkat(folder_, temporary_.c_str(), 0);
    release_temporary(guard_);
    guard_ = nullptr;
    temporary_.clear();
    return error;
}

} // namespace hoopforge::platform
