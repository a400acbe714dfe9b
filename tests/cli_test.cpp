// Hoopforge: the tool's tests, run as a user runs it
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include "generation/fields.h"
#include "generation/logo_folder.h"
#include "generation/numeric.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "platform/installed_logos.h"
#include "platform/utf8.h"
#include "reading_rows.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;
using hoopforge::field;
using hoopforge::fields;

// Cases whose scene only a POSIX system sets: signals, ulimit, umask, owners,
// devices, links and the shell's redirections.
#define POSIX_ONLY(what) GTEST_SKIP() << "needs a POSIX system for " << what

namespace {

// The folder the tool's records name (c:\schools\ on Windows, else where it finds its logos).
const hoopforge::logo_folder record_logos(hoopforge::platform::record_logo_folder());

struct outcome {
    int code = -1;
    std::string out, err;
};

// A path as the tool takes it on its command line: UTF-8.
std::string utf8_name(const fs::path& path)
{
    const std::u8string name = path.u8string();
    return {reinterpret_cast<const char*>(name.data()), name.size()};
}

// Compares `text` with a golden file. With HOOPFORGE_UPDATE_GOLDEN set, a file
// that differs is rewritten and the test fails all the same, naming it: a run
// in that mode never passes over a difference.
void expect_golden(const fs::path& golden, const std::string& text)
{
    const std::string kept = slurp(golden);
    if (text == kept)
        return;
    if (std::getenv("HOOPFORGE_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << text;
        ADD_FAILURE() << "rewrote " << golden.string() << ": see the difference with git diff, then run again";
        return;
    }
    EXPECT_EQ(text, kept) << golden.string();
}

class cli_test : public ::testing::Test {
protected:
    void SetUp() override { scratch_ = fresh_scratch_folder("cli-test"); }
    void TearDown() override
    {
        fs::remove_all(scratch_);
        fs::remove_all(program_copy());
    }

    // Runs a shell command in which {cli} stands for the tool, capturing what
    // the command as a whole writes to standard output and standard error.
    outcome shell(std::string command)
    {
#ifdef _WIN32
        ADD_FAILURE() << "no POSIX shell for " << command;
        return {};
#else
        const std::string tool = quoted(tool_);
        for (std::size_t at = command.find("{cli}"); at != std::string::npos; at = command.find("{cli}", at))
            command.replace(at, 5, tool);
        const fs::path out = scratch_ / "stdout", err = scratch_ / "stderr";
        const std::string full = "{ " + command + "; } >\"" + out.string() + "\" 2>\"" + err.string() + "\"";
        const int status = std::system(full.c_str());
        outcome result;
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = slurp(out);
        result.err = slurp(err);
        return result;
#endif
    }

    // Runs the tool with `arguments`, in `folder` if given. Values are quoted
    // with double quotes, which a POSIX shell and Windows's rules read alike.
    outcome run(const std::string& arguments, const fs::path& folder = {})
    {
#ifdef _WIN32
        return spawn(arguments, folder);
#else
        return shell((folder.empty() ? "" : "cd " + quoted(folder) + " && ") + "{cli} " + arguments);
#endif
    }

#ifdef _WIN32
    // Starts the tool with `arguments` (in `folder` if given), handing it the standard handles in `startup` if it names
    // any.
    static PROCESS_INFORMATION start(
        const std::string& arguments, STARTUPINFOW& startup, DWORD flags, const fs::path& folder = {})
    {
        std::wstring command = hoopforge::platform::utf16("\"" HOOPFORGE_CLI "\" " + arguments);
        const BOOL inherit = (startup.dwFlags & STARTF_USESTDHANDLES) != 0;
        PROCESS_INFORMATION process {};
        // Wine on a loaded machine now and then fails CreateProcess with
        // ERROR_INTERNAL_ERROR before the tool runs at all: that is Wine's
        // failure, not the tool's, so the start is tried again.
        DWORD error = ERROR_INTERNAL_ERROR;
        for (int attempt = 0; attempt < 5 && error == ERROR_INTERNAL_ERROR; ++attempt) {
            if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, inherit, flags, nullptr,
                    folder.empty() ? nullptr : folder.c_str(), &startup, &process))
                return process;
            error = ::GetLastError();
            ::Sleep(200);
        }
        ADD_FAILURE() << "cannot start " HOOPFORGE_CLI ": error " << error;
        return process;
    }

    // The tool's exit status once it ends, or STILL_ACTIVE if it runs on for
    // `milliseconds` (and is then ended).
    static DWORD finish(PROCESS_INFORMATION& process, DWORD milliseconds = INFINITE)
    {
        DWORD status = STILL_ACTIVE;
        if (process.hProcess == nullptr)
            return status;
        ::WaitForSingleObject(process.hProcess, milliseconds);
        ::GetExitCodeProcess(process.hProcess, &status);
        if (status == STILL_ACTIVE)
            ::TerminateProcess(process.hProcess, 1);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        return status;
    }

