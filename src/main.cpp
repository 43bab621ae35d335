#include "app/Application.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QTimer::singleShot(0, &app, &Application::Event_Open);
    return app.exec();
}
