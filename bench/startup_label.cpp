// Hoopforge: the start-up benchmark's empty window with one caption and one box
// The empty window with one caption and one box, each where the window has
// its first: what loading the font system and the first of each kind of
// control cost, to set beside the other two.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "first_paint.h"
#include "layout/newgame_layout.h"

namespace layout = hoopforge::layout;

namespace {

void place(QWidget& widget, const layout::control& control)
{
    const layout::rect at = layout::pixels(control.at);
    widget.setGeometry(at.left, at.top, at.width, at.height);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const layout::rect client = layout::pixels(layout::newgame.client);
    QWidget window;
    window.setFixedSize(client.width, client.height);
    const layout::control& named = *layout::captions.front();
    QLabel caption(QString::fromUtf8(named.text.data(), static_cast<qsizetype>(named.text.size())), &window);
    place(caption, named);
    QLineEdit box(&window);
    place(box, *layout::find(named.shows));
    first_paint watcher;
    window.installEventFilter(&watcher);
    window.move(client.left, client.top);
    window.show();
    return app.exec();
}
