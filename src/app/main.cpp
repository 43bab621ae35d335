#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/WebEngineModule.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    // The command line is answered before the window system is reached, so that help, the version
    // and an unknown option need no display.
    const commandline::Request asked = commandline::read(commandline::arguments(argc, argv));
    switch (asked.kind) {
    case commandline::Request::Kind::Help:
        std::fputs(asked.text.toLocal8Bit().constData(), stdout);
        return 0;
    case commandline::Request::Kind::Version: {
        const QString text = Application::LongVersion() + QStringLiteral(" version ") + Application::ShortVersion() +
                             u'\n' + Application::Copyright() + u'\n';
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    case commandline::Request::Kind::Wrong:
        std::fputs(asked.text.toLocal8Bit().constData(), stderr);
        return 2;
    case commandline::Request::Kind::Open:
        break;
    }
    Application app(argc, argv);
    WebEngineModule webWindows;
    setWebWindowOpener(&webWindows);
    return app.run(asked.files);
}
