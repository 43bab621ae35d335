// The baseline of the start-up benchmark: a minimal Qt program showing one main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(900, 560);
    window.show();
    return app.exec();
}
