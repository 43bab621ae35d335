// The Data and Analysis menus' commands: adding a quarter or a year and taking it back, the
// quarters reported after the fiscal year, the stock split, the weighted P/E averages and the
// zoning; the preferred projected-EPS dialog; and two small helpers.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"

#include "app/GuiApplication.h"
#include "dialogs/PreferredScreen.h"
#include "dialogs/Prompts.h"
#include "dialogs/SplitWindow.h"
#include "menus/MenuBar.h"
#include "study/AnalysisCommands.h"
#include "study/CompanyFields.h"
#include "study/DataCommands.h"
#include "study/StudyGrids.h"
#include "study_window/PageControls.h"
#include "text/NumberText.h"

#include <QAction>
#include <QScopedValueRollback>

namespace line = study::line;

void ssWindow::forgetDataUndo()
{
    QuarterAdded = false;
    YearAdded = false;
    m_unmarkedBeforeAddition = false;
    m_quarterUndo.clear();
    m_yearUndo.clear();
}

void ssWindow::keepAddedYear()
{
    if (YearAdded)
        m_companyPage->enterAddedYear();
}

// ---- Add 1 Quarter

void ssWindow::AddaQuarter()
{
    if (!study::isQuarterEndMonth(m_companyPage->fieldText(CompanyDataPageView::Field::QuarterEnd))) {
        prompts().message(this, QStringLiteral("Adding a quarter needs the end of the latest quarter, "
                                               "beginning with its month from 1 to 12, as in 3/31/2024."));
        return;
    }
    const bool unmarked = unmarkedForAddition();
    {
        // The lines hold the addition as shown, so a save or an export writes it at once.
        const study::StudyDocument::UserEdit edit(m_document);
        const auto once = followOnce();
        const study::StudyLines before = m_document.lines();
        // The quarters reported move with the lines, so that what follows the lines finds them moved.
        study::StudyLines lines = before;
        const auto added = study::addQuarter(m_companyPage->fieldText(CompanyDataPageView::Field::QuarterEnd), lines);
        if (added->numQtrs)
            m_document.setExtraQuarters(*added->numQtrs);
        if (added->plotqtrs)
            m_document.setQuartersReported(*added->plotqtrs);
        m_document.edit([&lines](study::StudyLines &study) { study = lines; });
        m_companyPage->showAddedQuarter(*added);
        // The new quarter is the latest: what is rated and projected from the latest quarter follows
        // it, as it would the study opened again.
        SSGdataToLastQuarter();
        ExtraQTRs();
        m_quarterUndo = study::AdditionUndo(study::Period::Quarter, before, m_document.lines());
        QuarterAdded = true;
    }
    m_unmarkedBeforeAddition = unmarked;
}

bool ssWindow::_DataAdd1Quarter_Action()
{
    AddaQuarter();
    return false;
}

bool ssWindow::_DataUndoAdd1Qtr_Action()
{
    if (!QuarterAdded || m_quarterUndo.isEmpty())
        return false;
    showUndoneStudy(m_quarterUndo.undone(m_document.lines()), m_unmarkedBeforeAddition);
    return false;
}

// ---- Add 1 Year

void ssWindow::AddaYear()
{
    const bool unmarked = unmarkedForAddition();
    {
        const study::StudyDocument::UserEdit edit(m_document);
        const auto once = followOnce();
        m_companyPage->keepCellsBeforeAddedYear();
        const study::StudyLines before = m_document.lines();
        const QString fiscalYear = m_companyPage->fieldText(CompanyDataPageView::Field::FiscalYear);
        study::YearAddition added;
        m_document.edit([&](study::StudyLines &lines) { added = study::addYear(fiscalYear, lines); });
        m_companyPage->showAddedYear(added);
        // The years left out move with their flags.
        for (int year = 1; year < study::kYears; ++year)
            m_document.setYearLeftOut(year, m_document.yearLeftOut(year + 1));
        m_document.setYearLeftOut(study::kYears, false);
        m_companyPage->showFieldText(CompanyDataPageView::Field::FiscalYear, added.fiscalYearField);
        countQuarters();
        m_document.setQuartersReported(false);
        m_yearUndo = study::AdditionUndo(study::Period::Year, before, m_document.lines());
        YearAdded = true;
    }
    m_unmarkedBeforeAddition = unmarked;
}

// An undo gives back the study as it was only when no other addition waits to be undone.
bool ssWindow::unmarkedForAddition() const
{
    return !m_document.isModified() && !QuarterAdded && !YearAdded;
}

bool ssWindow::_DataAdd1Year_Action()
{
    AddaYear();
    return false;
}

bool ssWindow::_DataUndoAdd1Yr_Action()
{
    if (!YearAdded || m_yearUndo.isEmpty())
        return false;
    // The grid holds what the lines hold before they are taken back.
    keepAddedYear();
    showUndoneStudy(m_yearUndo.undone(m_document.lines()), m_unmarkedBeforeAddition);
    m_companyPage->showCellsBeforeAddedYear();
    return false;
}

