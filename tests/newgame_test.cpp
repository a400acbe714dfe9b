// Hoopforge: the Qt window's tests: its controls from the layout table, presses, logos good and bad
#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "generation/college_table.h"
#include "generation/fields.h"
#include "generation/logo_folder.h"
#include "generation/name_tables.h"
#include "generation/numeric.h"
#include "generation/random_source.h"
#include "generation/record.h"
#include "layout/newgame_layout.h"
#include "logo_file/logo_file.h"
#include "platform/installed_logos.h"
#include "window/logo_picture.h"
#include "window/newgame.h"

using hoopforge::prospect;
namespace layout = hoopforge::layout;

namespace {

QRect pixel_rect(const layout::rect& twips)
{
    const layout::rect at = layout::pixels(twips);
    return {at.left, at.top, at.width, at.height};
}

const QRect client_area = pixel_rect(layout::newgame.client);

QColor colour(layout::colour c)
{
    return {c.red, c.green, c.blue};
}

// Where the design's face or one with its metrics is installed, the captions
// need no more room than the design gave them.
bool design_face_installed()
{
    for (std::string_view face : layout::newgame.faces)
        if (QFontDatabase::hasFamily(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()))))
            return true;
    return false;
}

// Where the program finds its logos, as it does.
const hoopforge::logo_folder installed_logos(hoopforge::platform::installed_logo_folder());

// The fields a box shows, by the boxes' naming rule: a field's name with "txt"
// after it, but for the four boxes named otherwise.
QStringList fields_shown(const QString& box)
{
    if (box == "nametxt")
        return {"first", "last"};
    if (box == "heighttxt")
        return {"feet"};
    if (box == "height2txt")
        return {"inches"};
    if (box == "Level")
        return {"level"};
    return {box.endsWith("txt") ? box.chopped(3) : box};
}

// What a box must show for `p`: its fields' texts, a space between.
QString expected_text(const QString& box, const prospect& p)
{
    QStringList texts;
    for (const QString& name : fields_shown(box)) {
        const hoopforge::field* f = hoopforge::find_field(name.toStdString());
        if (!f)
            return "(no field " + name + ")";
        texts << (f->number ? QString::number(p.*f->number) : QString::fromStdString(std::string(f->text(p))));
    }
    return texts.join(' ');
}

QString whole(std::int16_t n)
{
    return QString::number(n);
}

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

prospect sample(const QString& logo)
{
    hoopforge::pcg_source source(5);
    prospect p = hoopforge::newprospect(source, installed_logos);
    p.logo = logo.toStdString();
    return p;
}

QString logo_path(std::string_view file)
{
    return QString::fromStdString(installed_logos.folder() + std::string(file));
}

// GIF's variable-width LZW of `indices`, codes of `code_size` bits and more.
QByteArray lzw(const QByteArray& indices, int code_size)
{
    const int clear = 1 << code_size, end = clear + 1;
    QByteArray out;
    quint32 bits = 0;
    int held = 0, width = code_size + 1, next = end + 1;
    const auto put = [&](int code) {
        bits |= static_cast<quint32>(code) << held;
        for (held += width; held >= 8; held -= 8, bits >>= 8)
            out.append(static_cast<char>(bits & 0xff));
    };
    std::map<std::pair<int, char>, int> table;
    put(clear);
    int prefix = static_cast<unsigned char>(indices[0]);
    for (qsizetype i = 1; i < indices.size(); ++i) {
        const char c = indices[i];
        if (const auto found = table.find({prefix, c}); found != table.end()) {
            prefix = found->second;
            continue;
        }
        put(prefix);
        if (next == 4096) {
            put(clear);
            table.clear();
            next = end + 1;
            width = code_size + 1;
        } else {
            table[{prefix, c}] = next++;
            if (next > (1 << width) && width < 12)
                ++width;
        }
        prefix = static_cast<unsigned char>(c);
    }
    put(prefix);
    put(end);
    if (held > 0)
        out.append(static_cast<char>(bits & 0xff));
    return out;
}

