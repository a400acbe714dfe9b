// Hoopforge: the window's program, hoopforge, in Qt
#include <QApplication>

#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "platform/installed_logos.h"
#include "window/newgame.h"
#include "window/startup.h"

int main(int argc, char* argv[])
{
    int status = 0;
    const auto app = hoopforge::window::start_program(argc, argv, status);
    if (!app)
        return status;

    hoopforge::pcg_source source(hoopforge::pcg_source::cycle_reading);
    hoopforge::window::newgame window(source, hoopforge::logo_folder(hoopforge::platform::installed_logo_folder()));
    window.show();
    return app->exec();
}
