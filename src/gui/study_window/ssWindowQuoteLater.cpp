// The Help menu's quote tool, until it is built: it says it is not available yet.
#include "study_window/ssWindow.h"

bool ssWindow::_HelpStockQuote_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("The quote tool"));
    return false;
}
