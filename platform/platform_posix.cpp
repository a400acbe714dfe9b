#include "platform.h"

namespace hoopforge::platform {

std::vector<std::string> utf8_arguments(int argc, char* argv[])
{
    return {argv, argv + argc};
}

void prepare_standard_output()
{
    // Bytes go out as written; the destination turns a closed pipe into a write error.
}

} // namespace hoopforge::platform
