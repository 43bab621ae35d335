#pragma once

#include "app/WebWindows.h"

// The program's web windows, from the browser engine's module, loaded when the first one opens:
// the engine, its certificate store and its graphics stack are large, and most sessions never
// open a web window.
class WebEngineModule : public WebWindowOpener {
public:
    void open(const WebWindowRequest &request) override;

private:
    WebWindowOpener *m_windows = nullptr;
};
