#include "study_window/PageFollower.h"

#include <QEvent>
#include <QWidget>

PageFollower::PageFollower(QWidget *page, study::StudyDocument &document, study::StudyDocument::Changes shown,
                           std::function<void()> show)
    : QObject(page), m_page(page), m_show(std::move(show))
{
    page->installEventFilter(this);
    connect(&document, &study::StudyDocument::changed, this, [this, shown](study::StudyDocument::Changes what) {
        if (what & shown)
            m_show();
    });
}

bool PageFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Show)
        m_show();
    return false;
}
