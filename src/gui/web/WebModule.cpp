#include "web/WebWindow.h"

// What the program asks of this library when it loads it as a module.
extern "C" Q_DECL_EXPORT WebWindowOpener *merivaneWebWindows()
{
    static WebWindows windows;
    return &windows;
}
