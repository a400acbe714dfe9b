// Hoopforge: the destination's part common to every system: its name, its finish, its clean-up
#include "platform/destination.h"

#include <system_error>

namespace hoopforge::platform {

destination::destination(const std::string& path)
    : name_(path.empty() || path == "-" ? "standard output" : path)
{
    try {
        open(path);
    } catch (...) {
        release(); // no temporary left by a constructor that fails half way (out of memory)
        throw;
    }
}

destination::~destination()
{
    release();
}

void destination::finish()
{
    if (const int error = settle())
        throw std::system_error(error, std::generic_category(), name_);
}

} // namespace hoopforge::platform
