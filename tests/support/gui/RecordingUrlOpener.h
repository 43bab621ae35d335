#pragma once

#include "app/UrlOpener.h"

#include <QList>

// Records the addresses the program asks to open instead of starting a browser; installed for the
// life of the object.
class RecordingUrlOpener : public UrlOpener {
public:
    RecordingUrlOpener() { setUrlOpener(this); }
    ~RecordingUrlOpener() override { setUrlOpener(nullptr); }

    QList<QUrl> opened;

    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
};
