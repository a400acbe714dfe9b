// An empty window of the same size with one caption: what loading the font
// system alone costs, to set beside the other two.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(535, 511);
    QLabel caption("Name", &window);
    caption.move(264, 24);
    first_paint watcher;
    window.installEventFilter(&watcher);
    window.move(68, 94);
    window.show();
    return app.exec();
}
