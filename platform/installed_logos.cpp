// Hoopforge: the logo folder found from the running program's own file, on each system
#include "platform/installed_logos.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>

#include "platform/utf8.h"
#elif defined(__APPLE__)
#include <cstdint>
#include <mach-o/dyld.h>
#endif

#ifndef HOOPFORGE_SCHOOLS_FROM_BINDIR
#define HOOPFORGE_SCHOOLS_FROM_BINDIR "../share/hoopforge/schools"
#endif

namespace hoopforge::platform {

namespace {

// The running program's own file, or an empty path where the system will not say.
std::filesystem::path executable()
{
#if defined(_WIN32)
    // The buffer grows until the whole name fits: a long path has no fixed bound.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (size == 0)
            return {};
        if (size < name.size()) {
            name.resize(size);
            return name;
        }
        name.resize(name.size() * 2);
    }
#elif defined(__APPLE__)
    std::error_code error;
    std::uint32_t size = 0;
    ::_NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (::_NSGetExecutablePath(path.data(), &size) != 0)
        return {};
    path.resize(path.find('\0'));
    return std::filesystem::canonical(path, error);
#else
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
#endif
}

} // namespace

std::string installed_logo_folder()
{
    std::filesystem::path program = executable();
    if (program.empty()) {
        std::error_code error;
        program = std::filesystem::current_path(error) / "hoopforge";
    }
    const std::filesystem::path folder
        = (program.parent_path() / HOOPFORGE_SCHOOLS_FROM_BINDIR).lexically_normal() / "";
#ifdef _WIN32
    return utf8(folder.native()); // the programs' texts are UTF-8 on Windows too
#else
    return folder.string();
#endif
}

std::string record_logo_folder()
{
#ifdef _WIN32
    return "c:\\schools\\";
#else
    return installed_logo_folder();
#endif
}

} // namespace hoopforge::platform
