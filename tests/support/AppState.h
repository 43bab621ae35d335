#pragma once

#include "ScriptedPrompts.h"
#include "TempHome.h"

// A fresh home, scripted prompts, the tiny test lists and an application object as at launch;
// restored when the test ends.
class FreshApp {
public:
    FreshApp();
    ~FreshApp();

    TempHome home;
    ScriptedPrompts prompts;
};

void resetApplicationState();
