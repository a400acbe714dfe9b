// Hoopforge: how many processors this process may run on, by its affinity on Linux and Windows
#include "platform/cores.h"

#include <thread>

#if defined(_WIN32)
#include <bit>
#include <cstdint>
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

namespace hoopforge::platform {

int usable_cores()
{
#if defined(_WIN32)
    DWORD_PTR process = 0, system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
        return std::popcount(static_cast<std::uint64_t>(process));
#elif defined(__linux__)
    cpu_set_t allowed;
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
#endif
    const unsigned there = std::thread::hardware_concurrency();
    return there > 0 ? static_cast<int>(there) : 1;
}

} // namespace hoopforge::platform
