// Work that loading, the tab changes and the menus call but that later parts of the study window
// build: the quote request and printing. Each only notes that it ran.
#include "study_window/ssWindow.h"

void ssWindow::RequestQuoteOnLoad()
{
    notBuiltYet(__func__);
}

// Menu commands of later parts, each with the result it gives once built.

bool ssWindow::_EditCopy_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_FilePageSetup_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_FilePrintBack_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_FilePrintBoth_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_FilePrintFront_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_FilePrintPage_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_HelpEmailQuolmSoftware_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_HelpMRVHelp_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_HelpStockQuote_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_ProjectionEPS_Action()
{
    notBuiltYet(__func__);
    return true;
}

bool ssWindow::_ProjectionQTR_Action()
{
    notBuiltYet(__func__);
    return true;
}

bool ssWindow::_ProjectionTrend_Action()
{
    notBuiltYet(__func__);
    return true;
}

bool ssWindow::_ViewContractChart_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_ViewExpandChart_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_ViewScaleCashFlowDown_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_ViewScaleCashFlowUp_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_ViewScalePretaxDown_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_ViewScalePretaxUp_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_ViewScaleSalesDown_Action()
{
    notBuiltYet(__func__);
    return false;
}

bool ssWindow::_ViewScaleSalesUp_Action()
{
    notBuiltYet(__func__);
    return false;
}

