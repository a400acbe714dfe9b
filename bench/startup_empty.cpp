// An empty window of the same size: the floor for the program's start-up.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(535, 511);
    first_paint watcher;
    window.installEventFilter(&watcher);
    window.move(68, 94);
    window.show();
    return app.exec();
}
