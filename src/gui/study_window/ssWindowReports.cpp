#include "study_window/ssWindow.h"

#include "study_window/ssWindowWiring.h"

using wiring::on;

// The Reports page: each event goes to the handler named after its control and the event.
void ssWindow::connectReportsPage()
{
    connect(bbPrintReports, &QAbstractButton::clicked, this, &ssWindow::bbPrintReports_Action);
    on(Canvas1).mouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    connect(BevelButton2, &QAbstractButton::clicked, this, &ssWindow::BevelButton2_Action);
    on(Canvas2).mouseDown = [this](int x, int y) { return Canvas2_MouseDown(x, y); };
    connect(BevelButton3, &QAbstractButton::clicked, this, &ssWindow::BevelButton3_Action);
    on(Canvas3).mouseDown = [this](int x, int y) { return Canvas3_MouseDown(x, y); };
    on(Canvas4).mouseDown = [this](int x, int y) { return Canvas4_MouseDown(x, y); };
    connect(BevelButton4, &QAbstractButton::clicked, this, &ssWindow::BevelButton4_Action);
    on(Canvas5).mouseDown = [this](int x, int y) { return Canvas5_MouseDown(x, y); };
    connect(BevelButton5, &QAbstractButton::clicked, this, &ssWindow::BevelButton5_Action);
    on(Canvas6).mouseDown = [this](int x, int y) { return Canvas6_MouseDown(x, y); };
}
