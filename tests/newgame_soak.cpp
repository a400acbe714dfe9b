// Hoopforge: the Qt window's soak test
// Presses "Randomize" many times in a row, as a long session would, and checks
// that every college's logo was shown and that memory stays flat.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include "generation/college_table.h"
#include "generation/logo_folder.h"
#include "generation/random_source.h"
#include "platform/installed_logos.h"
#include "window/newgame.h"

namespace {

long resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    long presses = 100'000;
    if (argc > 1)
        std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), presses);

    hoopforge::pcg_source source(1);
    hoopforge::window::newgame window(source, hoopforge::logo_folder(hoopforge::platform::installed_logo_folder()));
    window.show();
    auto* command = window.findChild<QPushButton*>("Command2");
    auto* college = window.findChild<QLineEdit*>("collegetxt");
    auto* picture = window.findChild<QLabel*>("Picture1");

    std::set<QString> shown_logos;
    long after_first_thousand = 0;
    for (long press = 1; press <= presses; ++press) {
        QTest::mouseClick(command, Qt::LeftButton);
        QCoreApplication::processEvents(); // paint, as the event loop would between presses
        if (picture->pixmap().isNull()) {
            std::fprintf(stderr, "press %ld: no logo for %s (%s)\n", press, qPrintable(college->text()),
                qPrintable(picture->toolTip()));
            return 1;
        }
        shown_logos.insert(college->text());
        if (press == 1000)
            after_first_thousand = resident_bytes();
    }
    const long growth = resident_bytes() - after_first_thousand;
    std::printf("%ld presses, %zu colleges' logos shown, resident set grew %ld KiB after the first thousand\n", presses,
        shown_logos.size(), growth / 1024);
    if (shown_logos.size() != hoopforge::logo_file_count) {
        std::fprintf(
            stderr, "only %zu of %zu colleges' logos were shown\n", shown_logos.size(), hoopforge::logo_file_count);
        return 1;
    }
    if (growth > 2 * 1024 * 1024) {
        std::fprintf(stderr, "memory grew by %ld KiB\n", growth / 1024);
        return 1;
    }
    return 0;
}
