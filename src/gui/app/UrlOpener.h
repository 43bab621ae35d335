#pragma once

#include <QUrl>

// Opening a web address or file with the system's default application goes through here, so tests
// can see what would open without starting a browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when nothing could be started.
    virtual bool open(const QUrl &url) = 0;
};

// The opener in use; tests replace it with their own.
UrlOpener &urlOpener();
void setUrlOpener(UrlOpener *replacement); // nullptr restores the system's opener
