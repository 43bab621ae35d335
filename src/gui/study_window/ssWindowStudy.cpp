// Loading a study into the window, spreading its lines over the fields and grids, and writing it
// to a study file.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/DataGraphsPageView.h"
#include "study_window/GraphPageView.h"
#include "study_window/PerformancePageView.h"

#include "app/Paths.h"
#include "dialogs/Prompts.h"
#include "study/CompanyFields.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"
#include "text/NumberText.h"
#include "text/ShownText.h"
#include "worksheet/Section3.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using text::format;
using text::toNumber;

void ssWindow::ParseSSGdata(const QString &text)
{
    m_document.startStudy();
    m_document.edit([&text](study::StudyLines &lines) { study::splitText(text, lines); });
}

// A study from scratch: nothing of the lines, year flags or fields of the one before stays.
void ssWindow::loadStudyText(const QString &text)
{
    // The study arrives whole before anything is worked out from it.
    const QScopedValueRollback loading(m_following, true);
    if (m_studyShown)
        clearStudyFields();
    m_document.edit([](study::StudyLines &lines) { lines.clear(); });
    for (int year = 1; year <= study::kYears; ++year)
        m_document.setYearLeftOut(year, false);
    m_document.setExtraQuarters(0);
    ParseSSGdata(text);
    LoadSSG();
}

void ssWindow::Loaddata(const QString &studyText)
{
    showFetchButton();
    applyYieldSetting();
    applyZoning();
    m_graphPage->forgetGraph();
    m_document.setModified(false);
    applyRememberedSize();
    // The grids keep their row heights in proportion by themselves (FormList::setRowsShown).
    if (!studyText.isEmpty()) {
        // Whatever the window showed or was given goes, also in a window that showed no study yet.
        clearStudyFields();
        loadStudyText(studyText);
    }
    setWindowTitle(text::shownInLine(m_companyPage->ticker()) + QStringLiteral(".ssg"));
    m_document.setModified(false);
}

void ssWindow::LoadSSG()
{
    const QScopedValueRollback loading(m_following, true);
    m_followPending = false;
    // An addition kept for undoing belongs to the study shown before.
    forgetDataUndo();
    rememberExclusionLines();
    readCompanyLines();
    readAnnualLines();
    countQuarters();
    DataToGraphListBox();
    rescaleGraph([](GraphScales &s) { s.extraCycles = -1; });
    if (TabPanel1->currentIndex() == PageGraph)
        GraphData();
    SSGdataToLastQuarter();
    ExtraQTRs();
    // The study's projected EPS is the graph's projection from its EPS growth estimate, which takes
    // the place of the figure stored as the graph is worked out below; a figure stored without its
    // estimate brings the one it implies, from where the graph's projection starts.
    m_document.takeStoredProjection();
    m_graphPage->showEstimates();
    // The graph's pass and the worksheet, now that the growth estimates and quarters are in, so
    // that every figure shown or stored is the study's own whichever page is in front.
    if (m_document.line(study::line::LastFiscalYear).isEmpty())
        m_document.workOutSections();
    else
        workOutFigures();
    findNextQuarter();
    RequestQuoteOnLoad();
    setWindowTitle(text::shownInLine(m_document.line(study::line::StudyCompanyName)));
    m_document.setModified(false);
    // The pages show the study as loaded, with the quarters and scales set quietly on the way.
    m_document.setLines(study::StudyLines(m_document.lines()));
    m_followedInputs = m_document.worksheetInputs();
    m_studyShown = true;
}

void ssWindow::clearStudyFields()
{
    // What only some studies carry would otherwise stay from the study shown before.
    m_companyPage->clearStudyFields();
    m_graphPage->clearStudyFields();
    m_dataGraphsPage->clearStudyFields();
    // The section-4 inputs too.
    m_analysisPage->clearStudyFields();
}

