// Hoopforge: tests of the destination, the file or descriptor a class is written to
// A file replaced whole or not at all, its permissions and owner, refusals
// before any work beside the cases just within them, named descriptors,
// links, long names and stop signals.

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include "child_process.h"
#include "platform/destination.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using hoopforge::platform::destination;

#define POSIX_ONLY(what) GTEST_SKIP() << "needs a POSIX system for " << what

namespace {

// A path as the destination takes it: UTF-8.
std::string utf8_name(const fs::path& path)
{
    const std::u8string name = path.u8string();
    return {reinterpret_cast<const char*>(name.data()), name.size()};
}

// Writes `text` to `path` through a destination: "" once it is in place,
// else the words of what refused or failed it.
std::string write_through(const std::string& path, const std::string& text)
{
    try {
        destination to(path);
        to.buffer()->sputn(text.data(), static_cast<std::streamsize>(text.size()));
        to.finish();
        return "";
    } catch (const std::exception& error) {
        return error.what();
    }
}

#ifndef _WIN32
constexpr uid_t nobody = 65534;

// Makes this process `user` (and that user's group alone), as a login would.
bool become(uid_t user)
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 && ::setresuid(user, user, user) == 0;
}

// Sets or clears a folder's append-only flag (chattr +a); false where it
// cannot be set: without CAP_LINUX_IMMUTABLE, on a file system without the
// flag, or off Linux.
bool set_append_only(const fs::path& folder, bool on)
{
#ifdef __linux__
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0)
        ::close(fd);
    return set;
#else
    (void)folder;
    (void)on;
    return false;
#endif
}
#endif

class destination_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch_ = fresh_scratch_folder("destination-test");
        fs::permissions(scratch_, fs::perms::all); // for the cases run as another user
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // Every file and folder under the scratch folder, temporary files included.
    std::vector<std::string> left_behind() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(scratch_))
            names.push_back(entry.path().lexically_relative(scratch_).generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path scratch_;
};

} // namespace

TEST_F(destination_test, a_file_appears_whole_or_not_at_all)
{
    // A name beyond ASCII reaches the file system as it is (on Windows, through the wide calls).
    const fs::path target = scratch_ / fs::path(u8"class-\u00e9t\u00e9.csv");
    const std::vector<std::string> only_it {target.filename().generic_string()};
    for (const std::string text : {"first\n", "second, and longer\n"}) {
        EXPECT_EQ(write_through(utf8_name(target), text), "");
        EXPECT_EQ(slurp(target), text);
        EXPECT_EQ(left_behind(), only_it);
    }
    {
        destination unfinished(utf8_name(target)); // let go of before finish(), as a failed run does
        unfinished.buffer()->sputn("half", 4);
    }
    EXPECT_EQ(slurp(target), "second, and longer\n");
    EXPECT_EQ(left_behind(), only_it);

    const fs::path nowhere = scratch_ / "no" / "such" / "folder.csv";
    EXPECT_NE(write_through(utf8_name(nowhere), "x").find(std::generic_category().message(ENOENT)), std::string::npos);
#ifndef _WIN32
    // A write that fails part way (past the file size limit) leaves the old file.
    EXPECT_EQ(in_child([&]() -> std::string {
        const rlimit limit {4096, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "no file size limit could be set";
        const std::string words = write_through(target.string(), std::string(1 << 20, 'x'));
        return words == target.string() + ": " + std::generic_category().message(EFBIG) ? "" : "failed with " + words;
    }),
        0);
    EXPECT_EQ(slurp(target), "second, and longer\n");
    EXPECT_EQ(left_behind(), only_it);
#endif
}

TEST_F(destination_test, a_file_keeps_its_permissions_and_owner_and_a_new_one_takes_the_umask)
{
#ifdef _WIN32
    POSIX_ONLY("permission bits, owners and the umask");
#else
    const bool root = ::geteuid() == 0;
    const struct {
        const char* what;
        mode_t mode;      // the file's before; 0: there is none
        int owner, group; // the file's, set by root; -1: the test's own
        bool as_nobody;   // the destination is written by nobody
        mode_t umask, kept;
    } cases[] = {
        {"a new file", 0, -1, -1, false, 022, 0644},
        {"a new file under a private umask", 0, -1, -1, false, 077, 0600},
        // Modes no temporary file has, under the umask too.
        {"the user's own file", 0640, -1, -1, false, 022, 0640},
        {"the user's own file, open to others", 0604, -1, -1, false, 077, 0604},
        {"another's file, replaced by root", 0640, 65534, 65534, false, 022, 0640},
        // nobody may not give the file root's group: the group's rights were
        // meant for that group, so they go.
        {"a file in a group the user is not in", 0664, 65534, 0, true, 022, 0604},
    };
    int skipped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.owner >= 0 || c.as_nobody) && !root) {
            ++skipped;
            continue;
        }
        const fs::path target = scratch_ / "class.csv";
        fs::remove(target);
        if (c.mode != 0) {
            std::ofstream(target) << "earlier\n";
            ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        }
        if (c.owner >= 0) {
            ASSERT_EQ(::chown(target.c_str(), static_cast<uid_t>(c.owner), static_cast<gid_t>(c.group)), 0);
        }
        EXPECT_EQ(in_child([&]() -> std::string {
            ::umask(c.umask);
            if (c.as_nobody && !become(nobody))
                return "cannot become nobody";
            return write_through(target.string(), "new\n");
        }),
            0);
        EXPECT_EQ(slurp(target), "new\n");
        struct stat status { };
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.kept);
        if (c.owner >= 0) {
            EXPECT_EQ(status.st_uid, static_cast<uid_t>(c.owner));
            EXPECT_EQ(status.st_gid == static_cast<gid_t>(c.group), !c.as_nobody);
        } else {
            EXPECT_EQ(status.st_uid, ::geteuid());
        }
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need root, to give a file away or to be nobody";
#endif
}

