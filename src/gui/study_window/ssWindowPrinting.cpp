// The study window's print commands, its Page Setup and the Reports page's buttons and pictures.
#include "study_window/ssWindow.h"

#include "dialogs/Printing.h"
#include "printing/PageSurface.h"

void ssWindow::printJob(const std::function<void(PageSurface &)> &draw)
{
    commitEditing();
    // Printing shows the study and never changes it: what the pages write on the way (an added
    // year kept into the lines, the figures the page in front holds back) is put back.
    const study::StudyLines lines = m_document.lines();
    const QList<bool> leftOut = m_document.yearsLeftOut();
    const QString taken = m_document.projectionTaken();
    const bool pending = m_followPending;
    const bool whenTyped = m_followWhenTyped;
    // What the user picks in the print dialog is for this print only.
    QString settings = PrinterSettings;
    printPages(this, settings, [&](PageSurface &page) {
        // The pages print the figures the Graph or Analysis page in front holds back, as leaving
        // it shows them; they are worked out again then.
        if (pending)
            followNow();
        draw(page);
        m_document.setLines(lines);
        m_document.setYearsLeftOut(leftOut);
        m_document.setProjectionTaken(taken);
        m_followPending = pending;
        m_followWhenTyped = whenTyped;
    });
}

void ssWindow::Printing()
{
    printJob([this](PageSurface &page) { PrintGraph(page, PrinterSettings); });
}

void ssWindow::DoPrinting(PageSurface &page, const QString &setup)
{
    for (int copy = 0; copy < page.copies(); ++copy)
        PrintGraph(page, setup);
}

void ssWindow::Print2Pages()
{
    printJob([this](PageSurface &page) {
        PrintGraph(page, PrinterSettings);
        page.nextPage();
        PrintBack(page, PrinterSettings);
    });
}

void ssWindow::PrintPerformanceReport()
{
    printJob([this](PageSurface &page) { PrintPerformancePageImage(page, PrinterSettings); });
}

void ssWindow::printShownPage()
{
    switch (TabPanel1->currentIndex()) {
    case PageCompanyData:
        PrintCompanyData();
        break;
    case PageGraph:
        Printing();
        break;
    case PageAnalysis:
        printJob([this](PageSurface &page) { PrintBack(page, PrinterSettings); });
        break;
    case PagePerformance:
        PrintPerformanceReport();
        break;
    case PageDataGraphs:
        printJob([this](PageSurface &page) { PrintDataGraph(page, PrinterSettings); });
        break;
    default:
        break; // greyed there
    }
}

bool ssWindow::shownPagePrints() const
{
    // The Reports page prints through its own buttons.
    return TabPanel1->currentIndex() <= PageDataGraphs;
}

bool ssWindow::_FilePageSetup_Action()
{
    // The dialog starts from the platform's defaults, not from the set-up stored last time.
    QString chosen;
    setUpPages(this, chosen);
    if (!chosen.isEmpty())
        PrinterSettings = chosen;
    return false;
}

bool ssWindow::_FilePrintBack_Action()
{
    printJob([this](PageSurface &page) { PrintBack(page, PrinterSettings); });
    return false;
}

bool ssWindow::_FilePrintBoth_Action()
{
    Print2Pages();
    return false;
}

bool ssWindow::_FilePrintFront_Action()
{
    Printing();
    return false;
}

bool ssWindow::_FilePrintPage_Action()
{
    printShownPage();
    return false;
}
