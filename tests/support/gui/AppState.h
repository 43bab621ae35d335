#pragma once

#include "ScriptedPrompts.h"
#include "TempHome.h"

#include <QObject>
#include <functional>

// A fresh home, scripted prompts, the tiny test lists and an application object as at launch;
// restored when the test ends.
class FreshApp {
public:
    FreshApp();
    ~FreshApp();

    TempHome home;
    ScriptedPrompts prompts;
    // Holds the answers of whenShown; one still waiting when the test ends fails it.
    QObject answers;
};

// Answers the next modal dialog once it shows; needs a FreshApp.
void whenShown(std::function<void()> answer);

void resetApplicationState();