// Refused as the shell's `>` refuses it, and so is a file that `>` could
// write but no new file may replace, since the rename at the end would fail:
// found before any work (the constructor throws) and said why. Beside each
// refusal, the case just within it that must be replaced.
TEST_F(destination_test, refusals_and_the_replacements_beside_them)
{
#ifdef _WIN32
    POSIX_ONLY("owners, sticky folders and chattr");
#else
    // As root, the destination is written by nobody, and "another" is root;
    // as anyone else, by that user, and the cases with another are skipped.
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? nobody : ::geteuid();
    enum class whose { users, anothers };
    const std::string sticky = " is sticky (as /tmp is), where only the file's owner or the folder's may replace it";
    const struct {
        const char* what;
        whose file;
        mode_t file_mode;
        std::string folder; // a folder the file lies in; "": the scratch folder, the user's own
        whose folder_owner;
        mode_t folder_mode;
        std::string why;             // after the file's name; {folder} is the folder; "": replaced
        bool append_only = false;    // the folder's flag (chattr +a)
        bool by_root = false;        // written by root itself, not nobody
        bool no_file_before = false; // the file is new
    } cases[] = {
        {"read-only, the user's own", whose::users, 0444, "", whose::users, 0, " is not writable"},
        {"another's", whose::anothers, 0604, "", whose::users, 0, " is not writable"},
        {"another's, open to all", whose::anothers, 0666, "", whose::users, 0, ""},
        // The kernel's fs.protected_regular keeps O_CREAT opens from files
        // that neither the opener nor the folder's owner owns; the
        // destination opens none of those with O_CREAT, so these hold at any setting.
        {"another's, open to all, in another's sticky folder", whose::anothers, 0666, "sticky", whose::anothers, 01777,
            " cannot be replaced: its folder {folder}" + sticky},
        {"the user's own, in another's sticky folder (as /tmp is)", whose::users, 0640, "sticky", whose::anothers,
            01777, ""},
        {"another's, open to all, in the user's own sticky folder", whose::anothers, 0666, "sticky", whose::users,
            01777, ""},
        {"root's own, in nobody's sticky folder, by root", whose::anothers, 0640, "sticky", whose::users, 01777, "",
            false, true},
        {"another's, open to all, in a folder the user may not write", whose::anothers, 0666, "closed", whose::anothers,
            0755, " cannot be replaced: you may not write its folder {folder}, where the new file is made"},
        {"the user's own, in an append-only folder open to all", whose::users, 0666, "append-only", whose::users, 0777,
            " cannot be replaced: its folder {folder} is append-only (chattr +a), where no file may be renamed or "
            "removed",
            true},
        // Its temporary could neither take its name nor be removed: as the rename would fail.
        {"a new file in an append-only folder", whose::users, 0, "append-only", whose::users, 0777,
            ": " + std::generic_category().message(EPERM), true, false, true},
    };
    int skipped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool anothers = c.file == whose::anothers || c.folder_owner == whose::anothers || c.by_root;
        if (anothers && !root) {
            ++skipped;
            continue;
        }
        const uid_t another = 0;
        const auto owner = [&](whose w) { return w == whose::users ? user : another; };
        const fs::path folder = c.folder.empty() ? scratch_ : scratch_ / c.folder;
        const fs::path target = folder / "class.csv";
        fs::create_directories(folder);
        if (!c.no_file_before) {
            std::ofstream(target, std::ios::binary) << "earlier\n";
            ASSERT_EQ(::chmod(target.c_str(), c.file_mode), 0);
            if (root) {
                ASSERT_EQ(::chown(target.c_str(), owner(c.file), owner(c.file)), 0);
            }
        }
        if (!c.folder.empty()) {
            if (root) {
                ASSERT_EQ(::chown(folder.c_str(), owner(c.folder_owner), owner(c.folder_owner)), 0);
            }
            ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
        }
        if (c.append_only && !set_append_only(folder, true)) {
            ++skipped;
            fs::remove_all(folder);
            continue;
        }
        std::string words = "unknown";
        const fs::path said = scratch_ / "said";
        const int status = in_child([&]() -> std::string {
            if (!c.by_root && root && !become(nobody))
                return "cannot become nobody";
            std::ofstream(said) << write_through(target.string(), "new\n");
            return "";
        });
        words = slurp(said);
        fs::remove(said);
        if (c.append_only) {
            ASSERT_TRUE(set_append_only(folder, false)); // else the scratch folder could not be removed
        }
        EXPECT_EQ(status, 0);
        std::string why = c.why;
        if (const std::size_t at = why.find("{folder}"); at != std::string::npos)
            why.replace(at, 8, folder.string());
        const std::string in_folder = c.folder.empty() ? "class.csv" : c.folder + "/class.csv";
        std::vector<std::string> expected {in_folder};
        if (!c.folder.empty())
            expected.insert(expected.begin(), c.folder);
        if (c.why.empty()) {
            EXPECT_EQ(words, "");
            EXPECT_EQ(slurp(target), "new\n");
            struct stat kept { };
            ASSERT_EQ(::stat(target.c_str(), &kept), 0);
            const uid_t writer = c.by_root ? 0 : user;
            if (owner(c.file) == writer) {
                EXPECT_EQ(kept.st_uid, writer); // the user's own file stays the user's
            }
        } else {
            EXPECT_EQ(words, target.string() + why);
            if (c.no_file_before)
                expected.pop_back();
            else
                EXPECT_EQ(slurp(target), "earlier\n");
        }
        std::vector<std::string> there;
        for (const std::string& name : left_behind())
            if (name == c.folder || name.starts_with(c.folder.empty() ? "" : c.folder + "/"))
                there.push_back(name);
        EXPECT_EQ(there, expected); // no temporary left behind
        fs::remove_all(folder == scratch_ ? target : folder);
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped
                     << " cases need root (to give files and folders to another and to be nobody), or chattr +a "
                        "(CAP_LINUX_IMMUTABLE and a file system that keeps the flag, such as ext4)";
#endif
}

