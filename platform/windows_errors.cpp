// Hoopforge: Windows's error codes as the errno values every other system gives

#include "platform/windows_errors.h"

#include <cerrno>
#include <system_error>

#include <windows.h>

namespace hoopforge::platform {

int errno_of(unsigned long error)
{
    // Each way Windows and Wine say that the reader of a pipe has gone.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED)
        return EPIPE;
    const std::error_condition condition = std::system_category().default_error_condition(static_cast<int>(error));
    return condition.category() == std::generic_category() ? condition.value() : EIO;
}

} // namespace hoopforge::platform
