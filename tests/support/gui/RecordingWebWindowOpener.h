#pragma once

#include "app/WebWindows.h"

#include <QList>

// Records the web windows the program asks for instead of making them; installed for the life of
// the object.
class RecordingWebWindowOpener : public WebWindowOpener {
public:
    RecordingWebWindowOpener() { setWebWindowOpener(this); }
    ~RecordingWebWindowOpener() override { setWebWindowOpener(nullptr); }

    QList<WebWindowRequest> opened;

    void open(const WebWindowRequest &request) override { opened.append(request); }
};
