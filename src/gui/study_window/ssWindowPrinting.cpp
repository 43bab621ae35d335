// The print commands of the study window and its Reports page, until printing is built.
#include "study_window/ssWindow.h"

bool ssWindow::_FilePageSetup_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Page setup"));
    return false;
}

bool ssWindow::_FilePrintBack_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
    return false;
}

bool ssWindow::_FilePrintBoth_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
    return false;
}

bool ssWindow::_FilePrintFront_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
    return false;
}

bool ssWindow::_FilePrintPage_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
    return false;
}

void ssWindow::bbPrintReports_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas1_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::BevelButton2_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas2_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::BevelButton3_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas3_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::Canvas4_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::BevelButton4_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas5_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}

void ssWindow::BevelButton5_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Printing"));
}

bool ssWindow::Canvas6_MouseDown(int, int)
{
    notBuiltYet(__func__);
    return false;
}