    // Runs the tool as run() does, or with its standard output going to `output` when given.
    outcome spawn(const std::string& arguments, const fs::path& folder, HANDLE output = nullptr)
    {
        const fs::path out = scratch_ / "stdout", err = scratch_ / "stderr";
        SECURITY_ATTRIBUTES inherited {sizeof inherited, nullptr, TRUE};
        const auto create = [&](const fs::path& path) {
            return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output != nullptr ? output : create(out);
        startup.hStdError = create(err);
        PROCESS_INFORMATION process = start(arguments, startup, 0, folder);
        outcome result;
        result.code = static_cast<int>(finish(process));
        if (output == nullptr) {
            ::CloseHandle(startup.hStdOutput);
            result.out = slurp(out);
        }
        ::CloseHandle(startup.hStdError);
        // Messages end their lines the Windows way; compared as on every other system.
        result.err = slurp(err);
        for (std::size_t at = result.err.find("\r\n"); at != std::string::npos; at = result.err.find("\r\n", at))
            result.err.erase(at, 1);
        return result;
    }
#endif

    // The scratch folder's entries but for the captured output: the files a
    // run left behind, temporary ones included.
    std::vector<std::string> left_behind(const fs::path& folder = {}) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder.empty() ? scratch_ : folder)) {
            const std::string name = entry.path().lexically_relative(scratch_).string();
            if (name != "stdout" && name != "stderr")
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string quoted(const fs::path& path) const
    {
        // Appended rather than "\"" + text, which GCC 12 at -O3 warns about falsely.
        std::string text(1, '"');
        text += path.string();
        text += '"';
        return text;
    }

    // The schools folder differs from one checkout or installation to the next;
    // JSON writes it with any backslashes (c:\schools\ on Windows) escaped.
    static std::string portable(std::string text)
    {
        const std::string& folder = record_logos.folder();
        const std::string escaped = nlohmann::json(folder).dump();
        for (const std::string& form : {folder, escaped.substr(1, escaped.size() - 2)}) {
            for (std::size_t at = text.find(form); at != std::string::npos; at = text.find(form, at))
                text.replace(at, form.size(), "{schools}/");
        }
        return text;
    }

    // What runs a command as an ordinary user, for what root is not held to
    // (permissions, the process limit): nothing when the tests are not run as
    // root, else setpriv to nobody, for whom the scratch folder is opened. The
    // build folder may lie where nobody may not go (root's home, a clone in
    // `mktemp -d`: both 0700), so from then on {cli} is a copy of the tool and
    // its logos in a folder beside the scratch one; call it before the test's
    // first run, so that every run of a test is of one program. None where
    // nobody cannot run it (setpriv missing, a temporary folder closed to others).
    std::optional<std::string> as_ordinary_user()
    {
#ifdef _WIN32
        return std::string();
#else
        if (::geteuid() != 0)
            return std::string();
        const fs::path logos = fs::path(hoopforge::platform::installed_logo_folder()).parent_path();
        const fs::path copy = program_copy() / "bin" / "hoopforge-cli";
        fs::create_directories(copy.parent_path());
        fs::copy_file(HOOPFORGE_CLI, copy);
        const fs::path copied_logos
            = (copy.parent_path() / logos.lexically_relative(fs::path(HOOPFORGE_CLI).parent_path())).lexically_normal();
        fs::create_directories(copied_logos);
        fs::copy(logos, copied_logos, fs::copy_options::recursive);
        if (shell("chmod -R a+rX " + quoted(program_copy())).code != 0)
            return std::nullopt;
        tool_ = copy.string();
        fs::permissions(scratch_, fs::perms::all);
        // env starts the tool as nobody, as prlimit and timeout do.
        const std::string prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        if (shell(prefix + "env {cli} --version").code != 0 || shell(prefix + "test -w " + quoted(scratch_)).code != 0)
            return std::nullopt;
        return prefix;
#endif
    }

    // Where as_ordinary_user() puts its copy of the tool.
    fs::path program_copy() const
    {
        return scratch_.string() + "-program";
    }

    std::string tool_ = HOOPFORGE_CLI; // what {cli} stands for
    fs::path scratch_;
};

// Whether a CSV row shows exactly the prospect.
::testing::AssertionResult row_shows(const std::string& row, const hoopforge::prospect& p)
{
    const auto values = csv_fields(row);
    if (values.size() != std::size(fields))
        return ::testing::AssertionFailure() << values.size() << " fields in " << row;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != fields[i].shown(p))
            return ::testing::AssertionFailure() << fields[i].name << " is " << values[i] << " in " << row;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(cli_test, golden_output_for_seed_42)
{
    for (const std::string format : {"csv", "jsonl", "json", "bbgm"}) {
        SCOPED_TRACE(format);
        const outcome result
            = run("--count 5 --seed 42 --format " + format + (format == "bbgm" ? " --season 2027" : ""));
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        expect_golden(fs::path(HOOPFORGE_GOLDEN) / ("seed42." + format), portable(result.out));
    }
}

TEST_F(cli_test, golden_rows_for_the_rarer_branches)
{
    // Prospects of seed 42, each made on its own with --start, that take the
    // branches the first five (all six-footers) do not.
    const struct {
        std::uint64_t number;
        const char* what;
        bool (*takes)(const hoopforge::prospect&);
    } rows[] = {
        {10, "five-footer", [](const hoopforge::prospect& p) { return p.feet == 5; }},
        {8, "seven-footer", [](const hoopforge::prospect& p) { return p.feet == 7; }},
        {5, "high-school player", [](const hoopforge::prospect& p) { return p.age == 18; }},
        {23, "player from abroad", [](const hoopforge::prospect& p) { return p.college == "France"; }},
        {1469, "freshman of slot 86", [](const hoopforge::prospect& p) { return p.age == 19 && p.college == "None"; }},
    };
    std::string text = run("--count 0").out;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(row.takes(hoopforge::newprospect(42, row.number, record_logos)));
        const outcome result = run("--seed 42 --count 1 --no-header --start " + std::to_string(row.number));
        ASSERT_EQ(result.code, 0) << result.err;
        text += result.out;
    }
    expect_golden(fs::path(HOOPFORGE_GOLDEN) / "seed42-branches.csv", portable(text));
}

TEST_F(cli_test, a_seed_repeats_byte_for_byte_and_seeds_differ)
{
    const outcome once = run("--count 200 --seed 7");
    const outcome again = run("--count 200 --seed 7");
    const outcome other = run("--count 200 --seed 8");
    ASSERT_EQ(once.code, 0);
    EXPECT_EQ(once.out, again.out);
    EXPECT_NE(once.out, other.out);
    EXPECT_EQ(split_lines(once.out, "\r\n").size(), 201u);
}

TEST_F(cli_test, csv_rows_read_back_into_the_record)
{
    const outcome result = run("--count 2000 --seed 3");
    ASSERT_EQ(result.code, 0);
    ASSERT_EQ(result.out.substr(result.out.size() - 2), "\r\n");
    const auto rows = split_lines(result.out, "\r\n");
    ASSERT_EQ(rows.size(), 2001u);
    const auto header = csv_fields(rows[0]);
    ASSERT_EQ(header.size(), std::size(fields));
    for (std::size_t i = 0; i < header.size(); ++i)
        EXPECT_EQ(header[i], fields[i].name);
    EXPECT_EQ(std::count(header.begin(), header.end(), "bonus"), 0);

    for (std::size_t row = 1; row < rows.size(); ++row)
        ASSERT_TRUE(row_shows(rows[row], hoopforge::newprospect(3, row - 1, record_logos))) << "row " << row;
}