// Standard output and the descriptors named for it are written where they
// point, appending where they were opened to append; never replaced.
TEST_F(destination_test, a_named_descriptor_is_written_in_place)
{
#ifdef _WIN32
    POSIX_ONLY("/dev/stdout and /dev/fd");
#else
    const fs::path log = scratch_ / "log.txt";
    fs::create_symlink("/dev/stdout", scratch_ / "to-stdout");
    const int shared = 7; // a descriptor the caller opened, as `7>>log` does
    const struct {
        std::string output;
        std::string error; // what finish() says; "": written
    } cases[] = {
        {"", ""},
        {"-", ""},
        {"/dev/stdout", ""},
        {"/proc/self/fd/1", ""},
        {"/dev/fd/" + std::to_string(shared), ""},
        {(scratch_ / "to-stdout").string(), ""},
        {"/dev/fd/9", "/dev/fd/9: " + std::generic_category().message(EBADF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        std::ofstream(log) << "earlier\n";
        const int status = in_child([&]() -> std::string {
            const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
            if (fd < 0 || ::dup2(fd, 1) != 1 || ::dup2(fd, shared) != shared)
                return "no log";
            ::close(9);
            const std::string words = write_through(c.output, "new\n");
            return words == c.error ? "" : "said '" + words + "'";
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(slurp(log), c.error.empty() ? "earlier\nnew\n" : "earlier\n"); // appended to, not replaced
        EXPECT_EQ(left_behind(), (std::vector<std::string> {"log.txt", "to-stdout"}));
    }
#endif
}

// Links are followed as the system follows them for `>`: a dangling one's
// target is made, a chain of as many links as the system follows (40) is
// followed to its end, and one link more is a loop.
TEST_F(destination_test, links_are_followed_as_far_as_the_system_follows_them)
{
#ifdef _WIN32
    POSIX_ONLY("symbolic links");
#else
    // A chain link-0 -> link-1 -> ... -> link-<links>, the last a file, made as "earlier" when `exists`.
    const auto chain = [&](int links, bool exists) {
        for (int n = 0; n < links; ++n)
            fs::create_symlink("link-" + std::to_string(n + 1), scratch_ / ("link-" + std::to_string(n)));
        if (exists)
            std::ofstream(scratch_ / ("link-" + std::to_string(links))) << "earlier\n";
        return scratch_ / "link-0";
    };
    const std::string loop = std::generic_category().message(ELOOP);
    const struct {
        const char* what;
        int links;
        bool exists;
        bool written;
    } cases[] = {
        {"one link to a file", 1, true, true},
        {"a dangling link", 1, false, true},
        {"the longest chain", 40, true, true},
        {"the longest dangling chain", 40, false, true},
        {"a link too many", 41, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        const fs::path first = chain(c.links, c.exists);
        const fs::path last = scratch_ / ("link-" + std::to_string(c.links));
        const std::string words = write_through(first.string(), "new\n");
        EXPECT_EQ(words, c.written ? "" : first.string() + ": " + loop);
        EXPECT_EQ(slurp(last), c.written ? "new\n" : "earlier\n");
        EXPECT_EQ(left_behind().size(), static_cast<std::size_t>(c.links) + 1); // links kept, no temporary
        for (int n = 0; n < c.links; ++n)
            EXPECT_TRUE(fs::is_symlink(scratch_ / ("link-" + std::to_string(n))));
    }

    // A relative target is relative to the link's own folder; a loop is a loop.
    fs::create_directory(scratch_ / "links");
    fs::create_symlink("../made.csv", scratch_ / "links" / "class.csv");
    EXPECT_EQ(write_through((scratch_ / "links" / "class.csv").string(), "new\n"), "");
    EXPECT_EQ(slurp(scratch_ / "made.csv"), "new\n");
    fs::create_symlink("loop-b", scratch_ / "loop-a");
    fs::create_symlink("loop-a", scratch_ / "loop-b");
    EXPECT_EQ(write_through((scratch_ / "loop-a").string(), "new\n"), (scratch_ / "loop-a").string() + ": " + loop);
#endif
}

TEST_F(destination_test, names_as_long_as_the_system_takes_work)
{
    // A folder path just short of the system's limit (4,096 bytes with the
    // final NUL): the temporary is named within the folder, never by a longer path.
    fs::path long_folder = scratch_;
    while (long_folder.string().size() + 201 < 4090)
        long_folder /= std::string(200, 'd');
    long_folder /= std::string(4090 - long_folder.string().size() - 1, 'e');
    const struct {
        const char* what;
        fs::path target;
        bool posix_only;
        bool too_long = false; // refused before any work, as the rename at the end would fail
    } cases[] = {
        {"a name of 255 bytes", scratch_ / (std::string(251, 'n') + ".csv"), false},
        {"a name of 256 bytes", scratch_ / (std::string(252, 'n') + ".csv"), true, true},
        {"a folder of 4,090 characters", long_folder / "a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
#ifdef _WIN32
        if (c.posix_only)
            continue; // Windows's paths have limits of their own
#endif
        fs::create_directories(c.target.parent_path());
        std::size_t beside = 0;
        if (c.too_long) {
            try {
                destination refused(utf8_name(c.target));
                ADD_FAILURE() << "taken";
            } catch (const std::system_error& error) {
                EXPECT_EQ(error.code().value(), ENAMETOOLONG);
            }
        } else {
            EXPECT_EQ(write_through(utf8_name(c.target), "new\n"), "");
            EXPECT_EQ(slurp(c.target), "new\n");
            beside = 1;
        }
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(c.target.parent_path()))
            --beside;
        EXPECT_EQ(beside, 0u);   // no temporary left behind
        std::error_code ignored; // a name too long cannot even be removed
        fs::remove(c.target, ignored);
    }
}

// Each signal whose default action ends the process removes the temporary
// and ends it so, leaving the old file as it was.
TEST_F(destination_test, a_stop_signal_leaves_the_old_file_and_no_temporary)
{
#ifdef _WIN32
    POSIX_ONLY("signals");
#else
    const fs::path target = scratch_ / "class.csv";
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGRTMIN, SIGRTMAX}) {
        SCOPED_TRACE(signal);
        std::ofstream(target) << "earlier\n";
        const int status = in_child([&]() -> std::string {
            std::signal(signal, SIG_DFL); // as the test's own starter may have left it otherwise
            const rlimit no_core {0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core); // SIGQUIT's default dumps one
            destination to(target.string());
            to.buffer()->sputn(std::string(1 << 20, 'x').data(), 1 << 20);
            ::raise(signal);
            return "the signal did not end the process";
        });
        EXPECT_EQ(status, 128 + signal);
        EXPECT_EQ(slurp(target), "earlier\n");
        EXPECT_EQ(left_behind(), std::vector<std::string> {"class.csv"});
    }
#endif
}
