#pragma once

#include "study/StudyDocument.h"
#include "study/StudyLines.h"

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

// What puts a study back as it stands now, for an entry refused later: its lines but those computed
// from them, and, while its entries are as they are now, the figures typed over and the changed
// mark.
std::function<void()> studyAsItStands(study::StudyDocument &document);

// What leaves a study unmarked, as it stands now, once an entry taken later changed nothing in it:
// a figure typed again as it was is no change.
std::function<void()> unmarkedIfUnchanged(study::StudyDocument &document);

// The lines a page last showed: a follow refills only what moved since, which keeps it cheap (it
// runs for each line written) and leaves alone what the user is typing elsewhere on the page.
// Forgotten, every line counts as moved.
class ShownLines {
public:
    // Whether any of the `count` lines from `first` moved since `seen`.
    bool moved(const study::StudyLines &now, int first, int count = 1) const
    {
        if (!m_known)
            return true;
        for (int n = first; n < first + count; ++n) {
            if (now[n] != m_lines[n])
                return true;
        }
        return false;
    }
    void seen(const study::StudyLines &now)
    {
        m_lines = now;
        m_known = true;
    }
    void forget() { m_known = false; }

private:
    study::StudyLines m_lines;
    bool m_known = false;
};