void ssWindow::showUndoneStudy(const study::AdditionUndo::Undone &undone, bool unmarkedBefore)
{
    const QScopedValueRollback loading(m_following, true);
    const QString title = windowTitle();
    // The notes line stays as it was; the notes it was made from keep their line breaks. Shown
    // before the lines, they stand for the line, which is then not shown in their place first.
    const QString notes = m_document.notes();
    clearStudyFields();
    m_companyPage->showFieldText(CompanyDataPageView::Field::Notes, notes, true);
    m_document.startStudy();
    m_document.setLines(undone.lines);
    for (int year = 1; year <= study::kYears; ++year)
        m_document.setYearLeftOut(year, false);
    m_document.setExtraQuarters(0);
    LoadSSG();
    if (m_document.notes() != notes)
        m_companyPage->showFieldText(CompanyDataPageView::Field::Notes, notes, true);
    // Loading computes some results again; the study as it was keeps its own.
    if (undone.exact)
        m_document.setLines(undone.lines);
    setWindowTitle(title);
    // What was saved since the addition may hold it.
    m_document.setModified(!(undone.exact && unmarkedBefore));
    showChangeMark();
}

// ---- Quarters reported after the fiscal year

void ssWindow::ExtraQTRs()
{
    const study::ExtraQuarters extra =
        study::extraQuarters(study::quarterValues(m_document.lines())[4][1],
                             m_companyPage->fieldText(CompanyDataPageView::Field::QuarterEnd), m_document.lines());
    m_document.setQuartersReported(extra.plotqtrs);
    std::array<double, 5> eps = m_document.quarterlyEps();
    for (int n = 1; n <= 3; ++n)
        eps[size_t(n)] = extra.trailingEps[size_t(n)];
    m_document.setQuarterlyEps(eps);
    if (extra.quarterOptionsEnabled) {
        m_graphPage->enableQuarterProjections(*extra.quarterOptionsEnabled);
    }
}

// ---- Stock split

bool ssWindow::_DataStockSplit_Action()
{
    const auto [newShares, oldShares] = SplitWindow::ask(this);
    const auto ratio = study::splitRatio(newShares, oldShares);
    if (!ratio)
        return false;

    const study::StudyDocument::UserEdit edit(m_document);
    // An added year not yet written back would be lost to the refill below.
    keepAddedYear();
    forgetDataUndo();
    // The refill below sets the quarters and fields the figures are worked out from.
    const auto once = followOnce();
    m_document.split(*ratio);

    readCompanyLines();
    readAnnualLines();
    countQuarters();
    DataToGraphListBox();
    rescaleGraph([](GraphScales &s) { s.extraCycles = -1; });
    if (TabPanel1->currentIndex() == PageGraph)
        GraphData();
    SSGdataToLastQuarter();
    ExtraQTRs();
    return false;
}

// ---- Zoning

bool ssWindow::_DataZoning_Action()
{
    const study::ZoningChoice zoning = study::otherZoning(m_document.zoning());
    m_document.setZoning(zoning.type);
    if (QAction *item = MenuBar::of(this)->item(QStringLiteral("DataZoning")))
        item->setText(zoning.menuText);
    m_analysisPage->showZoningNote(zoning.note);
    completeAnalysis();
    return false;
}

// ---- Weighted P/E averages

bool ssWindow::_WeightedEPS_Action()
{
    QAction *item = MenuBar::of(this)->item(QStringLiteral("WeightedEPS"));
    const bool toWeighted = !m_document.weightedPE().inForce;

    {
        const study::StudyDocument::UserEdit edit(m_document);
        m_document.takeWeightedAverages(toWeighted);
    }
    if (item)
        item->setText(toWeighted ? QStringLiteral("Standard EPS Weights") : QStringLiteral("Weighted Average EPS"));
    repaint();
    return false;
}

// ---- The preferred projected-EPS dialog

bool ssWindow::StaticText2_MouseDown(int, int)
{
    // The dialog is shared; it shows this window's figures, or none when this window has none.
    PreferredScreen &screen = PreferredScreen::instance();
    screen.clearFigures();
    PreferredProcedure();
    // Filled only as it opens: the dialog is shared, and another window works its figures out too.
    if (const std::optional<worksheet::Preferred> result = m_document.preferred())
        screen.showSteps(result->steps);
    const QMetaObject::Connection use =
        connect(&screen, &PreferredScreen::totalUsed, this, &ssWindow::usePreferredTotal);
    screen.exec();
    disconnect(use);
    PreferredProcedure();
    return false;
}

void ssWindow::usePreferredTotal(const QString &total)
{
    const std::optional<study::PreferredUse> found =
        study::preferredUse(total, m_document.projection().lastEps, m_document.projection().lastYear);
    if (!found)
        return;
    const study::PreferredUse &use = *found;
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.enterAnalysis([&use](worksheet::AnalysisEntries &e) { e.projectedEps = use.projectedEps; });
    m_document.markTypedOver(&study::StudyDocument::TypedOver::projectedEps, true);
    // As a typed EPS: its line holds it, and what the graph projects from the growth it implies,
    // rounded as stored, is no new projection, so the graph drawn again keeps it.
    m_document.setLine(line::ProjectedEPS, use.projectedEps);
    if (use.growthShown) {
        m_graphPage->showEpsEstimate(*use.growthShown);
        m_document.setLine(line::EstimatedEPSGrowth, *use.growthLine);
    }
    m_document.keepProjectedEps();
    completeAnalysis();
    PreferredProcedure();
    // A rate that no longer has a meaning is not left on show.
    const std::optional<float> rate = GetPrefRate();
    m_graphPage->showPreferredRate(rate ? std::optional(study::preferredRateLabel(*rate)) : std::nullopt);
    m_document.setLine(line::PreferredGrowthRate, rate ? study::preferredRateLine(*rate) : QString());
    if (TabPanel1->currentIndex() == PageGraph)
        GraphData();
}

// ---- Spacing

QString ssWindow::SP(int n)
{
    return printout::blanks(n);
}
