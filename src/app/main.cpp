#include "app/Application.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    // Files named on the command line are the file manager's requests to open documents; they
    // wait for start-up.
    const QStringList arguments = app.arguments().mid(1);
    QTimer::singleShot(0, &app, [&app, arguments] {
        app.Event_Open();
        if (app.quitRequested())
            return;
        app.openCommandLineFiles(arguments);
    });
    return app.exec();
}
