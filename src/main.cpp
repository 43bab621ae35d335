#include "app/Application.h"

#include <QFileInfo>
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
        for (const QString &argument : arguments) {
            if (QFileInfo(argument).isFile())
                app.Event_OpenDocument(QFileInfo(argument).absoluteFilePath());
        }
    });
    return app.exec();
}
