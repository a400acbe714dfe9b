// Hoopforge: the window's program on Windows, hoopforge.exe
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "platform/installed_logos.h"
#include "platform/utf8.h"
#include "window_win32/newgame.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show)
{
    hoopforge::pcg_source source(hoopforge::pcg_source::cycle_reading);
    try {
        // The logos the record names, and where a picture is not there, the copies beside the program.
        hoopforge::window_win32::newgame window(source,
            hoopforge::logo_folder(hoopforge::platform::record_logo_folder()),
            std::filesystem::path(hoopforge::platform::utf16(hoopforge::platform::installed_logo_folder())));
        window.show(show);
        return hoopforge::window_win32::run(window);
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "hoopforge: %s\n", error.what());
        return 1;
    }
}