// A GIF of one frame at the screen's corner in four colours (black, red,
// green, blue); `indices` are the frame's pixels row by row.
QByteArray gif(QSize screen, QSize frame, const QByteArray& indices)
{
    QByteArray out("GIF89a");
    const auto word = [&](int v) { out.append(static_cast<char>(v & 0xff)).append(static_cast<char>(v >> 8)); };
    word(screen.width());
    word(screen.height());
    out.append(QByteArray::fromHex("810000"
                                   "000000ff000000ff000000ff"));
    out.append('\x2c');
    word(0);
    word(0);
    word(frame.width());
    word(frame.height());
    out.append('\0').append('\2');
    const QByteArray codes = lzw(indices, 2);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(static_cast<char>(block.size())).append(block);
    }
    out.append('\0').append('\x3b');
    return out;
}

} // namespace

class newgame_test : public QObject {
    Q_OBJECT

private:
    hoopforge::pcg_source source_ {42};
    std::unique_ptr<hoopforge::window::newgame> window_;

    QLineEdit* box(const char* name) { return window_->findChild<QLineEdit*>(name); }
    QList<QLineEdit*> boxes() { return window_->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly); }
    QStringList texts()
    {
        QStringList shown;
        for (const QLineEdit* b : boxes())
            shown << b->text();
        return shown;
    }
    QLabel* picture() { return window_->findChild<QLabel*>("Picture1"); }
    QPlainTextEdit* report() { return window_->findChild<QPlainTextEdit*>("report"); }
    QPushButton* command() { return window_->findChild<QPushButton*>("Command2"); }

