#include "app/CommandLine.h"

#include <QCommandLineParser>

namespace commandline {

namespace {

// The options the window system takes out of the arguments itself: Qt's, and those its X11
// platform takes. Each is known here so that it is not refused before the window system has it.
struct ToolkitOption {
    const char *name;
    bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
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
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"testability", false},
    {"qdevel", false},
    {"qdebug", false},
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"nograb", false},
    {"dograb", false},
};

} // namespace

QStringList arguments(int argc, const char *const *argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

Request read(const QStringList &arguments)
{
    QCommandLineParser parser;
    // "-style" is one option, as the window system's own are written, not six letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Merivane 4: study companies with the Stock Selection Guide "
                                                    "worksheet.\nThe library window opens, and each study file "
                                                    "named opens in a window of its own."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and quit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and quit."));
    parser.addOption(help);
    parser.addOption(version);
    for (const ToolkitOption &toolkit : kToolkitOptions) {
        QCommandLineOption option(QString::fromLatin1(toolkit.name));
        if (toolkit.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Study files (.ssg) to open."),
                                 QStringLiteral("[files...]"));
    const bool understood = parser.parse(arguments);

    Request request;
    if (parser.isSet(help)) {
        request.kind = Request::Kind::Help;
        // The parser's own first line names the executable only once an application object exists.
        QString text = parser.helpText();
        text.remove(0, text.indexOf(u'\n') + 1);
        request.text = QStringLiteral("Usage: merivane [options] [files...]\n") + text +
                       QStringLiteral("\nThe window system's options (-style, -platform and the others Qt "
                                      "takes) are taken as well.\n");
    } else if (parser.isSet(version)) {
        request.kind = Request::Kind::Version;
    } else if (!understood) {
        request.kind = Request::Kind::Wrong;
        request.text = QStringLiteral("merivane: %1\nTry \"merivane --help\".\n").arg(parser.errorText());
    } else {
        request.files = parser.positionalArguments();
    }
    return request;
}

} // namespace commandline
