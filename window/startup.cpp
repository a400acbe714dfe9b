#include "startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

namespace {

struct window_options {
    QCommandLineParser parser;
    QCommandLineOption help {{"h", "help"}, "Show this help and exit."};
    QCommandLineOption version {{"v", "version"}, "Show the version and exit."};

    window_options()
    {
        parser.setApplicationDescription("Invents college basketball prospects: press Randomize for a new one.\n"
                                         "Standard Qt options such as -platform NAME are taken as well.");
        parser.addOption(help);
        parser.addOption(version);
    }
};

// False when the text could not be written, such as into a closed pipe.
bool print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream)
        == static_cast<std::size_t>(bytes.size());
    return std::fflush(stream) == 0 && written;
}

QString usage()
{
    return QStringLiteral("Usage: hoopforge [options]\n\n");
}

// While the toolkit starts, its platform messages are held back: a failure to
// open the display becomes one line of ours, and on success they are passed on.
struct held_message {
    QtMsgType type;
    std::string category;
    QString text;
};
QtMessageHandler earlier_handler = nullptr;
std::vector<held_message> held;

void startup_handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::string category = context.category != nullptr ? context.category : "";
    if (type == QtFatalMsg) {
        // The platform plugin's first warning says why ("could not connect to
        // display :9"); the fatal message itself only lists plugins.
        QString why = text.section('\n', 0, 0);
        for (const held_message& message : held)
            if (message.type != QtDebugMsg && message.type != QtInfoMsg) {
                why = message.text;
                break;
            }
        print(stderr, QStringLiteral("hoopforge: cannot open a display: %1\n").arg(why.simplified()));
        std::_Exit(1); // the toolkit is half-built: nothing may run after this
    }
    if (category.rfind("qt.qpa", 0) == 0) {
        held.push_back({type, category, text});
        return;
    }
    earlier_handler(type, context, text);
}

} // namespace

std::optional<int> answer_help_or_version(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    window_options options;
    // The toolkit's own options are not known yet, so errors wait for refuse_other_arguments.
    options.parser.parse(arguments);
    QString answer;
    if (options.parser.isSet(options.help))
        answer = usage() + options.parser.helpText().section('\n', 1);
    else if (options.parser.isSet(options.version))
        answer = QStringLiteral("hoopforge %1\n").arg(HOOPFORGE_VERSION);
    else
        return std::nullopt;
    if (print(stdout, answer))
        return 0;
    print(stderr, QStringLiteral("hoopforge: cannot write the answer to standard output\n"));
    return 1;
}

std::optional<int> refuse_other_arguments()
{
    window_options options;
    QString problem;
    if (!options.parser.parse(QCoreApplication::arguments()))
        problem = options.parser.errorText();
    else if (!options.parser.positionalArguments().isEmpty())
        problem = QStringLiteral("takes no arguments, not '%1'").arg(options.parser.positionalArguments().first());
    if (problem.isEmpty())
        return std::nullopt;
    print(stderr, QStringLiteral("hoopforge: %1 (see --help)\n").arg(problem.simplified()));
    return 2;
}

std::unique_ptr<QApplication> open_display(int& argc, char* argv[])
{
    earlier_handler = qInstallMessageHandler(startup_handler);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(earlier_handler);
    for (const held_message& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        earlier_handler(message.type, context, message.text);
    }
    held.clear();
    return app;
}
