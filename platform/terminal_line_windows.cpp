// Hoopforge: the terminal line on Windows: the console, its width, and Ctrl-C or closing that clear it
#include "platform/terminal_line.h"

#include <windows.h>

#include "terminal_line_system.h"

namespace hoopforge::platform {

namespace {

bool is_console(DWORD handle)
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(handle), &mode) != 0;
}

// Called before the handlers set earlier (a destination's), which then stop the tool.
BOOL WINAPI clear_line(DWORD)
{
    terminal::clear_drawn();
    return FALSE;
}

} // namespace

void terminal::write_standard_error(const char* text, std::size_t size)
{
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    while (size > 0) {
        DWORD wrote = 0;
        if (!::WriteFile(error, text, static_cast<DWORD>(size), &wrote, nullptr) || wrote == 0)
            return;
        text += wrote;
        size -= wrote;
    }
}

bool standard_output_is_terminal()
{
    return is_console(STD_OUTPUT_HANDLE);
}

bool standard_error_is_terminal()
{
    return is_console(STD_ERROR_HANDLE);
}

int standard_error_columns()
{
    CONSOLE_SCREEN_BUFFER_INFO info {};
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

terminal_line::terminal_line()
{
    ::SetConsoleCtrlHandler(clear_line, TRUE);
}

terminal_line::~terminal_line()
{
    clear();
    ::SetConsoleCtrlHandler(clear_line, FALSE);
}

} // namespace hoopforge::platform