TEST_F(cli_test, json_lines_read_back_into_the_record)
{
    for (const std::string format : {"jsonl", "json"}) {
        const outcome result = run("--count 1000 --seed 4 --format " + format);
        ASSERT_EQ(result.code, 0);
        std::vector<nlohmann::json> objects;
        if (format == "json") {
            const auto array = nlohmann::json::parse(result.out);
            objects.assign(array.begin(), array.end());
        } else {
            for (const std::string& line : split_lines(result.out, "\n"))
                objects.push_back(nlohmann::json::parse(line));
        }
        ASSERT_EQ(objects.size(), 1000u);
        std::uint64_t number = 0;
        for (const nlohmann::json& object : objects) {
            const hoopforge::prospect p = hoopforge::newprospect(4, number++, record_logos);
            ASSERT_EQ(object.size(), std::size(fields));
            for (const field& f : fields) {
                const nlohmann::json& value = object.at(std::string(f.name));
                if (f.type == field::kind::whole)
                    ASSERT_EQ(value.get<int>(), p.*f.number) << f.name;
                else if (f.figure())
                    ASSERT_EQ(value.get<double>(), hoopforge::parse_double(f.text(p))) << f.name;
                else
                    ASSERT_EQ(value.get<std::string>(), f.text(p)) << f.name;
            }
        }
    }
}

TEST_F(cli_test, count_zero_writes_an_empty_class)
{
    EXPECT_EQ(run("--count 0").out, split_lines(run("--count 1").out, "\r\n")[0] + "\r\n");
    EXPECT_EQ(run("--count 0 --format jsonl").out, "");
    EXPECT_EQ(nlohmann::json::parse(run("--count 0 --format json").out), nlohmann::json::array());
}

// The request's own problems are request_test's; here the tool's names reach
// the check, and its own shape of a command line.
TEST_F(cli_test, bad_input_is_a_usage_error_and_writes_nothing)
{
    const std::string count_range = "a whole number from 0 to 2147483647";
    const struct {
        std::string arguments, message;
    } cases[] = {
        {"--count abc", "--count must be " + count_range + ", not 'abc'"},
        {"--start 3", "--start needs --seed"},
        {"--seed 1 --start 288230376151711000 --count 745",
            "--start plus --count must be at most 288230376151711744 (2^58)"},
        {"--format json --no-header", "--no-header is for csv and jsonl, whose pieces join"},
        {"--jobs 1025", "--jobs must be a whole number from 1 to 1024, not '1025'"},
        // Of several wrong values, the same one is told whatever their order.
        {"--jobs 0 --count -1", "--count must be " + count_range + ", not '-1'"},
        // An empty or missing value never takes the next argument in its place.
        {"--count", "--count needs " + count_range},
        {"--count=", "--count needs " + count_range},
        {"--count \"\" 5", "--count needs " + count_range},
        {"--seed= --count=3", "--seed needs a whole number from 0 to 18446744073709551615"},
        {"--format \"\" csv", "--format needs csv, jsonl, json or bbgm"},
        {"--season= 2027", "--season needs a year from 1900 to 2200"},
        {"--output= --seed=5", "--output needs a file name"},
        {"--output \"\"", "--output needs a file name"},
        {"--output --seed 5", "--output needs a file name"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"-x", "unknown option '-x'"},
        {"--seed 1 2", "unexpected argument '2'"},
        {"--count 1 --count=2", "--count is given more than once"},
        {"--help=yes", "--help takes no value"},
        // A short option's message names it as it was given.
        {"-n ten", "-n must be " + count_range + ", not 'ten'"},
        {"-j", "-j needs a whole number from 1 to 1024"},
        {"-o", "-o needs a file name"},
        {"-n 1 --count 2", "--count is given more than once"},
        {"-hx", "unknown option '-hx'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Run inside the scratch folder, where a value taken as a file name would show.
        const outcome result = run(c.arguments + " --output class.csv", scratch_);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "hoopforge-cli: " + c.message + " (see --help)\n");
        EXPECT_EQ(left_behind(), std::vector<std::string> {});
    }
}

TEST_F(cli_test, help_and_version)
{
    const outcome help = run("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--count"), std::string::npos);
    EXPECT_EQ(help.err, "");
    const outcome version = run("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "hoopforge-cli " HOOPFORGE_VERSION "\n");
}

TEST_F(cli_test, help_or_version_that_cannot_be_written_is_a_failure)
{
#ifdef _WIN32
    POSIX_ONLY(">&- and /dev/full");
#endif
    for (const std::string flag : {"--help", "--version"}) {
        for (const std::string redirect : {">&-", ">/dev/full"}) {
            SCOPED_TRACE(flag + " " + redirect);
            const outcome failed = shell("{cli} " + flag + " " + redirect);
            EXPECT_EQ(failed.code, 1);
            EXPECT_EQ(failed.err.rfind("hoopforge-cli: cannot write standard output: ", 0), 0u) << failed.err;
        }
    }
}

// Without --seed, the class is that of a seed drawn now, which one line
// says so that it can be made again: a run whose line cannot be said (standard
// error full or closed) fails, after the class, and keeps the file it wrote.
TEST_F(cli_test, a_drawn_seed_is_said_or_the_run_fails)
{
#ifdef _WIN32
    POSIX_ONLY("2>/dev/full and 2>&-");
#else
    const fs::path target = scratch_ / "class.csv";
    const struct {
        std::string arguments, redirect;
        int code;
    } cases[] = {
        {"--count 300", "", 0},
        {"--count 300", "2>/dev/full", 1},
        {"--count 300", "2>&-", 1},
        // Nothing to say: a seed given, or a class of no prospects.
        {"--count 300 --seed 5", "2>/dev/full", 0},
        {"--count 0", "2>/dev/full", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments + " " + c.redirect);
        fs::remove(target);
        const outcome result = shell("{cli} " + c.arguments + " --output " + quoted(target) + " " + c.redirect);
        EXPECT_EQ(result.code, c.code);
        const std::string written = slurp(target);
        EXPECT_EQ(split_lines(written, "\r\n").size(), c.arguments.starts_with("--count 0") ? 1u : 301u);
        if (c.redirect.empty()) {
            const std::size_t at = result.err.find("seed ") + 5;
            const std::string seed = result.err.substr(at, result.err.find(' ', at) - at);
            EXPECT_EQ(result.err, "hoopforge-cli: seed " + seed + " (--seed " + seed + " makes this class again)\n");
            EXPECT_TRUE(run("--count 300 --seed " + seed).out == written);
        }
        EXPECT_EQ(left_behind(), std::vector<std::string> {"class.csv"});
    }
#endif
}

