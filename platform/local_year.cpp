// Hoopforge: this year, by the local calendar

#include "platform/local_year.h"

#include <time.h>

namespace hoopforge::platform {

int local_year(std::time_t moment)
{
    std::tm local {};
#ifdef _WIN32
    ::_tzset();
    if (::localtime_s(&local, &moment) != 0)
        ::gmtime_s(&local, &moment);
#else
    ::tzset(); // localtime_r need not read TZ itself
    if (::localtime_r(&moment, &local) == nullptr)
        ::gmtime_r(&moment, &local);
#endif
    return local.tm_year + 1900;
}

} // namespace hoopforge::platform
