// Hoopforge: the start-up benchmark's window, started as the program starts it
// The program's own start-up, as window/main.cpp makes it, up to the first paint.
#include <QApplication>

#include "first_paint.h"
#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "platform/installed_logos.h"
#include "window/newgame.h"
#include "window/startup.h"

int main(int argc, char* argv[])
{
    int status = 0;
    const auto app = start_program(argc, argv, status);
    if (!app)
        return status;

    hoopforge::pcg_source source(hoopforge::pcg_source::cycle_reading);
    newgame window(source, hoopforge::logo_folder(hoopforge::platform::installed_logo_folder()));
    first_paint watcher;
    window.installEventFilter(&watcher);
    window.show();
    return app->exec();
}