TEST_F(cli_test, output_file_appears_whole_and_replaces_the_old_one)
{
    // A name beyond ASCII reaches the file system as it is (on Windows, through the wide calls).
    const fs::path target = scratch_ / fs::path(u8"class-\u00e9t\u00e9.csv");
    for (const std::string seed : {"9", "10"}) {
        const outcome written = run("--count 300 --seed " + seed + " --output \"" + utf8_name(target) + "\"");
        ASSERT_EQ(written.code, 0) << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(slurp(target), run("--count 300 --seed " + seed).out);
    }
    EXPECT_EQ(left_behind(), std::vector<std::string> {target.filename().string()}); // no temporary left behind

    const outcome nowhere = run("--count 3 --output " + quoted(scratch_ / "no/such/folder.csv"));
    EXPECT_EQ(nowhere.code, 1);
    EXPECT_NE(nowhere.err.find("No such file or directory"), std::string::npos) << nowhere.err;
}

TEST_F(cli_test, output_file_appears_whole_or_not_at_all)
{
#ifdef _WIN32
    POSIX_ONLY("umask and ulimit");
#else
    const fs::path target = scratch_ / "class.csv";
    const outcome written = shell("umask 022; {cli} --count 300 --seed 9 --output \"" + target.string() + "\"");
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(slurp(target), run("--count 300 --seed 9").out);
    struct stat status { };
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u); // under the shell's umask 022

    // A file size limit (SIGXFSZ) makes the write fail part way: the old file stays as it was.
    for (const std::string jobs : {"--jobs 1", "--jobs 8"}) {
        SCOPED_TRACE(jobs);
        const outcome failed
            = shell("umask 022; ulimit -f 64; {cli} --count 100000 " + jobs + " --output " + quoted(target));
        EXPECT_EQ(failed.code, 1);
        EXPECT_EQ(failed.err, "hoopforge-cli: cannot write " + target.string() + ": File too large\n");
        EXPECT_EQ(slurp(target), run("--count 300 --seed 9").out);
        EXPECT_EQ(left_behind(), std::vector<std::string> {"class.csv"}); // no temporary left behind
    }

    // A file that fills the last block the limit allows (dash's ulimit counts
    // 512-byte blocks; the rows' logo paths make the size the build's own) is written whole.
    const std::string class_within = run("--seed 9 --count 3000").out;
    const std::string blocks = std::to_string((class_within.size() + 511) / 512);
    for (const std::string jobs : {"--jobs 1", "--jobs 8"}) {
        SCOPED_TRACE(jobs);
        const outcome within
            = shell("ulimit -f " + blocks + "; {cli} --seed 9 --count 3000 " + jobs + " --output " + quoted(target));
        ASSERT_EQ(within.code, 0) << within.err;
        EXPECT_TRUE(slurp(target) == class_within);
    }
#endif
}

// Every owner and mode is destination_test's; here the tool keeps them.
TEST_F(cli_test, a_replaced_file_keeps_its_permissions)
{
#ifdef _WIN32
    POSIX_ONLY("permission bits");
#else
    const fs::path target = scratch_ / "class.csv";
    std::ofstream(target) << "earlier\n";
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0); // a mode no temporary file has, under the umask too
    const outcome result = shell("umask 022; {cli} --count 3 --seed 9 --output " + quoted(target));
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(slurp(target), run("--count 3 --seed 9").out);
    struct stat status { };
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
#endif
}

// Refused as the shell's `>` refuses it, before anything is written; and so
// is a file that `>` could write but no new file may replace, since the rename
// at the end would fail: found out before any work, and said why (every case
// is destination_test's).
TEST_F(cli_test, a_file_the_user_may_not_write_or_replace_is_left_untouched)
{
    const std::optional<std::string> ordinary = as_ordinary_user();
    if (!ordinary)
        GTEST_SKIP() << "nobody cannot run the tool here (setpriv missing, or a temporary folder closed to others)";
    using fs::perms;
    const struct {
        const char* what;
        perms file;
        std::string folder; // a folder of root's, sticky, the file lies in, if any
        std::string why;    // what the message says after the file's name; {folder} is the folder's
    } cases[] = {
        {"read-only, the user's own", perms::owner_read | perms::group_read | perms::others_read, "",
            " is not writable"},
        {"another's, open to all, in a sticky folder",
            perms::all & ~(perms::owner_exec | perms::group_exec | perms::others_exec), "sticky",
            " cannot be replaced: its folder {folder} is sticky (as /tmp is), where only the file's owner or the "
            "folder's may replace it"},
    };
    int skipped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool anothers = !c.folder.empty();
#ifdef _WIN32
        if (anothers) {
            ++skipped; // no other user to be, no sticky bit
            continue;
        }
#else
        if (anothers && ordinary->empty()) {
            ++skipped; // needs root to give the file to another
            continue;
        }
#endif
        const fs::path folder = c.folder.empty() ? scratch_ : scratch_ / c.folder;
        const fs::path target = folder / "class.csv";
        fs::create_directories(folder);
        std::ofstream(target, std::ios::binary) << "earlier\n";
        fs::permissions(target, c.file);
        if (anothers)
            fs::permissions(folder, perms::all | perms::sticky_bit);
        std::string why = c.why;
        if (const std::size_t at = why.find("{folder}"); at != std::string::npos)
            why.replace(at, 8, utf8_name(folder));
#ifndef _WIN32
        if (!ordinary->empty() && !anothers) {
            ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        }
        // Under a file size limit of 1 KiB, a refusal that came after the work
        // would be "File too large".
        const outcome result = shell("ulimit -f 1; " + *ordinary + "{cli} --count 1000 --output " + quoted(target));
#else
        const outcome result = run("--count 2 --output \"" + utf8_name(target) + "\"");
#endif
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "hoopforge-cli: " + utf8_name(target) + why + "\n");
        EXPECT_EQ(slurp(target), "earlier\n");
        EXPECT_EQ(left_behind(folder),
            c.folder.empty() ? std::vector<std::string> {"class.csv"}
                             : std::vector<std::string> {c.folder + "/class.csv"});
        fs::permissions(target, fs::perms::owner_all);
    }
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need root, to give a file to another or run as nobody";
}

