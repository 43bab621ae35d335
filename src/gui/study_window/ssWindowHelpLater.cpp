// The Help menu's help and e-mail commands, until they are built: each says it is not available
// yet. Replaced whole when help lands.
#include "study_window/ssWindow.h"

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
