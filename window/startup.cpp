#include "window/startup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>

#include "platform/open_files.h"
#include "platform/standard_streams.h"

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

// The toolkit's own options, as Qt 6 takes them with one dash or two; the
// last group is the X Window System's.
struct toolkit_option {
    std::string_view name;
    bool takes_value;
};
constexpr toolkit_option toolkit_options[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowtitle", true},
    {"qwindowicon", true},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"reverse", false},
    {"widgetcount", false},
    {"testability", false},
    {"nograb", false},
    {"dograb", false},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
};
// Options the toolkit also takes as -NAME=VALUE.
constexpr std::string_view toolkit_joined_options[] = {"style=", "stylesheet=", "qmljsdebugger="};

const toolkit_option* toolkit_option_named(std::string_view name)
{
    for (const toolkit_option& option : toolkit_options)
        if (option.name == name)
            return &option;
    return nullptr;
}

// False when the text could not be written, such as into a closed pipe.
bool print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream)
        == static_cast<std::size_t>(bytes.size());
    return std::fflush(stream) == 0 && written;
}

int usage_error(const QString& problem)
{
    QString said = problem.simplified();
    if (said.endsWith('.'))
        said.chop(1);
    print(stderr, QStringLiteral("hoopforge: %1 (see --help)\n").arg(said));
    return 2;
}

// Our arguments: the command line less the toolkit's options and their
// values. Sets `problem` when one of the toolkit's lacks its value.
QStringList without_toolkit_options(int argc, char* argv[], QString& problem)
{
    QStringList ours;
    bool options_ended = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i == 0 || options_ended || arg.size() < 2 || arg[0] != '-' || arg == "--") {
            options_ended = options_ended || arg == "--";
            ours << QString::fromLocal8Bit(argv[i]);
            continue;
        }
        const std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        bool joined = false;
        for (std::string_view prefix : toolkit_joined_options)
            joined = joined || name.substr(0, prefix.size()) == prefix;
        if (joined)
            continue;
        const toolkit_option* option = toolkit_option_named(name);
        if (option == nullptr) {
            ours << QString::fromLocal8Bit(argv[i]);
            continue;
        }
        if (option->takes_value && ++i == argc && problem.isEmpty())
            problem = QStringLiteral("Missing value after '%1'").arg(QString::fromLocal8Bit(arg.data()));
    }
    return ours;
}

// While the toolkit starts, whatever it says is held back: its messages
// here, and what its libraries write to standard error themselves (such as
// libwayland) in a file. A failure to open the display becomes one line of
// ours; on success everything is passed on.
struct held_message {
    QtMsgType type;
    std::string category;
    QString text;
};
QtMessageHandler earlier_handler = nullptr;
std::vector<held_message> held;

void startup_handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The platform plugin's first warning says why ("could not connect to
        // display :9"); the fatal message itself only lists plugins.
        QString why = text.section('\n', 0, 0);
        for (const held_message& message : held)
            if (message.type != QtDebugMsg && message.type != QtInfoMsg) {
                why = message.text;
                break;
            }
        hoopforge::platform::release_standard_error(false);
        print(stderr, QStringLiteral("hoopforge: cannot open a display: %1\n").arg(why.simplified()));
        std::_Exit(1); // the toolkit is half-built: nothing may run after this
    }
    held.push_back({type, context.category != nullptr ? context.category : "", text});
}

} // namespace

std::optional<int> read_command_line(int argc, char* argv[])
{
    QString problem;
    const QStringList ours = without_toolkit_options(argc, argv, problem);
    window_options options;
    if (!options.parser.parse(ours))
        return usage_error(options.parser.errorText());
    if (!problem.isEmpty())
        return usage_error(problem);
    QString answer;
    if (options.parser.isSet(options.help))
        answer = QStringLiteral("Usage: hoopforge [options]\n\n") + options.parser.helpText().section('\n', 1);
    else if (options.parser.isSet(options.version))
        answer = QStringLiteral("hoopforge %1\n").arg(HOOPFORGE_VERSION);
    else if (!options.parser.positionalArguments().isEmpty())
        return usage_error(
            QStringLiteral("takes no arguments, not '%1'").arg(options.parser.positionalArguments().first()));
    else
        return std::nullopt;
    if (print(stdout, answer))
        return 0;
    print(stderr, QStringLiteral("hoopforge: cannot write the answer to standard output\n"));
    return 1;
}

std::optional<int> ensure_open_files()
{
    // Under X the toolkit holds about ten files at start (its connection,
    // wakeup pipes, each plugin while it loads), more on a desktop (the
    // session bus, accessibility, input methods, the graphics device), and
    // GLib aborts when it cannot make a wakeup pipe.
    constexpr std::uint64_t needed = 32;
    const std::optional<std::uint64_t> hard_limit = hoopforge::platform::allow_open_files(needed);
    if (!hard_limit)
        return std::nullopt;
    print(stderr,
        QStringLiteral("hoopforge: cannot start with %1 open files at most (ulimit -n); the window needs %2\n")
            .arg(*hard_limit)
            .arg(needed));
    return 1;
}

std::unique_ptr<QApplication> open_display(int& argc, char* argv[])
{
    earlier_handler = qInstallMessageHandler(startup_handler);
    hoopforge::platform::hold_standard_error();
    auto app = std::make_unique<QApplication>(argc, argv);
    hoopforge::platform::release_standard_error(true);
    qInstallMessageHandler(earlier_handler);
    for (const held_message& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        earlier_handler(message.type, context, message.text);
    }
    held.clear();
    return app;
}

void name_program()
{
    QApplication::setApplicationName("Hoopforge");
    QApplication::setApplicationVersion(HOOPFORGE_VERSION);
    QApplication::setDesktopFileName(HOOPFORGE_APP_ID);
    // Read as the PNG it is: left to guess its format, the reader loads and
    // asks every image plugin first.
    QImageReader icon(":/hoopforge-64.png", "png");
    icon.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
}

std::unique_ptr<QApplication> start_program(int& argc, char* argv[], int& status)
{
    if (const auto ended = read_command_line(argc, argv)) {
        status = *ended;
        return nullptr;
    }
    if (const auto ended = ensure_open_files()) {
        status = *ended;
        return nullptr;
    }
    auto app = open_display(argc, argv);
    name_program();
    return app;
}
