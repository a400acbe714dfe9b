// Hoopforge: where the tool writes, on Windows
// The destination on Windows: the same promise as elsewhere, a file that
// appears whole or not at all, with Windows's own calls and wide-character paths.

#include "platform/destination.h"

#include <cerrno>
#include <cstdint>
#include <cwchar>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/utf8.h"
#include "platform/windows_errors.h"

namespace hoopforge::platform {

namespace {

[[noreturn]] void fail(const std::string& path)
{
    throw std::system_error(errno_of(::GetLastError()), std::generic_category(), path);
}

// The temporary file being written, removed if the console asks the tool to
// stop (Ctrl+C, Ctrl+Break, the console closing), so that an interrupted run
// leaves nothing behind either. The handler runs on a thread of its own.
wchar_t interrupted_temporary[32768];

BOOL WINAPI remove_temporary_and_stop(DWORD)
{
    if (interrupted_temporary[0] != L'\0')
        ::DeleteFileW(interrupted_temporary); // the file was opened to allow this; it goes with the last handle
    // Ended here with the status Windows gives a program stopped by Ctrl+C
    // (Wine's own default ends it with 0, which would read as success).
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    return TRUE;
}

void guard_temporary(const std::wstring& path)
{
    if (path.size() >= std::size(interrupted_temporary))
        return;
    std::wmemcpy(interrupted_temporary, path.c_str(), path.size() + 1);
    ::SetConsoleCtrlHandler(remove_temporary_and_stop, TRUE);
}

void release_temporary()
{
    ::SetConsoleCtrlHandler(remove_temporary_and_stop, FALSE);
    interrupted_temporary[0] = L'\0';
}

// A C library descriptor over `handle`, writing bytes unchanged.
int descriptor(HANDLE handle, const std::string& path)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        throw std::system_error(EMFILE, std::generic_category(), path);
    }
    return fd;
}

// The folder part of `path`, with its separator: where the temporary file goes.
std::string folder_of(const std::string& path)
{
    const std::size_t end = path.find_last_of("\\/:");
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

} // namespace

void destination::open(const std::string& path)
{
    if (!path.empty() && path != "-") {
        path_ = path;
        const std::wstring wide = utf16(path_);
        const HANDLE existing = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A read-only file, or one the user may not write, is refused; a folder fails as it did.
        const DWORD error = existing == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
            && ((attributes & FILE_ATTRIBUTE_READONLY) != 0 || error == ERROR_ACCESS_DENIED)) {
            if (existing != INVALID_HANDLE_VALUE)
                ::CloseHandle(existing);
            throw not_writable(path);
        }
        if (existing != INVALID_HANDLE_VALUE && ::GetFileType(existing) != FILE_TYPE_DISK) {
            // A device (NUL, CON), a pipe or the like is written in place, never replaced.
            fd_ = descriptor(existing, path);
        } else {
            if (existing != INVALID_HANDLE_VALUE)
                ::CloseHandle(existing);
            // A short name beside the target; sharing for delete lets the
            // console handler remove it while it is still open.
            std::random_device entropy;
            std::uniform_int_distribution<int> letter(0, 25);
            HANDLE handle = INVALID_HANDLE_VALUE;
            for (int attempt = 0; handle == INVALID_HANDLE_VALUE; ++attempt) {
                temporary_ = folder_of(path_) + ".hoopforge-";
                for (int i = 0; i < 6; ++i)
                    temporary_ += static_cast<char>('a' + letter(entropy));
                handle = ::CreateFileW(utf16(temporary_).c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
                if (handle == INVALID_HANDLE_VALUE && (::GetLastError() != ERROR_FILE_EXISTS || attempt == 100)) {
                    temporary_.clear();
                    fail(path);
                }
            }
            guard_temporary(utf16(temporary_));
            fd_ = descriptor(handle, path);
        }
    }
    sink_ = std::make_unique<fd_sink>(fd_);
}

void destination::release()
{
    sink_.reset();
    if (fd_ > 2)
        ::_close(fd_);
    if (!temporary_.empty()) {
        ::DeleteFileW(utf16(temporary_).c_str());
        release_temporary();
    }
}

int destination::settle()
{
    sink_->pubsync();
    int error = sink_->error();
    if (path_.empty())
        return error;
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
    if (error == 0 && !temporary_.empty() && !::FlushFileBuffers(handle))
        error = errno_of(::GetLastError());
    if (::_close(fd_) != 0 && error == 0)
        error = errno;
    fd_ = -1;
    if (temporary_.empty())
        return error;
    const std::wstring temporary = utf16(temporary_);
    if (error == 0
        && !::MoveFileExW(temporary.c_str(), utf16(path_).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = errno_of(::GetLastError());
    if (error != 0)
        ::DeleteFileW(temporary.c_str());
    release_temporary();
    temporary_.clear();
    return error;
}

} // namespace hoopforge::platform
