#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/WebEngineModule.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    // Help and the version answer before the window system is reached, so they need no display.
    const commandline::Request asked = commandline::read(commandline::arguments(argc, argv));
    if (asked.kind == commandline::Request::Kind::Help) {
        std::fputs(asked.text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (asked.kind == commandline::Request::Kind::Version) {
        const QString text = Application::LongVersion() + QStringLiteral(" version ") + Application::ShortVersion() +
                             u'\n' + Application::Copyright() + u'\n';
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    Application app(argc, argv);
    WebEngineModule webWindows;
    setWebWindowOpener(&webWindows);
    // The window system has taken its own options from the arguments by now.
    return app.run(commandline::read(app.arguments()));
}