bool ssWindow::SaveFile(bool saveAs)
{
    commitEditing();
    // An added year lives in the grid until written back; without it the file would give last
    // year's figures the new year's label.
    keepAddedYear();
    // A change held back while the Graph or Analysis page was in front is worked out before it is
    // stored.
    if (m_followPending)
        followNow();
    const QString sector = m_companyPage->fieldText(CompanyDataPageView::Field::Sector);
    m_document.edit([&sector](study::StudyLines &lines) { study::stampForFile(lines, sector); });
    // The file takes the figures shown and the score, as the library's row does.
    m_document.storeFiguresInUse();
    // Told before a file is chosen: what the program would refuse to open it does not write.
    if (const qint64 size = study::writtenSize(m_document.lines()); size > study::kLargestStudy) {
        prompts().message(this, QStringLiteral("The study cannot be exported: as a file it %1 Shorten its notes. "
                                               "Nothing was written.")
                                    .arg(study::tooLarge(size)));
        return false;
    }

    QString target = m_document.file();
    bool chooseTarget = target.isEmpty() || saveAs;
    if (!chooseTarget && m_document.fileChangedSince()) {
        prompts().message(this, QStringLiteral("The file \"%1\" has changed since this study was read from it or "
                                               "written to it, so it is not written over. Choose where to export "
                                               "the study.")
                                    .arg(QFileInfo(target).fileName()));
        chooseTarget = true;
    }
    if (chooseTarget) {
        const QString proposed = paths::fileNameComponent(m_companyPage->ticker()) + QStringLiteral(".ssg");
        const QString folder =
            m_document.file().isEmpty() ? paths::documentsFolder() : QFileInfo(m_document.file()).absolutePath();
        target = prompts().saveFile(this, QStringLiteral("Export the study"), QDir(folder).filePath(proposed),
                                    QStringLiteral("application/ssg"));
        if (target.isEmpty())
            return false;
    }

    QString error;
    if (!study::writeStudyFile(target, m_document.lines(), &error)) {
        prompts().message(this, error);
        return false;
    }
    m_document.setFile(target, study::contentDigest(study::serialise(m_document.lines()).toUtf8()));
    // A change the study's library row lacks stays unsaved until the row has it.
    m_document.setModified(m_document.rowLacksChanges());
    // The file written, which need not be named after the ticker: one opened under its own name
    // is rewritten under that name.
    setWindowTitle(QFileInfo(target).fileName());
    showChangeMark();
    return true;
}

// ---- What the window and its other pages read from the lines; the pages show them by themselves

void ssWindow::readCompanyLines()
{
    namespace line = study::line;
    m_document.edit([](study::StudyLines &lines) {
        if (lines[line::DataDate].contains(u'-'))
            lines[line::DataDate] = study::slashDate(lines[line::DataDate]);
    });
    const study::StudyLines &l = m_document.lines();
    // The library row takes the notes; a study without them keeps those it was given, and notes
    // held that give this line keep their line breaks.
    if (!l[line::StudyNotes].isEmpty() && !study::givesNotesLine(m_document.notes(), l[line::StudyNotes]))
        m_document.setNotes(l[line::StudyNotes]);
    // A label left from the study shown before would print with this one.
    m_graphPage->setAceEstimate(study::aceEstimateLabel(l[line::AnalystEPSGrowth]));
    if (!l[line::AnalystEPSGrowth].isEmpty())
        m_graphPage->showAceEstimate(true);
    if (!l[line::StrengthRating].isEmpty())
        m_graphPage->showStrengthRating(QStringLiteral("S&P Strength Rating: ") + l[line::StrengthRating]);
    m_companyPage->hideTickerMatches();
}

void ssWindow::readAnnualLines()
{
    study::AnnualFill fill;
    m_document.edit([&fill](study::StudyLines &lines) { fill = study::fillAnnual(lines); });
    for (int year = 1; year <= study::kYears; ++year) {
        const study::YearFlag flag = fill.yearFlags[size_t(year)];
        if (flag != study::YearFlag::Unset)
            m_document.setYearLeftOut(year, flag == study::YearFlag::LeftOut);
    }
    m_document.takeStoredPeMarks();
}

void ssWindow::countQuarters()
{
    namespace line = study::line;
    if (m_document.line(line::QuarterEndDate).contains(u'-'))
        m_document.setLine(line::QuarterEndDate, study::slashDate(m_document.line(line::QuarterEndDate)));
    const study::QuarterNames names =
        study::quarterNames(m_document.line(line::QuarterEndDate), m_document.line(line::FiscalYearEnd),
                            m_document.line(line::LastFiscalYear));
    if (names.numQtrs)
        m_document.setExtraQuarters(*names.numQtrs);
    if (names.plotqtrs)
        m_document.setQuartersReported(*names.plotqtrs);
}

// ---- The latest quarter

void ssWindow::SSGdataToLastQuarter()
{
    for (int column = 0; column < 2; ++column) {
        lbLastQuarter->setColumnAlignment(column, FormList::AlignRight);
        lbLastQuarter->setColumnAlignmentOffset(column, -15);
    }
    const study::QuarterValues quarters = study::quarterValues(m_document.lines());
    const study::LatestQuarter q = study::latestQuarter(quarters[4][1], quarters[0][1], quarters[4][0], quarters[0][0]);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column)
            lbLastQuarter->setCell(row, column, q.cells[size_t(row)][size_t(column)]);
    }
    m_document.edit([&q](study::StudyLines &lines) {
        lines[study::line::QuarterEPSChange] = q.epsChange;
        lines[study::line::QuarterSalesChange] = q.salesChange;
    });
}