TEST_F(cli_test, a_named_descriptor_is_written_in_place)
{
#ifdef _WIN32
    POSIX_ONLY("/dev/stdout and /dev/fd");
#endif
    // Each name a descriptor goes by is destination_test's; here the tool's one case.
    const std::string expected = run("--count 3 --seed 9").out;
    const fs::path log = scratch_ / "log.txt";
    std::ofstream(log) << "earlier\n";
    const outcome result = shell("{cli} --count 3 --seed 9 --output /dev/fd/3 3>>" + quoted(log));
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(slurp(log), "earlier\n" + expected); // appended to, not replaced
    EXPECT_EQ(left_behind(), std::vector<std::string> {"log.txt"});
    const outcome closed = run("--count 3 --output /dev/fd/9");
    EXPECT_EQ(closed.code, 1);
    EXPECT_EQ(closed.err, "hoopforge-cli: cannot write /dev/fd/9: Bad file descriptor\n");
}

TEST_F(cli_test, a_dangling_link_gets_its_target_created)
{
#ifdef _WIN32
    POSIX_ONLY("symbolic links");
#endif
    fs::create_directory(scratch_ / "links");
    const fs::path link = scratch_ / "links" / "class.csv";
    fs::create_symlink("../made.csv", link); // relative to the link's own folder
    const outcome result = run("--count 3 --seed 9 --output " + quoted(link));
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(slurp(scratch_ / "made.csv"), run("--count 3 --seed 9").out);
    EXPECT_EQ(left_behind(), (std::vector<std::string> {"links", "links/class.csv", "made.csv"}));
}

TEST_F(cli_test, names_as_long_as_the_system_takes_work)
{
#ifdef _WIN32
    POSIX_ONLY("paths of 4,096 bytes"); // a name of 255 bytes is destination_test's there too
#endif
    // A folder path just short of the system's limit (4,096 bytes with the
    // final NUL): the temporary is named within the folder, never by a longer path.
    fs::path long_folder = scratch_;
    while (long_folder.string().size() + 201 < 4090)
        long_folder /= std::string(200, 'd');
    long_folder /= std::string(4090 - long_folder.string().size() - 1, 'e');
    const fs::path target = long_folder / "a";
    fs::create_directories(long_folder);
    ASSERT_EQ(target.string().size(), 4092u);
    const outcome result = run("--count 3 --seed 9 --output " + quoted(target));
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(slurp(target), run("--count 3 --seed 9").out);
    EXPECT_EQ(left_behind(long_folder).size(), 1u); // no temporary left behind
}

TEST_F(cli_test, an_interrupted_run_leaves_no_file)
{
#ifdef _WIN32
    POSIX_ONLY("signals");
#else
    const fs::path target = scratch_ / "class.csv";
    // Each stop signal is destination_test's; here Ctrl-C and kill's own, with workers and without.
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const std::string jobs : {"1", "8"}) {
            SCOPED_TRACE(std::to_string(signal) + " to --jobs " + jobs);
            // Far more prospects than can be written before the signal, sent once the
            // temporary file is there. The shell starts a background job with SIGINT
            // and SIGQUIT ignored; env gives it the default actions back.
            const outcome result = shell("env --default-signal {cli} --count 2000000000 --jobs " + jobs + " --output "
                + quoted(target) + " & tool=$!; for wait in $(seq 1000); do ls -A " + quoted(scratch_)
                + " | grep -q '^[.]hoopforge-' && echo seen && break; sleep 0.01; done; kill -" + std::to_string(signal)
                + " $tool; wait $tool");
            EXPECT_EQ(result.out, "seen\n");
            EXPECT_EQ(result.code, 128 + signal);
            EXPECT_EQ(left_behind(), std::vector<std::string> {});
        }
    }
#endif
}

#ifdef _WIN32
TEST_F(cli_test, ctrl_c_leaves_no_file)
{
    // The tool gets a console of its own, which the test joins to press Ctrl+C there.
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    const fs::path target = scratch_ / "class.csv";
    PROCESS_INFORMATION process
        = start("--count 2000000000 --output \"" + target.string() + "\"", startup, CREATE_NEW_CONSOLE);
    // Far more prospects than can be written before Ctrl+C arrives, once the temporary file is there.
    for (int wait = 0; wait < 1000 && left_behind().empty(); ++wait)
        ::Sleep(10);
    EXPECT_EQ(left_behind().at(0).rfind(".hoopforge-", 0), 0u);
    ::FreeConsole();
    const bool attached = ::AttachConsole(process.dwProcessId);
    ::SetConsoleCtrlHandler(nullptr, TRUE); // the test itself carries on
    const bool sent = ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const DWORD error = ::GetLastError();
    EXPECT_EQ(finish(process, 10000), static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
    EXPECT_TRUE(attached);
    EXPECT_TRUE(sent) << "error " << error;
    EXPECT_EQ(left_behind(), std::vector<std::string> {});
}
#endif

#ifdef _WIN32
TEST_F(cli_test, a_closed_pipe_ends_the_tool_quietly)
{
    // The reader takes the first bytes and goes away, as `| head -1` does
    // (elsewhere a case of workers_stop_at_a_write_error_as_one_job_does).
    SECURITY_ATTRIBUTES inherited {sizeof inherited, nullptr, TRUE};
    HANDLE reader = nullptr, writer = nullptr;
    ASSERT_TRUE(::CreatePipe(&reader, &writer, &inherited, 0));
    ::SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    std::string first(12, '\0');
    std::thread head([&] {
        DWORD got = 0;
        ::ReadFile(reader, first.data(), static_cast<DWORD>(first.size()), &got, nullptr);
        first.resize(got);
        ::CloseHandle(reader);
    });
    const outcome result = spawn("--count 2000000000", {}, writer);
    ::CloseHandle(writer);
    head.join();
    EXPECT_EQ(first, "feet,inches,");
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "");
}
#endif

