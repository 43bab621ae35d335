#pragma once

#include <QTextBrowser>

// An HTML view of a page received from outside: shown from memory, links not followed, and
// nothing the page names (pictures, style sheets) loaded from anywhere.
class PageView : public QTextBrowser {
    Q_OBJECT

public:
    explicit PageView(QWidget *parent = nullptr) : QTextBrowser(parent) { setOpenLinks(false); }

    QVariant loadResource(int, const QUrl &) override { return {}; }
};
