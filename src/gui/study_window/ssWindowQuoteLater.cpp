// Work that loading, the tab changes and the menus call, for features not built yet: the quote
// request. Each only notes that it ran.
#include "study_window/ssWindow.h"

void ssWindow::RequestQuoteOnLoad()
{
    notBuiltYet(__func__);
}

// Menu commands of features not built yet, each with the result it gives once built.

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
