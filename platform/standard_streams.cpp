// Hoopforge: the standard output and standard error as the programs need them

#include "platform/standard_streams.h"

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h> // dup, dup2 and close under their POSIX names
#else
#include <unistd.h>
#endif

namespace hoopforge::platform {

void prepare_standard_output()
{
#ifdef _WIN32
    // A closed pipe already fails the write with EPIPE here; there is no SIGPIPE.
    std::fflush(stdout);
    ::_setmode(::_fileno(stdout), _O_BINARY);
#else
    // Bytes go out as written; the destination turns a closed pipe into a write error.
#endif
}

namespace {
int real_standard_error = -1;
std::FILE* held = nullptr;
} // namespace

void hold_standard_error()
{
    std::fflush(stderr);
    held = std::tmpfile();
    if (held == nullptr)
        return; // no room for it: what is written goes out as it comes
    real_standard_error = ::dup(2);
    if (real_standard_error < 0 || ::dup2(::fileno(held), 2) < 0) {
        if (real_standard_error >= 0)
            ::close(real_standard_error);
        real_standard_error = -1;
        std::fclose(held);
        held = nullptr;
    }
}

void release_standard_error(bool pass_on)
{
    if (held == nullptr)
        return;
    std::fflush(stderr);
    ::dup2(real_standard_error, 2);
    ::close(real_standard_error);
    real_standard_error = -1;
    if (pass_on) {
        std::rewind(held);
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, held)) > 0;)
            std::fwrite(buffer, 1, got, stderr);
        std::fflush(stderr);
    }
    std::fclose(held);
    held = nullptr;
}

} // namespace hoopforge::platform
