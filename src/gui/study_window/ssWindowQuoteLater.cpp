// The quote request, until it is built: loading a study asks for a quote. Replaced whole when
// quotes land.
#include "study_window/ssWindow.h"

void ssWindow::RequestQuoteOnLoad()
{
    notBuiltYet(__func__);
}
