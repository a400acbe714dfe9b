// Hoopforge: the start-up benchmark's floor, an empty window
// An empty window of the window's size and place: the floor for the
// program's start-up.
#include <QApplication>
#include <QWidget>

#include "first_paint.h"
#include "layout/newgame_layout.h"

namespace layout = hoopforge::layout;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const layout::rect client = layout::pixels(layout::newgame.client);
    QWidget window;
    window.setFixedSize(client.width, client.height);
    first_paint watcher;
    window.installEventFilter(&watcher);
    window.move(client.left, client.top);
    window.show();
    return app.exec();
}
