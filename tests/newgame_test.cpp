#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFontInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "college_table.h"
#include "fields.h"
#include "name_tables.h"
#include "newgame.h"
#include "numeric.h"
#include "random_source.h"
#include "record.h"
#include "schools_folder.h"

using hoopforge::prospect;

namespace {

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

const hoopforge::field* field_called(const QString& name)
{
    const auto found = std::find_if(std::begin(hoopforge::fields), std::end(hoopforge::fields),
        [&](const hoopforge::field& f) { return f.name == name.toStdString(); });
    return found == std::end(hoopforge::fields) ? nullptr : found;
}

// What a box must show for `p`: its fields' texts, a space between.
QString expected_text(const QString& box, const prospect& p)
{
    QStringList texts;
    for (const QString& name : fields_shown(box)) {
        const hoopforge::field* f = field_called(name);
        if (!f)
            return "(no field " + name + ")";
        texts << (f->number ? QString::number(p.*f->number) : QString::fromStdString(p.*f->string));
    }
    return texts.join(' ');
}

QString whole(std::int16_t n)
{
    return QString::number(n);
}

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

prospect sample(const QString& logo)
{
    hoopforge::pcg_source source(5);
    prospect p = hoopforge::newprospect(source);
    p.logo = logo.toStdString();
    return p;
}

QString logo_path(std::string_view file)
{
    return QString::fromStdString(hoopforge::schools_folder() + std::string(file));
}

} // namespace

