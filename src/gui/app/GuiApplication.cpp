/*
 * Keeps the current application object for guiApp(), from its constructor to its destructor.
 */
#include "app/GuiApplication.h"

namespace {
GuiApplication *current = nullptr;
} // namespace

GuiApplication::GuiApplication()
{
    current = this;
}

GuiApplication::~GuiApplication()
{
    current = nullptr;
}

GuiApplication *guiApp()
{
    return current;
}