private slots:
    void init()
    {
        source_ = hoopforge::pcg_source(42);
        window_ = std::make_unique<hoopforge::window::newgame>(source_, installed_logos);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    // Every control of the layout table stands in the window as the table
    // has it: name, kind, place and size, text, colours, the box a caption
    // names, and the Tab order. The page is held to the same table by its own.
    void every_control_is_placed_from_the_table()
    {
        QCOMPARE(window_->objectName(), text(layout::newgame.name));
        QCOMPARE(window_->windowTitle(), text(layout::newgame.title));
        QCOMPARE(window_->geometry(), client_area);
        QCOMPARE(window_->minimumSize(), window_->maximumSize()); // not resizable
        QCOMPARE(window_->palette().color(QPalette::Window), colour(layout::newgame.ground));
        QCOMPARE(window_->palette().color(QPalette::WindowText), colour(layout::newgame.caption_text));

        // Made in the table's order.
        QStringList made, listed;
        for (const QWidget* child : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            made << child->objectName();
        for (const layout::control& c : layout::controls)
            listed << text(c.name);
        QCOMPARE(made, listed);

        const QColor black = colour(layout::black);
        for (const layout::control& c : layout::controls) {
            const QString name = text(c.name);
            const QWidget* control = window_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
            const QRect at = pixel_rect(c.at);
            switch (c.kind) {
            case layout::kind::box: {
                const auto* box = qobject_cast<const QLineEdit*>(control);
                QVERIFY2(box && box->isReadOnly(), qPrintable(name));
                QCOMPARE(box->geometry(), at);
                QCOMPARE(box->accessibleName(), text(c.text));
                QCOMPARE(box->palette().color(QPalette::Base), colour(layout::newgame.box_ground));
                QCOMPARE(box->palette().color(QPalette::Text), black);
                QVERIFY2(!box->font().bold() && box->font().pointSizeF() == layout::newgame.caption_points,
                    qPrintable(name));
                break;
            }
            case layout::kind::report: {
                const auto* report = qobject_cast<const QPlainTextEdit*>(control);
                QVERIFY2(report && report->isReadOnly(), qPrintable(name));
                QCOMPARE(report->geometry(), at);
                QCOMPARE(report->accessibleName(), text(c.text));
                QCOMPARE(report->palette().color(QPalette::Base), colour(layout::newgame.report_ground));
                QCOMPARE(report->palette().color(QPalette::Text), black);
                QCOMPARE(report->focusPolicy(), Qt::ClickFocus);
                break;
            }
            case layout::kind::caption: {
                const auto* caption = qobject_cast<const QLabel*>(control);
                QVERIFY2(caption, qPrintable(name));
                QCOMPARE(caption->text(), text(c.text));
                QVERIFY2(caption->font().bold(), qPrintable(name));
                // Its left, top and height are the design's whatever the face;
                // it grows only where the face needs more room.
                QCOMPARE(caption->pos(), at.topLeft());
                QCOMPARE(caption->height(), at.height());
                if (design_face_installed())
                    QCOMPARE(caption->width(), at.width());
                else
                    QVERIFY2(caption->width() >= at.width(), qPrintable(name));
                QVERIFY2(caption->buddy(), qPrintable(name));
                QCOMPARE(caption->buddy()->objectName(), text(c.shows));
                break;
            }
            case layout::kind::picture: {
                const auto* picture = qobject_cast<const QLabel*>(control);
                QVERIFY2(picture && picture->autoFillBackground(), qPrintable(name));
                QCOMPARE(picture->geometry(), at);
                QCOMPARE(picture->accessibleName(), text(c.text));
                QCOMPARE(picture->palette().color(QPalette::Window), colour(layout::newgame.picture_ground));
                break;
            }
            case layout::kind::command: {
                const auto* command = qobject_cast<const QPushButton*>(control);
                QVERIFY2(command && command->isDefault(), qPrintable(name));
                QCOMPARE(command->geometry(), at);
                QCOMPARE(command->text(), text(c.text));
                break;
            }
            }
        }

        // Tab walks the table's Tab stops in their order, and round again.
        std::vector<const layout::control*> stops;
        for (const layout::control& c : layout::controls)
            if (c.tab >= 0)
                stops.push_back(&c);
        std::sort(stops.begin(), stops.end(), [](const auto* a, const auto* b) { return a->tab < b->tab; });
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->findChild<QWidget*>(text(stops.front()->name))->setFocus();
        for (std::size_t i = 1; i <= stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), text(stops[i % stops.size()]->name));
        }
    }

    void opens_empty_with_randomize_to_press()
    {
        for (const QLineEdit* b : boxes())
            QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
        QVERIFY(picture()->pixmap().isNull());
        QVERIFY(report()->toPlainText().isEmpty());
        QVERIFY2(picture()->accessibleDescription().startsWith("Blank: no prospect yet"),
            qPrintable(picture()->accessibleDescription()));
        QCOMPARE(window_->focusWidget(), command());
    }

    void placed_on_the_screen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("client");
        const QRect at = client_area;
        QTest::newRow("fits") << QRect(0, 0, 1280, 1024) << at.topLeft();
        QTest::newRow("just fits") << QRect(QPoint(0, 0), at.bottomRight()) << at.topLeft();
        QTest::newRow("1280 x 1024 at scale 2") << QRect(0, 0, 640, 512) << QPoint(at.left(), 512 - at.height());
        QTest::newRow("3 pixels too narrow")
            << QRect(0, 0, at.left() + at.width() - 3, 1024) << QPoint(at.left() - 3, at.top());
        QTest::newRow("panel at the left") << QRect(100, 0, 1180, 1024) << QPoint(100, at.top());
        QTest::newRow("panels above and below") << QRect(0, 30, 1024, 540) << QPoint(at.left(), 30 + 540 - at.height());
        QTest::newRow("smaller than the window") << QRect(10, 20, 400, 300) << QPoint(10, 20);
    }

    void placed_on_the_screen()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, client);
        QCOMPARE(hoopforge::window::newgame::placement(available), QRect(client, client_area.size()));
    }

    // Run also where the design's face is missing (newgame_test_dejavu_alone):
    // a caption may then be wider than designed, never cut, and never over
    // another control.
    void captions_are_whole_and_name_their_boxes()
    {
        const auto captions = window_->findChildren<QLabel*>(QRegularExpression("^Label"));
        QCOMPARE(captions.size(), qsizetype(layout::captions.size()));
        const auto children = window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QLabel* caption : captions) {
            const QString name = caption->objectName() + " " + caption->text();
            const int needed = caption->fontMetrics().horizontalAdvance(caption->text());
            QVERIFY2(needed <= caption->width(), qPrintable(name));
            QVERIFY2(window_->rect().contains(caption->geometry()), qPrintable(name));
            for (const QWidget* other : children)
                QVERIFY2(other == caption || !other->geometry().intersects(caption->geometry()),
                    qPrintable(name + " over " + other->objectName()));

            // A screen reader reads its box as labelled by it.
            const auto* named = qobject_cast<const QLineEdit*>(caption->buddy());
            QVERIFY2(named && named->y() == caption->y() && named->x() < caption->x(), qPrintable(name));
            QVERIFY2(named->accessibleName().startsWith(caption->text().section(" /", 0, 0)), qPrintable(name));
            const auto labels
                = QAccessible::queryAccessibleInterface(const_cast<QLineEdit*>(named))->relations(QAccessible::Label);
            QVERIFY2(labels.size() == 1 && labels.first().first->object() == caption, qPrintable(name));
        }
        if (design_face_installed()) {
            const QString family = QFontInfo(captions.first()->font()).family();
            QVERIFY2(std::any_of(layout::newgame.faces.begin(), layout::newgame.faces.end(),
                         [&](std::string_view face) { return text(face) == family; }),
                qPrintable(family));
        }
    }

    void randomize_shows_its_focus()
    {
        // The style shows focus once the keyboard has moved it; Space presses
        // the button from the start, so it shows from the start.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QVERIFY(command()->hasFocus());
        const QImage focused = command()->grab().toImage();
        box("nametxt")->setFocus();
        QVERIFY(!command()->hasFocus());
        QVERIFY(command()->grab().toImage() != focused);
        command()->setFocus();
        QCOMPARE(command()->grab().toImage(), focused);
    }

    void a_press_shows_the_seeded_prospect()
    {
        hoopforge::pcg_source same(42);
        const prospect p = hoopforge::newprospect(same, installed_logos);
        QTest::mouseClick(command(), Qt::LeftButton);

        // Every field but the logo file's path is shown, each in one box.
        QStringList unshown;
        for (const hoopforge::field& f : hoopforge::fields)
            unshown << QString::fromStdString(std::string(f.name));
        unshown.removeOne("logo");
        for (const QLineEdit* b : boxes()) {
            QCOMPARE(b->text(), expected_text(b->objectName(), p));
            for (const QString& name : fields_shown(b->objectName()))
                QVERIFY2(unshown.removeOne(name), qPrintable(name + " shown twice"));
        }
        QVERIFY2(unshown.isEmpty(), qPrintable(unshown.join(", ") + " in no box"));
        QVERIFY(!picture()->pixmap().isNull());
        QVERIFY(picture()->accessibleDescription().isEmpty());
        QVERIFY(report()->toPlainText().isEmpty());
    }

    void a_second_press_replaces_everything()
    {
        window_->display(sample(logo_path("duke.gif")));
        const QStringList before = texts();
        const qint64 first_logo = picture()->pixmap().cacheKey();

        hoopforge::pcg_source other(6);
        prospect next = hoopforge::newprospect(other, installed_logos);
        next.logo = logo_path("kansas.gif").toStdString();
        window_->display(next);
        QCOMPARE(box("nametxt")->text(), text(next.first) + " " + text(next.last));
        QCOMPARE(box("turnoverstxt")->text(), whole(next.turnovers));
        QVERIFY(!picture()->pixmap().isNull());
        QVERIFY(picture()->pixmap().cacheKey() != first_logo);
        QVERIFY(report()->toPlainText().isEmpty());

        // Pressing again draws afresh.
        command()->click();
        QVERIFY(texts() != before);
    }

    void name_has_exactly_one_space()
    {
        prospect p = sample({});
        p.first = "O.J.";
        p.last = "Van Horn";
        window_->display(p);
        QCOMPARE(box("nametxt")->text(), QString("O.J. Van Horn"));
    }

    void enter_presses_randomize()
    {
        QTest::keyClick(window_.get(), Qt::Key_Return);
        QVERIFY(!box("nametxt")->text().isEmpty());
        // Also from inside a box the user clicked into.
        const QString shown = box("nametxt")->text() + box("atttxt")->text() + box("weighttxt")->text();
        box("atttxt")->setFocus();
        QTest::keyClick(box("atttxt"), Qt::Key_Enter);
        QVERIFY(box("nametxt")->text() + box("atttxt")->text() + box("weighttxt")->text() != shown);
    }

    void whole_numbers_fit_their_boxes()
    {
        // Boxes that hold a whole number must show their figure uncut.
        QList<const QLineEdit*> whole_number_boxes;
        for (const QLineEdit* b : boxes()) {
            const hoopforge::field* f = hoopforge::find_field(fields_shown(b->objectName()).first().toStdString());
            QVERIFY(f);
            if (f->type == hoopforge::field::kind::whole)
                whole_number_boxes << b;
        }
        QCOMPARE(whole_number_boxes.size(), 20);
        hoopforge::pcg_source sweep(99);
        for (int i = 0; i < 5000; ++i) {
            prospect p = hoopforge::newprospect(sweep, installed_logos);
            p.logo.clear();
            window_->display(p);
            for (const QLineEdit* b : whole_number_boxes)
                QVERIFY2(b->toolTip().isEmpty(), qPrintable(b->objectName() + " cuts " + b->text()));
        }
    }

    void a_long_figure_shows_whole_in_its_tooltip()
    {
        prospect p = sample({});
        p.apg = "1.85185185185185";
        p.spg = "2";
        window_->display(p);
        QCOMPARE(box("apgtxt")->toolTip(), QString("1.85185185185185"));
        QVERIFY(box("spgtxt")->toolTip().isEmpty());
    }

    void every_logo_of_the_table_loads()
    {
        std::vector<std::string_view> files = {hoopforge::abroad.logo_file};
        for (const auto& slot : hoopforge::colleges)
            files.push_back(slot.logo_file);
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        QCOMPARE(files.size(), hoopforge::logo_file_count);
        for (std::string_view file : files) {
            QImageReader reader(logo_path(file), "gif");
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(logo_path(file) + ": " + reader.errorString()));
            QCOMPARE(image.size(), QSize(146, 146));
        }
    }