TEST_F(cli_test, start_gives_the_matching_rows_of_the_whole_class)
{
    const auto whole = split_lines(run("--seed 11 --count 300").out, "\r\n");
    for (const int start : {0, 1, 137}) {
        SCOPED_TRACE(start);
        const outcome part = run("--seed 11 --count 100 --no-header --start " + std::to_string(start));
        ASSERT_EQ(part.code, 0) << part.err;
        const std::vector<std::string> expected(whole.begin() + 1 + start, whole.begin() + 1 + start + 100);
        EXPECT_EQ(split_lines(part.out, "\r\n"), expected);
    }

    // Far into the class, and its very last prospect, against the library.
    constexpr std::uint64_t last = hoopforge::seeded_source::prospects - 1;
    for (const auto& [start, count] : {std::pair {(std::uint64_t {1} << 32) + 3, 3}, std::pair {last, 1}}) {
        SCOPED_TRACE(start);
        const outcome part
            = run("--seed 11 --no-header --start " + std::to_string(start) + " --count " + std::to_string(count));
        ASSERT_EQ(part.code, 0) << part.err;
        const auto rows = split_lines(part.out, "\r\n");
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(row_shows(rows[i], hoopforge::newprospect(11, start + i, record_logos)));
    }
}

TEST_F(cli_test, every_number_of_jobs_writes_the_same_bytes)
{
    // 1001 is no whole number of the workers' chunks; 30001 rows are more
    // chunks than are in flight at once, so each chunk's place is used again.
    for (const std::string format : {"csv", "jsonl", "json", "bbgm"}) {
        for (const std::string part : {"--count 1001", "--count 1001 --start 5000000000", "--count 30001"}) {
            SCOPED_TRACE(format + " " + part);
            const std::string arguments = "--seed 6 --season 2027 --format " + format + " " + part;
            const outcome one = run(arguments + " --jobs 1");
            ASSERT_EQ(one.code, 0) << one.err;
            const fs::path target = scratch_ / "class";
            // "": as many jobs as the cores
            for (const std::string jobs : {" --jobs 1", " --jobs 2", " --jobs 3", " --jobs 7", " --jobs 8", ""}) {
                SCOPED_TRACE(jobs);
                if (!jobs.ends_with(" 1")) {
                    EXPECT_TRUE(run(arguments + jobs).out == one.out);
                }
                EXPECT_EQ(run(arguments + jobs + " --output \"" + target.string() + "\"").code, 0);
                EXPECT_TRUE(slurp(target) == one.out);
            }
        }
    }
    EXPECT_EQ(nlohmann::json::parse(run("--count 600 --jobs 3 --format json").out).size(), 600u);
    EXPECT_EQ(nlohmann::json::parse(run("--count 600 --jobs 3 --format bbgm").out).at("players").size(), 600u);
}

TEST_F(cli_test, shards_without_a_header_join_into_the_whole)
{
    for (const std::string format : {"csv", "jsonl"}) {
        SCOPED_TRACE(format);
        const std::string seeded = "--seed 12 --format " + format;
        const std::string shards = run(seeded + " --count 300 --jobs 3").out
            + run(seeded + " --start 300 --count 450 --no-header").out
            + run(seeded + " --start 750 --count 250 --no-header --jobs 5").out;
        EXPECT_EQ(shards, run(seeded + " --count 1000").out);
    }
}

TEST_F(cli_test, workers_stop_at_a_write_error_as_one_job_does)
{
#ifdef _WIN32
    POSIX_ONLY("/dev/full, ulimit and a pipeline into head");
#else
    const fs::path target = scratch_ / "class.csv";
    const struct {
        const char* what;
        std::string command; // {jobs} stands for the --jobs option
        int code;
        std::string message; // in what standard error says
    } outlets[] = {
        {"a full disk", "{cli} --count 5000 {jobs} >/dev/full", 1, "No space left on device"},
        // A device given as the output is written in place, never replaced.
        {"a full disk named", "{cli} --count 5000 {jobs} --output /dev/full", 1, "No space left on device"},
        // Without stopping at the closed pipe this would run for minutes;
        // the status is the tool's, the pipeline's is head's.
        {"a closed pipe", "{ {cli} --count 2000000000 {jobs}; echo $? >&2; } | head -1", 0, "1\n"},
        {"the file size limit", "ulimit -f 64; trap '' XFSZ; {cli} --count 100000 {jobs} --output " + quoted(target), 1,
            "cannot write"},
    };
    for (const std::string jobs : {"--jobs 1", "--jobs 8", ""}) {
        for (const auto& o : outlets) {
            SCOPED_TRACE(std::string(o.what) + " " + jobs);
            std::string command = o.command;
            command.replace(command.find("{jobs}"), 6, jobs);
            const outcome result = shell(command);
            EXPECT_EQ(result.code, o.code);
            if (o.code == 0) {
                EXPECT_EQ(result.err, o.message); // a closed pipe is no news to anyone
                EXPECT_EQ(result.out.rfind("feet,inches,", 0), 0u);
            } else {
                EXPECT_NE(result.err.find(o.message), std::string::npos) << result.err;
            }
            EXPECT_EQ(left_behind(), std::vector<std::string> {});
        }
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
#endif
}

TEST_F(cli_test, a_full_file_system_leaves_no_file)
{
#ifdef _WIN32
    POSIX_ONLY("a tmpfs of its own");
#else
    // A small tmpfs, mounted in a namespace of the test's own, where a user may.
    const fs::path folder = scratch_ / "small";
    fs::create_directory(folder);
    const std::string mounted
        = "unshare --user --map-root-user --mount sh -c 'mount -t tmpfs -o size=256k tmpfs " + quoted(folder) + " && ";
    if (shell(mounted + "true'").code != 0)
        GTEST_SKIP() << "no tmpfs of the test's own here (user namespaces refused, or no unshare)";
    for (const std::string jobs : {"--jobs 1", "--jobs 8", ""}) {
        SCOPED_TRACE(jobs);
        const outcome result = shell(mounted + "{cli} --count 100000 " + jobs + " --output "
            + quoted(folder / "class.csv") + "; code=$?; ls -A " + quoted(folder) + "; exit $code'");
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err,
            "hoopforge-cli: cannot write " + (folder / "class.csv").string() + ": No space left on device\n");
        EXPECT_EQ(result.out, ""); // nothing left in the full tmpfs
    }
#endif
}

