#pragma once

#include "study/StudyDocument.h"

#include <QObject>

#include <functional>

class QWidget;

// A page shows the study as it stands: again after each change of what it shows, on screen or
// not (printouts and the score read what it shows), and each time it comes on screen, so no
// window has to refresh it by hand.
class PageFollower : public QObject {
public:
    PageFollower(QWidget *page, study::StudyDocument &document, study::StudyDocument::Changes shown,
                 std::function<void()> show);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_page;
    std::function<void()> m_show;
};