private:
    // One bad logo: a fixture that makes it at `path` in an empty folder (or
    // moves `path` elsewhere), and why the window refuses it.
    struct bad_logo {
        const char* tag;
        const char* why;
        void (*make)(const QTemporaryDir& dir, QString& path);
        bool root_reads_it = false; // the refusal is one root does not meet
    };

    static void write_logo(const QString& path, const QByteArray& content)
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(content), content.size());
    }
    static void link_logo(const char* target, const QString& path)
    {
        std::filesystem::create_symlink(target, QFile::encodeName(path).toStdString());
    }
    static QByteArray duke_gif()
    {
        QFile duke(logo_path("duke.gif"));
        return duke.open(QIODevice::ReadOnly) ? duke.readAll() : QByteArray();
    }
    static QByteArray small_gif() { return gif({8, 8}, {8, 8}, QByteArray(64, 1)); }

    static const std::vector<bad_logo>& bad_logos()
    {
        using dir = const QTemporaryDir&;
        static const std::vector<bad_logo> rows = {
            {"missing file", "no such file", [](dir, QString&) {}},
            {"missing folder", "no such file", [](dir d, QString& path) { path = d.filePath("nowhere/bad.gif"); }},
            {"link to nothing", "it is a link to a file that does not exist",
                [](dir, QString& path) { link_logo("nothing.gif", path); }},
            {"loop of links", "its links form a loop",
                [](dir d, QString& path) {
                    link_logo("other.gif", path);
                    link_logo("bad.gif", d.filePath("other.gif"));
                }},
            {"no read permission", "no permission to read it",
                [](dir, QString& path) {
                    write_logo(path, duke_gif());
                    QFile::setPermissions(path, QFileDevice::WriteOwner);
                },
                true},
            {"folder named gif", "it is a folder", [](dir d, QString&) { QVERIFY(QDir(d.path()).mkdir("bad.gif")); }},
            {"named pipe", "not a regular file but a named pipe",
                [](dir, QString& path) { QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
            {"device through a link", "not a regular file but a device",
                [](dir, QString& path) { link_logo("/dev/zero", path); }},
            {"file over 16 MiB", "too large: 16777217 bytes, more than 16 MiB",
                [](dir, QString& path) {
                    write_logo(path, duke_gif());
                    QVERIFY(QFile::resize(path, hoopforge::logo_file_limit + 1)); // the rest a hole: little written
                }},
            {"empty file", "the file is empty", [](dir, QString& path) { write_logo(path, {}); }},
            {"png named gif", "not a GIF picture",
                [](dir, QString& path) {
                    QImage image(8, 8, QImage::Format_RGB32);
                    image.fill(Qt::red);
                    QVERIFY(image.save(path, "PNG"));
                }},
            {"text named gif", "not a GIF picture",
                [](dir, QString& path) { write_logo(path, "this is not a picture\n"); }},
            {"cut in its colours", "the file is truncated",
                [](dir, QString& path) { write_logo(path, duke_gif().left(40)); }},
            {"cut mid-picture", "the file is truncated",
                [](dir, QString& path) {
                    write_logo(path, duke_gif().left(400)); // shown, it was the top of the logo and black below
                }},
            {"unknown block", "damaged: not a well-formed GIF picture",
                [](dir, QString& path) {
                    QByteArray content = small_gif();
                    content.insert(content.size() - 1, '\x99');
                    write_logo(path, content);
                }},
            {"screen of 60000 x 60000", "too large: a picture of 60000 x 60000 pixels, more than 4096 x 4096",
                [](dir, QString& path) {
                    write_logo(path, gif({60000, 60000}, {8, 8}, QByteArray(64, 1)));
                }},
            {"small screen, 65535 x 65535 frame", "too large: a picture of 65535 x 65535 pixels, more than 4096 x 4096",
                [](dir, QString& path) {
                    // The screen passes any screen-size check; the frame is what a decoder works through.
                    write_logo(path, gif({146, 146}, {65535, 65535}, QByteArray(146 * 146, 2)));
                }},
            {"frame beyond 4096 by its offset", "too large: a picture of 4097 x 8 pixels, more than 4096 x 4096",
                [](dir, QString& path) {
                    QByteArray content = small_gif();
                    content[13 + 12 + 1] = static_cast<char>(0xf9); // left 4089 + width 8
                    content[13 + 12 + 2] = static_cast<char>(0x0f);
                    write_logo(path, content);
                }},
        };
        return rows;
    }

private slots:
    void a_bad_logo_clears_the_picture_and_keeps_the_texts_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < bad_logos().size(); ++i)
            QTest::newRow(bad_logos()[i].tag) << static_cast<int>(i);
    }

    void a_bad_logo_clears_the_picture_and_keeps_the_texts()
    {
        QFETCH(int, row);
        const bad_logo& bad = bad_logos()[static_cast<std::size_t>(row)];
        const QString why = bad.why;
        if (bad.root_reads_it && geteuid() == 0)
            QSKIP("root reads any file whatever its permissions");
        QCOMPARE(duke_gif().size(), 1422); // the cut fixtures cut this logo
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath("bad.gif");
        bad.make(dir, path);
        if (QTest::currentTestFailed())
            return;

        window_->display(sample(logo_path("duke.gif")));
        QVERIFY(!picture()->pixmap().isNull());
        for (QLineEdit* b : boxes())
            b->clear();
        hoopforge::pcg_source other(6);
        prospect p = hoopforge::newprospect(other, installed_logos);
        p.logo = QFile::encodeName(path).toStdString();
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("Could not show .*bad.gif: " + QRegularExpression::escape(why) + "$"));
        window_->display(p);
        QVERIFY(picture()->pixmap().isNull());
        QVERIFY2(picture()->toolTip().contains(path), qPrintable(picture()->toolTip()));
        QVERIFY2(picture()->toolTip().endsWith(": " + why), qPrintable(picture()->toolTip()));
        QCOMPARE(QAccessible::queryAccessibleInterface(picture())->text(QAccessible::Description),
            "Blank: " + picture()->toolTip());
        for (const QLineEdit* b : boxes())
            QCOMPARE(b->text(), expected_text(b->objectName(), p));
        QVERIFY(window_->isVisible());
        // Refused before the decoder was asked for a single pixel.
        QCOMPARE(hoopforge::window::read_logo(p.logo).decoded_pixels, std::int64_t {0});
    }

    void a_large_logo_shows_whole()
    {
        // 1200 x 1200 in four quarters: black, red / green, blue.
        QByteArray quarters(1200 * 1200, 0);
        for (int i = 0; i < quarters.size(); ++i)
            quarters[i] = static_cast<char>(i % 1200 / 600 + 2 * (i / 1200 / 600));
        QTemporaryDir dir;
        const QString path = dir.filePath("large.gif");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(gif({1200, 1200}, {1200, 1200}, quarters));
        out.close();

        const std::string native = QFile::encodeName(path).toStdString();
        const hoopforge::window::logo_reading reading = hoopforge::window::read_logo(native);
        QVERIFY2(reading.why.isEmpty(), qPrintable(reading.why));
        QCOMPARE(reading.image.size(), QSize(1200, 1200));
        QCOMPARE(reading.decoded_pixels, std::int64_t {1200 * 1200});

        window_->display(sample(path));
        const QImage shown = picture()->pixmap().toImage();
        QCOMPARE(shown.size(), picture()->size() * picture()->devicePixelRatioF());
        const QPoint near(shown.width() / 4, shown.height() / 4), far(shown.width() * 3 / 4, shown.height() * 3 / 4);
        QCOMPARE(QColor(shown.pixel(near)), QColor(Qt::black));
        QCOMPARE(QColor(shown.pixel(far.x(), near.y())), QColor(Qt::red));
        QCOMPARE(QColor(shown.pixel(near.x(), far.y())), QColor(Qt::green));
        QCOMPARE(QColor(shown.pixel(far)), QColor(Qt::blue));
    }

    void a_logo_in_a_folder_named_in_no_encoding_shows()
    {
        // Bytes that are not UTF-8, as a folder made under another locale may hold.
        QTemporaryDir dir;
        const std::filesystem::path folder = QFile::encodeName(dir.path()).toStdString() + "/caf\xe9-\xff";
        std::error_code error;
        if (!std::filesystem::create_directory(folder, error))
            QSKIP("this file system refuses names that are not UTF-8");
        std::filesystem::copy_file(logo_path("duke.gif").toStdString(), folder / "duke.gif");
        window_->display(sample({}));
        prospect p = sample({});
        p.logo = (folder / "duke.gif").string();
        window_->display(p);
        QVERIFY2(!picture()->pixmap().isNull(), qPrintable(picture()->toolTip()));
        std::filesystem::remove_all(folder); // a name the temporary folder's own clean-up cannot spell
    }

    void queued_presses_leave_one_whole_prospect()
    {
        // A thousand clicks queued before the event loop sees any of them.
        const QPoint centre = command()->rect().center();
        for (int i = 0; i < 1000; ++i) {
            QCoreApplication::postEvent(command(),
                new QMouseEvent(QEvent::MouseButtonPress, centre, command()->mapToGlobal(centre), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(command(),
                new QMouseEvent(QEvent::MouseButtonRelease, centre, command()->mapToGlobal(centre), Qt::LeftButton,
                    Qt::NoButton, Qt::NoModifier));
        }
        QCoreApplication::processEvents();

        // Every press ran to its end: the boxes hold the thousandth prospect.
        hoopforge::pcg_source same(42);
        prospect last;
        for (int i = 0; i < 1000; ++i)
            last = hoopforge::newprospect(same, installed_logos);
        QCOMPARE(box("nametxt")->text(), text(last.first) + " " + text(last.last));
        QCOMPARE(box("collegetxt")->text(), text(last.college));

        // And the 30 texts agree with each other.
        const auto number = [&](const char* name) { return box(name)->text().toInt(); };
        const int games = number("gamestxt");
        QCOMPARE(number("pointstxt"), number("made2txt") + number("made3txt") + 2 * number("madetxt"));
        const auto per_game = [&](const char* total) { return static_cast<double>(number(total)) / games; };
        QCOMPARE(box("ppgtxt")->text(), text(hoopforge::text_single(per_game("pointstxt"))));
        QCOMPARE(box("rpgtxt")->text(), text(hoopforge::text_single(per_game("reboundstxt"))));
        QCOMPARE(box("apgtxt")->text(), text(hoopforge::text_double(per_game("assiststxt"))));
        QCOMPARE(box("spgtxt")->text(), text(hoopforge::text_double(per_game("stealstxt"))));
        QCOMPARE(box("bpgtxt")->text(), text(hoopforge::text_double(per_game("blockstxt"))));
        QCOMPARE(box("topgtxt")->text(), text(hoopforge::text_double(per_game("turnoverstxt"))));
        const QStringList name = box("nametxt")->text().split(' ');
        QVERIFY(
            std::find(std::begin(hoopforge::first_names), std::end(hoopforge::first_names), name.first().toStdString())
            != std::end(hoopforge::first_names));
        QVERIFY(!picture()->pixmap().isNull());
    }

    void an_empty_logo_leaves_the_picture_blank()
    {
        window_->display(sample(logo_path("duke.gif")));
        window_->display(sample({}));
        QVERIFY(picture()->pixmap().isNull());
        QCOMPARE(picture()->accessibleDescription(), QString("Blank: this prospect has no logo"));
    }
};

QTEST_MAIN(newgame_test)
#include "newgame_test.moc"