// Memory or threads that run short never end the tool half way: it writes the
// whole class with what it could get, or fails with one line and leaves nothing.
TEST_F(cli_test, short_memory_or_threads_write_the_whole_class_or_nothing)
{
#ifdef _WIN32
    POSIX_ONLY("ulimit and prlimit");
#elif defined(HOOPFORGE_SANITIZED)
    GTEST_SKIP() << "the sanitizers reserve terabytes of address space and start threads of their own";
#else
    const std::optional<std::string> ordinary = as_ordinary_user();
    const std::string whole = run("--seed 1 --count 20000").out;
    const fs::path target = scratch_ / "class.csv";
    const struct {
        std::string limit; // the shell's words before the tool
        std::string jobs;
        bool ordinary_user; // root is not held to the process limit
        bool may_fail;      // out of memory: one line, nothing left
        std::string warning;
    } cases[] = {
        // A worker costs little address space: the default jobs, and the most
        // workers that ever run, fit in 200,000 KiB.
        {"ulimit -v 200000;", "", false, false, ""},
        {"ulimit -v 200000;", "--jobs 32", false, false, ""},
        // Threads that cannot start: the class is made by those that did, by
        // the one thread when none did; an explicit --jobs says so.
        {"prlimit --nproc=8 --", "", true, false, ""},
        {"prlimit --nproc=8 --", "--jobs 64", true, false, "hoopforge-cli: --jobs 64 could not be met: "},
        {"prlimit --nproc=1 --", "--jobs 4", true, false,
            "hoopforge-cli: --jobs 4 could not be met: one thread made the class"},
        // Memory that runs out, in a worker or the main thread.
        {"ulimit -v 10000;", "--jobs 1", false, true, ""},
        {"ulimit -v 10000;", "--jobs 4", false, true, ""},
        {"ulimit -v 14000;", "--jobs 8", false, true, ""},
        {"ulimit -v 20000;", "--jobs 8", false, true, ""},
        {"ulimit -v 40000;", "--jobs 4", false, true, ""},
    };
    int skipped = 0, failed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit + " " + c.jobs);
        if (c.ordinary_user && !ordinary) {
            ++skipped;
            continue;
        }
        fs::remove(target);
        const outcome result = shell((c.ordinary_user ? *ordinary : "") + c.limit + " {cli} --seed 1 --count 20000 "
            + c.jobs + " --output " + quoted(target));
        if (c.may_fail && result.code != 0) {
            if (result.code == 127 && result.err.find("error while loading shared libraries") != std::string::npos)
                continue; // too little for the program to be loaded at all
            ++failed;
            EXPECT_EQ(result.code, 1);
            EXPECT_EQ(result.err, "hoopforge-cli: out of memory\n");
            EXPECT_EQ(left_behind(), std::vector<std::string> {});
            continue;
        }
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_TRUE(slurp(target) == whole) << "not the whole class";
        // Short of memory, an explicit --jobs may also have lost workers, which
        // the tool says in its one line.
        const std::string unmet = "hoopforge-cli: " + c.jobs + " could not be met: ";
        const std::string& warning = c.may_fail && result.err.starts_with(unmet) ? unmet : c.warning;
        EXPECT_EQ(result.err.substr(0, warning.size()), warning);
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), warning.empty() ? 0 : 1) << result.err;
        EXPECT_EQ(left_behind(), std::vector<std::string> {"class.csv"});
    }
    std::printf("%d of the memory limits ran out\n", failed);
    if (skipped > 0)
        GTEST_SKIP() << skipped << " cases need an ordinary user, whom root reaches through setpriv";
#endif
}

// "This year" is the local date's, as `date +%Y` gives it, not UTC's
// (local_year's own cases are the platform's).
TEST_F(cli_test, the_default_season_is_this_year_in_the_local_time_zone)
{
#ifdef _WIN32
    POSIX_ONLY("TZ and date");
#else
    // The tool itself, against the date now, in zones far apart.
    for (const std::string zone : {"KIR-14", "XYZ+12"}) {
        const outcome date = shell("TZ=" + zone + " date +%Y");
        const outcome result = shell("TZ=" + zone + " {cli} --format bbgm --count 0");
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(nlohmann::json::parse(result.out).at("startingSeason"), std::stoi(date.out)) << zone;
    }
#endif
}

// JSON holds only UTF-8: a logo folder whose name is not keeps U+FFFD in its
// place there, said once a run; CSV keeps the bytes.
TEST_F(cli_test, a_logo_folder_name_that_is_not_utf8)
{
#ifdef _WIN32
    POSIX_ONLY("file names of any bytes");
#else
    // The tool finds its logos from where it lies: a copy in a folder named by the byte 0xff.
    const fs::path program = scratch_ / "\xff" / "bin" / "hoopforge-cli";
    fs::create_directories(program.parent_path());
    fs::copy_file(HOOPFORGE_CLI, program);
    const std::string tool = quoted(program) + " --seed 3 --count 3 --format ";
    const std::string warning
        = "hoopforge-cli: warning: the logo folder's name is not UTF-8, so each logo has U+FFFD in place of its stray "
          "bytes\n";
    const struct {
        std::string format;
        bool warned;
    } cases[] = {{"csv", false}, {"jsonl", true}, {"json", true}, {"bbgm", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const outcome result = shell(tool + c.format);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, c.warned ? warning : "");
        if (c.format == "csv") {
            EXPECT_NE(result.out.find(scratch_.string() + "/\xff/share/hoopforge/schools/"), std::string::npos);
        }
        if (c.format == "jsonl") {
            const std::string logo = nlohmann::json::parse(split_lines(result.out, "\n").at(0)).at("logo");
            EXPECT_EQ(logo.rfind(scratch_.string() + "/\xef\xbf\xbd/share/hoopforge/schools/", 0), 0u) << logo;
        }
    }
#endif
}