class newgame_test : public QObject {
    Q_OBJECT

private:
    hoopforge::pcg_source source_ {42};
    std::unique_ptr<newgame> window_;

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
        window_ = std::make_unique<newgame>(source_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    void opens_empty_with_its_measures()
    {
        QCOMPARE(window_->windowTitle(), QString("Hoopforge"));
        QCOMPARE(window_->size(), QSize(535, 511));
        QCOMPARE(window_->minimumSize(), window_->maximumSize()); // not resizable
        QCOMPARE(boxes().size(), 30);
        for (const QLineEdit* b : boxes()) {
            QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
            QVERIFY2(b->isReadOnly(), qPrintable(b->objectName()));
        }
        QVERIFY(picture()->pixmap().isNull());
        QVERIFY(report()->toPlainText().isEmpty());
        QVERIFY(report()->isReadOnly());
        QCOMPARE(box("nametxt")->geometry(), QRect(96, 24, 153, 19));
        QCOMPARE(box("ppgtxt")->geometry(), QRect(344, 24, 27, 19));
        QCOMPARE(report()->geometry(), QRect(8, 336, 521, 113));
        QCOMPARE(picture()->geometry(), QRect(8, 8, 73, 73));
        QCOMPARE(command()->geometry(), QRect(240, 456, 89, 49));
        QCOMPARE(command()->text(), QString("Randomize"));
        QCOMPARE(window_->findChild<QLabel*>("Label10(1)")->geometry(), QRect(112, 240, 177, 17));
        QVERIFY(command()->isDefault());
        QVERIFY(QImageReader::allocationLimit() > 0 && QImageReader::allocationLimit() <= 8);
        QCOMPARE(window_->focusWidget(), command());
    }

    void captions_fit_and_name_their_boxes()
    {
        const auto captions = window_->findChildren<QLabel*>(QRegularExpression("^Label"));
        QCOMPARE(captions.size(), 25);
        for (const QLabel* caption : captions) {
            QVERIFY(caption->font().bold());
            const int needed = caption->fontMetrics().horizontalAdvance(caption->text());
            QVERIFY2(needed <= caption->width(), qPrintable(caption->objectName() + ": " + caption->text()));
        }
        const QString family = QFontInfo(captions.first()->font()).family();
        QVERIFY2(QStringList({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial"})
                     .contains(family),
            qPrintable(family));
        QCOMPARE(box("ppgtxt")->accessibleName(), QString("Points Per Game"));
        QCOMPARE(box("turnoverstxt")->accessibleName(), QString("Turnovers"));
        for (const QLineEdit* b : boxes())
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
    }

    void a_press_shows_the_seeded_prospect()
    {
        hoopforge::pcg_source same(42);
        const prospect p = hoopforge::newprospect(same);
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
        QVERIFY(report()->toPlainText().isEmpty());
    }

    void a_second_press_replaces_everything()
    {
        window_->display(sample(logo_path("duke.gif")));
        const QStringList before = texts();
        const qint64 first_logo = picture()->pixmap().cacheKey();

        hoopforge::pcg_source other(6);
        prospect next = hoopforge::newprospect(other);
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
            const hoopforge::field* f = field_called(fields_shown(b->objectName()).first());
            QVERIFY(f);
            if (f->type == hoopforge::field::kind::whole)
                whole_number_boxes << b;
        }
        QCOMPARE(whole_number_boxes.size(), 20);
        hoopforge::pcg_source sweep(99);
        for (int i = 0; i < 5000; ++i) {
            prospect p = hoopforge::newprospect(sweep);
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
        std::vector<std::string_view> files = {hoopforge::abroad.logofile};
        for (const auto& slot : hoopforge::colleges)
            files.push_back(slot.logofile);
        std::sort(files.begin(), files.end());
        files.erase(std::unique(files.begin(), files.end()), files.end());
        QCOMPARE(files.size(), std::size_t {89});
        for (std::string_view file : files) {
            QImageReader reader(logo_path(file), "gif");
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(logo_path(file) + ": " + reader.errorString()));
            QCOMPARE(image.size(), QSize(146, 146));
        }
    }

    void a_bad_logo_clears_the_picture_and_keeps_the_texts_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("missing folder") << "missing-folder";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("truncated gif") << "truncated";
        QTest::newRow("png named gif") << "png";
        QTest::newRow("text named gif") << "text";
        QTest::newRow("folder named gif") << "folder";
        QTest::newRow("no read permission") << "unreadable";
        QTest::newRow("gif claiming 60000 x 60000") << "huge";
    }

    void a_bad_logo_clears_the_picture_and_keeps_the_texts()
    {
        QFETCH(QString, fixture);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath("bad.gif");
        QByteArray content;
        bool file = true;
        const QByteArray good = [] {
            QFile duke(logo_path("duke.gif"));
            return duke.open(QIODevice::ReadOnly) ? duke.readAll() : QByteArray();
        }();
        QVERIFY(!good.isEmpty());
        if (fixture == "missing") {
            file = false;
        } else if (fixture == "missing-folder") {
            path = dir.filePath("nowhere/bad.gif");
            file = false;
        } else if (fixture == "truncated") {
            content = good.left(40);
        } else if (fixture == "png") {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path, "PNG"));
            file = false;
        } else if (fixture == "text") {
            content = "this is not a picture\n";
        } else if (fixture == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("bad.gif"));
            file = false;
        } else if (fixture == "unreadable") {
            if (geteuid() == 0)
                QSKIP("root reads any file whatever its permissions");
            content = good;
        } else if (fixture == "huge") {
            // Logical screen and one image of 60000 x 60000, then a few bytes of data.
            content = QByteArray("GIF89a") + QByteArray::fromHex("60ea60ea000000")
                + QByteArray::fromHex("2c0000000060ea60ea00") + QByteArray::fromHex("020144003b");
        }
        if (file) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        if (fixture == "unreadable")
            QFile::setPermissions(path, QFileDevice::WriteOwner);

        window_->display(sample(logo_path("duke.gif")));
        QVERIFY(!picture()->pixmap().isNull());
        const prospect p = sample(path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not show .*bad.gif"));
        window_->display(p);
        QVERIFY(picture()->pixmap().isNull());
        QVERIFY2(picture()->toolTip().contains(path), qPrintable(picture()->toolTip()));
        QCOMPARE(box("nametxt")->text(), text(p.first) + " " + text(p.last));
        QCOMPARE(box("topgtxt")->text(), text(p.topg));
        QVERIFY(window_->isVisible());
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
            last = hoopforge::newprospect(same);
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
            std::find(std::begin(hoopforge::firstnames), std::end(hoopforge::firstnames), name.first().toStdString())
            != std::end(hoopforge::firstnames));
        QVERIFY(!picture()->pixmap().isNull());
    }

    void an_empty_logo_leaves_the_picture_blank()
    {
        window_->display(sample(logo_path("duke.gif")));
        window_->display(sample({}));
        QVERIFY(picture()->pixmap().isNull());
    }
};

QTEST_MAIN(newgame_test)
#include "newgame_test.moc"
