#pragma once

#include <QSize>
#include <QString>

// What an opener hands a new web window: the study window hands its ticker and its size, the
// library window nothing.
struct WebWindowRequest {
    QString ticker;
    QSize size; // empty: the window's own
};

// The web window lives in its own library, which the program links and the windows' tests do not;
// the program installs the opener that makes it, and tests may install their own.
class WebWindowOpener {
public:
    virtual ~WebWindowOpener() = default;
    virtual void open(const WebWindowRequest &request) = 0;
};

// nullptr restores none.
void setWebWindowOpener(WebWindowOpener *opener);
// The opener installed; null when there is none.
WebWindowOpener *webWindowOpener();
