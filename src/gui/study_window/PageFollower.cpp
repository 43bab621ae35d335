/*
 * Keeps a page in step with its document and makes functions that put a study's state back.
 * PageFollower runs one callback from two triggers, a relevant document change and the page being
 * shown. The two free functions copy the state when called and compare against that copy when
 * their result runs, so the document must outlive the result.
 */
#include "study_window/PageFollower.h"

#include "study/DataCommands.h"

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
    // False passes the event on, so the page still handles its own Show.
    return false;
}

std::function<void()> studyAsItStands(study::StudyDocument &document)
{
    return [&document, lines = document.lines(), entries = document.analysisEntries(), typedOver = document.typedOver(),
            modified = document.isModified()] {
        // A field whose text is rounded from its line writes the rounded figure as it is put back.
        document.edit([&lines](study::StudyLines &now) {
            // Computed lines are skipped, so only entered figures are written back.
            for (int n = 1; n <= study::kLastElement; ++n) {
                if (!study::isComputed(n))
                    now[n] = lines[n];
            }
        });
        // If the analysis entries differ from the copy, the study is not as it was, and its
        // present typed-over and modified states stay.
        if (!(document.analysisEntries() == entries))
            return;
        document.setTypedOver(typedOver);
        document.setModified(modified);
    };
}

std::function<void()> unmarkedIfUnchanged(study::StudyDocument &document)
{
    // A study already modified has no unmarked state to return to; the empty function must be
    // tested before it is called.
    if (document.isModified())
        return {};
    return [&document, lines = document.lines(), entries = document.analysisEntries(), typedOver = document.typedOver(),
            weighted = document.weightedPE(), quoteDate = document.quoteDate(), description = document.description(),
            notes = document.notes(), projection = document.projectionType()] {
        if (document.lines() == lines && document.analysisEntries() == entries && document.typedOver() == typedOver &&
            document.weightedPE() == weighted && document.quoteDate() == quoteDate &&
            document.description() == description && document.notes() == notes &&
            document.projectionType() == projection)
            document.setModified(false);
    };
}
