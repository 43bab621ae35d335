// Work that loading, the tab changes and the menus call but that later parts of the study window
// build: the performance tables, the quote request and printing. Each only notes that it ran.
#include "study_window/ssWindow.h"

// The name passed on comes from __func__, which names the function it stands in. The call
// therefore belongs in each body; moved into a shared helper, it would report the helper's name.
void ssWindow::SSGdataToQtrPRT()
{
    notBuiltYet(__func__);
}

void ssWindow::SSGdataToYrPRT()
{
    notBuiltYet(__func__);
}

void ssWindow::PlotCanvasPRT1()
{
    notBuiltYet(__func__);
}

void ssWindow::PlotCanvasPRT2()
{
    notBuiltYet(__func__);
}

// Runs after every accepted quarterly cell, so it tells the user nothing: a message here would
// interrupt typing.
void ssWindow::FillQrtlyPRTtable()
{
    notBuiltYet(__func__);
}

void ssWindow::FillExtended()
{
    notBuiltYet(__func__);
}

// Gives the user no message, unlike the menu commands below, since loading calls it without a
// command having been chosen.
void ssWindow::RequestQuoteOnLoad()
{
    notBuiltYet(__func__);
}

// Menu commands of later parts, each with the result it gives once built.

bool ssWindow::_FilePageSetup_Action()
{
    // A menu command does both: it notes the call under its own name, then tells the user which
    // feature is not available. The text is the feature's name, not the command's.
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Page setup"));
    return false;
}

// The four print commands share one feature name, so the user reads the same message whichever is
// chosen.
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

bool ssWindow::_HelpEmailQuolmSoftware_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("E-mail to the maker"));
    return false;
}

bool ssWindow::_HelpMRVHelp_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Help"));
    return false;
}

bool ssWindow::_HelpStockQuote_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("The quote tool"));
    return false;
}

bool ssWindow::_ProjectionEPS_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Projections"));
    // The projection commands return true, where the other commands here return false. Keep the
    // difference, as the result goes back to whatever ran the command.
    return true;
}

bool ssWindow::_ProjectionQTR_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Projections"));
    return true;
}

bool ssWindow::_ProjectionTrend_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Projections"));
    return true;
}

// Expanding and contracting the chart go under the same feature name as the sales, pretax and cash
// flow scales.
bool ssWindow::_ViewContractChart_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Chart scaling"));
    return false;
}

bool ssWindow::_ViewExpandChart_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Chart scaling"));
    return false;
}

bool ssWindow::_ViewScaleCashFlowDown_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Chart scaling"));
    return false;
}

bool ssWindow::_ViewScaleCashFlowUp_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Chart scaling"));
    return false;
}

bool ssWindow::_ViewScalePretaxDown_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Chart scaling"));
    return false;
}

bool ssWindow::_ViewScalePretaxUp_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Chart scaling"));
    return false;
}

bool ssWindow::_ViewScaleSalesDown_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Chart scaling"));
    return false;
}

bool ssWindow::_ViewScaleSalesUp_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Chart scaling"));
    return false;
}

