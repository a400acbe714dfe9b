// Hoopforge: this year, by the local calendar

#pragma once

#include <ctime>

namespace hoopforge::platform {

// The year of the local calendar at `moment`, in the time zone the user has
// set (TZ, or the system's), as `date +%Y` gives it.
int local_year(std::time_t moment);

} // namespace hoopforge::platform
