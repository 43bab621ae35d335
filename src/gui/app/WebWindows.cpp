/*
 * Keeps an unowned pointer to the installed opener, which must outlive its use.
 */
#include "app/WebWindows.h"

namespace {
WebWindowOpener *current = nullptr;
}

void setWebWindowOpener(WebWindowOpener *opener)
{
    current = opener;
}

WebWindowOpener *webWindowOpener()
{
    return current;
}
