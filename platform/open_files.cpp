// Hoopforge: the number of files the process may hold open

#include "platform/open_files.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace hoopforge::platform {

#ifdef _WIN32
std::optional<std::uint64_t> allow_open_files(std::uint64_t)
{
    return std::nullopt; // Windows sets no limit on a process's open files
}
#else
std::optional<std::uint64_t> allow_open_files(std::uint64_t needed)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed)
        return std::nullopt;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= needed) {
        limit.rlim_cur = static_cast<rlim_t>(needed);
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return std::nullopt;
    }
    return static_cast<std::uint64_t>(limit.rlim_max);
}
#endif

} // namespace hoopforge::platform
