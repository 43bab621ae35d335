#include "app/WebWindows.h"

#include "dialogs/Prompts.h"

namespace {
WebWindowOpener *current = nullptr;
}

void setWebWindowOpener(WebWindowOpener *opener)
{
    current = opener;
}

void openWebWindow(QWidget *parent, const WebWindowRequest &request)
{
    if (current)
        current->open(request);
    else
        prompts().message(parent, QStringLiteral("This build of the program has no web window."));
}
