#include <QApplication>
#include <QIcon>

#include "newgame.h"
#include "random_source.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Hoopforge");
    QApplication::setApplicationVersion(HOOPFORGE_VERSION);
    QApplication::setDesktopFileName("hoopforge");
    QApplication::setWindowIcon(QIcon(":/hoopforge-64.png"));

    hoopforge::pcg_source source(hoopforge::pcg_source::cycle_reading);
    newgame window(source);
    window.show();
    return app.exec();
}
