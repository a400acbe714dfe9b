// Hoopforge: the installed window's probe, a Qt input plugin
// A Qt input plugin that drives an unchanged, installed hoopforge as a user
// would: loaded with QT_PLUGIN_PATH=<folder> QT_QPA_GENERIC_PLUGINS=randomize_probe:N,
// it presses Randomize N times, then reports on standard error how many
// different logos the window showed and how many presses left Picture1 blank,
// and ends the program (status 0 when every press showed a logo).
#include <cstdio>

#include <QApplication>
#include <QCryptographicHash>
#include <QGenericPlugin>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTimer>

namespace {

void press_and_report(int presses)
{
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("newgame") && top->isVisible())
            window = top;
    auto* button = window != nullptr ? window->findChild<QPushButton*>("Command2") : nullptr;
    auto* picture = window != nullptr ? window->findChild<QLabel*>("Picture1") : nullptr;
    if (button == nullptr || picture == nullptr) {
        std::fprintf(stderr, "randomize probe: no newgame window with Command2 and Picture1\n");
        QCoreApplication::exit(3);
        return;
    }
    QSet<qint64> pixmaps;
    QSet<QByteArray> logos;
    int blank = 0;
    QString first_failure;
    for (int i = 0; i < presses; ++i) {
        button->click();
        const QPixmap shown = picture->pixmap();
        if (shown.isNull()) {
            if (blank++ == 0)
                first_failure = picture->toolTip();
            continue;
        }
        // Different logos are told apart by their pictures, each looked at once.
        if (!pixmaps.contains(shown.cacheKey())) {
            pixmaps.insert(shown.cacheKey());
            const QImage image = shown.toImage().convertToFormat(QImage::Format_ARGB32);
            logos.insert(QCryptographicHash::hash(
                QByteArrayView(image.constBits(), image.sizeInBytes()), QCryptographicHash::Sha1));
        }
    }
    std::fprintf(stderr, "randomize probe: %d presses, %lld different logos, %d blank\n", presses,
        static_cast<long long>(logos.size()), blank);
    if (blank > 0)
        std::fprintf(stderr, "randomize probe: first blank: %s\n", qUtf8Printable(first_failure));
    QCoreApplication::exit(blank == 0 ? 0 : 1);
}

} // namespace

class randomize_probe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "randomize_probe.json")

public:
    QObject* create(const QString& key, const QString& presses_text) override
    {
        if (key.compare(QLatin1String("randomize_probe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        // The text after the plugin's name in QT_QPA_GENERIC_PLUGINS: how many presses.
        const int presses = presses_text.isEmpty() ? 1 : presses_text.toInt();
        auto* probe = new QObject;
        // The window is made and shown once the program's event loop runs.
        QTimer::singleShot(0, probe, [presses] { press_and_report(presses); });
        return probe;
    }
};

#include "randomize_probe.moc"
