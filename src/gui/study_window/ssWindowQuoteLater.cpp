// The quote request, until it is built: loading a study asks for a quote, and the Help menu's
// quote tool says it is not available yet. Replaced whole when quotes land.
#include "study_window/ssWindow.h"

void ssWindow::RequestQuoteOnLoad()
{
    notBuiltYet(__func__);
}

bool ssWindow::_HelpStockQuote_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("The quote tool"));
    return false;
}
