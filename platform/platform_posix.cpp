#include "platform.h"

#include <time.h>

namespace hoopforge::platform {

std::vector<std::string> utf8_arguments(int argc, char* argv[])
{
    return {argv, argv + argc};
}

void prepare_standard_output()
{
    // Bytes go out as written; the destination turns a closed pipe into a write error.
}

int local_year(std::time_t moment)
{
    ::tzset(); // localtime_r need not read TZ itself
    struct tm local { };
    if (::localtime_r(&moment, &local) == nullptr)
        ::gmtime_r(&moment, &local);
    return local.tm_year + 1900;
}

} // namespace hoopforge::platform
