// The Help menu's help command, until it is built: each says it is not available
// yet. Replaced whole when help lands.
#include "study_window/ssWindow.h"

bool ssWindow::_HelpMRVHelp_Action()
{
    notBuiltYet(__func__);
    notAvailableYet(QStringLiteral("Help"));
    return false;
}