// Each short option is its long one: the same bytes, in each way of giving a value.
TEST_F(cli_test, short_options_write_what_their_long_ones_write)
{
    const struct {
        std::string given, as_long;
    } cases[] = {
        {"-n 3 -s 9 -f jsonl", "--count 3 --seed 9 --format jsonl"},
        {"-n3 -s9 -fjson -j2", "--count=3 --seed=9 --format=json --jobs=2"},
        {"-s 9 -o -", "--seed 9 --output -"},
        {"-h", "--help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const outcome given = run(c.given), as_long = run(c.as_long);
        EXPECT_EQ(given.code, 0) << given.err;
        EXPECT_EQ(given.out, as_long.out);
        EXPECT_EQ(given.err, as_long.err);
    }
    ASSERT_EQ(run("-s 9 -n 2 -o class.csv", scratch_).code, 0);
    EXPECT_EQ(slurp(scratch_ / "class.csv"), run("--seed 9 --count 2").out);
}

// Without --format the output file's extension chooses it, in any case; a
// format named always wins, and so does a name in any case.
TEST_F(cli_test, the_output_files_name_chooses_the_format)
{
    const struct {
        std::string arguments, file, like;
    } cases[] = {
        {"", "class.json", "--format json"},
        {"", "class.JSONL", "--format jsonl"},
        {"", "class.ndjson", "--format jsonl"},
        {"", "class.txt", ""},
        {"--format bbgm --season 2027", "league.json", "--format bbgm --season 2027"},
        {"-f csv", "class.json", ""},
        {"--format JSON", "class.csv", "--format json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments + " " + c.file);
        const outcome result = run("--seed 42 --count 3 " + c.arguments + " --output " + c.file, scratch_);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(slurp(scratch_ / c.file), run("--seed 42 --count 3 " + c.like).out);
    }
}

// An option the format does not use is said in one line; the bytes are those without it.
TEST_F(cli_test, an_option_the_format_does_not_use_is_said_and_changes_nothing)
{
    const struct {
        std::string arguments, without, words;
    } cases[] = {
        {"--season 2030", "", "--season is for bbgm, so it changes nothing in csv"},
        {"-f json --season 2030", "-f json", "--season is for bbgm, so it changes nothing in json"},
        {"-f jsonl --no-header", "-f jsonl", "--no-header changes nothing in jsonl, which has no header row"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const outcome result = run("--seed 5 --count 3 " + c.arguments);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err, "hoopforge-cli: warning: " + c.words + "\n");
        EXPECT_EQ(result.out, run("--seed 5 --count 3 " + c.without).out);
    }
}

#ifndef _WIN32
namespace {

// The tool started with its standard error on a pseudo-terminal of 80
// columns, as a person at a terminal has it, and its rows into a pipe.
struct on_terminal {
    pid_t pid = -1;
    int terminal = -1; // the pseudo-terminal's other side, which reads what the tool drew
    int rows = -1;     // the pipe's reading end
    std::thread draining;
    std::string drawn;

    explicit on_terminal(const std::string& arguments)
    {
        terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_TRUE(terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
        const int side = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
        const winsize size {24, 80, 0, 0};
        ::ioctl(side, TIOCSWINSZ, &size);
        int pipe[2] = {-1, -1};
        EXPECT_EQ(::pipe(pipe), 0);
        const std::string command = std::string("exec \"") + HOOPFORGE_CLI + "\" " + arguments;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(side, 2);
            ::dup2(pipe[1], 1);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(side);
        ::close(pipe[1]);
        rows = pipe[0];
    }

    ~on_terminal()
    {
        if (draining.joinable())
            draining.join();
        ::close(terminal);
        ::close(rows);
    }

    // Reads the rows as fast as they come, on a thread of its own, to their end.
    void drain_rows()
    {
        draining = std::thread([this] {
            std::vector<char> buffer(1 << 16);
            while (::read(rows, buffer.data(), buffer.size()) > 0) { }
        });
    }

    // Reads what the tool draws until `until` holds of it, or the tool has
    // drawn nothing more for a long while (one that draws nothing: after the class ends).
    void read_drawn(const std::function<bool(const std::string&)>& until)
    {
        for (pollfd wanted {terminal, POLLIN, 0}; !until(drawn) && ::poll(&wanted, 1, 20'000) > 0;) {
            char buffer[4096];
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got <= 0)
                return; // the tool has ended, and nothing is left to read
            drawn.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Reads the rows to their end, and the exit status: the code, or 128 and the signal.
    int finish()
    {
        if (!draining.joinable())
            drain_rows();
        draining.join();
        int status = 0;
        ::waitpid(pid, &status, 0);
        read_drawn([](const std::string&) { return false; });
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

bool has_progress(const std::string& drawn)
{
    return drawn.find(" rows") != std::string::npos;
}

// Whether `drawn` ends cleared: the line overwritten with spaces, the cursor at its start.
bool ends_cleared(const std::string& drawn)
{
    const std::size_t last = drawn.find_last_not_of(' ', drawn.size() - 2);
    return drawn.size() > 2 && drawn.back() == '\r' && last != std::string::npos && drawn[last] == '\r'
        && last < drawn.size() - 2;
}

} // namespace
#endif

// On a terminal a class that runs longer than a second says how far it is on
// one line, drawn again in place, and clears it when it ends or is stopped; a
// short class draws nothing, and nor does a long one whose standard error is
// not a terminal.
TEST_F(cli_test, a_long_class_shows_its_progress_on_a_terminal_and_clears_it)
{
#ifdef _WIN32
    POSIX_ONLY("a pseudo-terminal");
#else
    const outcome to_a_file = shell("{cli} --seed 1 --count 1000000 --jobs 2 | { sleep 2; cat >/dev/null; }");
    EXPECT_EQ(to_a_file.code, 0);
    EXPECT_EQ(to_a_file.err, "");
    {
        on_terminal short_class("--seed 1 --count 10");
        EXPECT_EQ(short_class.finish(), 0);
        EXPECT_EQ(short_class.drawn, "");
    }
    // Rows that wait for their reader keep the class going until the line is
    // drawn; then they are read to their end, and the line is cleared.
    {
        on_terminal long_class("--seed 1 --count 1000000 --jobs 2");
        long_class.read_drawn(has_progress);
        EXPECT_EQ(long_class.drawn.rfind("\r0 of 1000000 rows", 0), 0u) << long_class.drawn;
        EXPECT_EQ(long_class.finish(), 0);
        EXPECT_TRUE(ends_cleared(long_class.drawn)) << long_class.drawn;
    }
    // Rows read as they come, until the rate and the time left are drawn; then a stop clears the line.
    {
        on_terminal long_class("--seed 1 --count 100000000 --jobs 2");
        long_class.drain_rows();
        long_class.read_drawn([](const std::string& drawn) { return drawn.find(" left") != std::string::npos; });
        EXPECT_NE(long_class.drawn.find(" of 100000000 rows, "), std::string::npos) << long_class.drawn;
        EXPECT_NE(long_class.drawn.find(" a second, "), std::string::npos) << long_class.drawn;
        ::kill(long_class.pid, SIGTERM);
        EXPECT_EQ(long_class.finish(), 128 + SIGTERM);
        EXPECT_TRUE(ends_cleared(long_class.drawn)) << long_class.drawn;
        EXPECT_EQ(long_class.drawn.find('\n'), std::string::npos) << long_class.drawn;
    }
#endif
}
