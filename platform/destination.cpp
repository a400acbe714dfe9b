#include "destination.h"

#include <system_error>

namespace hoopforge::platform {

void destination::finish()
{
    if (const int error = settle())
        throw std::system_error(error, std::generic_category(), name_);
}

} // namespace hoopforge::platform
