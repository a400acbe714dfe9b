// Hoopforge: Windows's error codes as the errno values every other system gives

#pragma once

#ifdef _WIN32

namespace hoopforge::platform {

// The errno a Windows error code stands for, so that messages read as on
// every other system ("No space left on device", "Broken pipe"); EIO for the rest.
int errno_of(unsigned long error);

} // namespace hoopforge::platform

#endif
