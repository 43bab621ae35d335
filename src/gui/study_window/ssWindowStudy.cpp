// Loading a study into the window, spreading its lines over the fields and grids, and writing it
// to a study file.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/ExtendedDataPageView.h"
#include "study_window/GraphPageView.h"
#include "study_window/PerformancePageView.h"
#include "study_window/PositionPageView.h"

#include "app/Paths.h"
#include "dialogs/Prompts.h"
#include "study/CompanyFields.h"
#include "study/StudyGrids.h"
#include "study/StudyText.h"
#include "text/NumberText.h"
#include "worksheet/Section3.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using text::format;
using text::toNumber;

namespace {

// Sets a field's text without raising its change handler: the values that loading only shows
// must not be rounded into the study.
void setQuietly(QLineEdit *field, const QString &text)
{
    const QSignalBlocker quiet(field);
    field->setText(text);
}

} // namespace

void ssWindow::ParseSSGdata(const QString &text)
{
    study::splitText(text, ssgdata());
    m_document.linesEdited();
}

// A study from scratch: nothing of the lines, year flags or fields of the one before stays.
void ssWindow::loadStudyText(const QString &text)
{
    if (m_studyShown)
        clearStudyFields();
    ssgdata().clear();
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
    setWindowTitle(companyUi().efTickerSymbol->text() + QStringLiteral(".ssg"));
    m_document.setModified(false);
}

void ssWindow::LoadSSG()
{
    // An addition kept for undoing belongs to the study shown before.
    forgetDataUndo();
    m_document.setProjectionTaken(ssgdata()[study::line::ProjectedEPS]);
    rememberExclusionLines();
    SSGdataToCompany();
    SSGdataToAnnual();
    SSGdataToQuarterly(false);
    DataToGraphListBox();
    rescaleGraph([](GraphScales &s) { s.extraCycles = -1; });
    if (TabPanel1->currentIndex() == PageGraph)
        GraphData();
    // Section 3 stores the projected-EPS field as line 150: the field holds the study's own first,
    // or the stored projection would be lost to what the window showed before.
    m_analysisPage->showProjectedEps(ssgdata()[study::line::ProjectedEPSShown]);
    m_analysisPage->fillSection3();
    m_analysisPage->completeSection3();
    m_analysisPage->showStoredAverages();
    m_analysisPage->fillSection2();
    SSGdataToLastQuarter();
    ExtraQTRs();
    m_graphPage->showEstimates();
    // The graph's pass and the worksheet once more, now that the growth estimates and quarters are
    // in: what showing the Analysis page computes, so that every figure shown or stored is the
    // study's own whichever page is in front, before and after the load.
    if (ssgdata()[study::line::LastFiscalYear].isEmpty()) {
        m_analysisPage->completeSection3();
    } else {
        // The series scales stay for the Graph page to choose when it draws.
        const GraphScales scales = graphScale();
        refreshAnalysisPage();
        m_document.setGraphScales(scales);
    }
    m_performancePage->showTables();
    FillQrtlyPRTtable();
    RequestQuoteOnLoad();
    // The fills above ran the fields' change handlers, which mark the study changed.
    setWindowTitle(ssgdata()[study::line::StudyCompanyName]);
    m_document.setModified(false);
    SSGdataToMonthly();
    refreshShownCharts();
    m_studyShown = true;
}

void ssWindow::clearStudyFields()
{
    // What only some studies carry would otherwise stay from the study shown before.
    for (QLineEdit *field :
         {companyUi().efPreparer, companyUi().efCapital, companyUi().efFiscalYear, companyUi().efInsider,
          companyUi().efInst, companyUi().efACEestimate, companyUi().efSector, companyUi().efDividend})
        setQuietly(field, QString());
    {
        const QSignalBlocker quiet(companyUi().efNotes);
        companyUi().efNotes->clear();
    }
    companyUi().stInstOwnership->hide();
    m_graphPage->clearStudyFields();
    // The section-4 inputs too.
    m_analysisPage->clearStudyFields();
}

bool ssWindow::SaveFile(bool saveAs)
{
    commitEditing();
    // What the Analysis page's fields hold, also where no field handler took it.
    if (!m_document.line(study::line::LastFiscalYear).isEmpty())
        enterAnalysis();
    // An added year lives in the grid until written back; without it the file would give last
    // year's figures the new year's label.
    keepAddedYear();
    // The file takes the worksheet's figures as the library's row does.
    m_document.updateComputedLines(study::StudyDocument::SaveTo::File);
    if (!ssgdata()[study::line::LastFiscalYear].isEmpty())
        m_analysisPage->showAnalysisEntries();
    refreshScore();
    study::stampForFile(ssgdata(), companyUi().efSector->text());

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
        const QString proposed = paths::fileNameComponent(companyUi().efTickerSymbol->text()) + QStringLiteral(".ssg");
        const QString folder =
            m_document.file().isEmpty() ? paths::documentsFolder() : QFileInfo(m_document.file()).absolutePath();
        target = prompts().saveFile(this, QStringLiteral("Export the study"), QDir(folder).filePath(proposed),
                                    QStringLiteral("application/ssg"));
        if (target.isEmpty())
            return false;
    }

    QString error;
    if (!study::writeStudyFile(target, ssgdata(), &error)) {
        prompts().message(this, error);
        return false;
    }
    m_document.setFile(target, study::contentDigest(study::serialise(ssgdata()).toUtf8()));
    m_document.setModified(false);
    // The file written, which need not be named after the ticker: one opened under its own name
    // is rewritten under that name.
    setWindowTitle(QFileInfo(target).fileName());
    return true;
}

// ---- Company Data fields and the position grid

void ssWindow::SSGdataToCompany()
{
    namespace line = study::line;
    // Read, not held for writing: the fields' handlers write lines while they are filled.
    const study::StudyLines &l = m_document.lines();

    if (!l[line::PreparedBy].isEmpty())
        companyUi().efPreparer->setText(l[line::PreparedBy]);
    companyUi().efCompanyName->setText(l[line::StudyCompanyName]);
    if (companyUi().efTickerSymbol->text() != l[line::TickerSymbol]) {
        const QScopedValueRollback showingStudy(m_showingStudyTicker, true);
        companyUi().efTickerSymbol->setText(l[line::TickerSymbol]);
    }
    // The popups show the nearest row; the study keeps its own text until the user picks one.
    const QString exchange = l[line::ExchangeCode];
    const QString dataSource = l[line::DataSourceCode];
    companyUi().pmExchange->setCurrentIndex(study::exchangeRow(exchange));
    companyUi().pmDataSource->setCurrentIndex(study::dataSourceRow(dataSource));
    ssgdata()[line::ExchangeCode] = exchange;
    ssgdata()[line::DataSourceCode] = dataSource;
    companyUi().efCurrentPrice->setText(study::priceShown(l[line::CurrentPrice]));
    companyUi().efYearHigh->setText(study::priceShown(l[line::FiftyTwoWeekHigh]));
    companyUi().efYearLow->setText(study::priceShown(l[line::FiftyTwoWeekLow]));
    companyUi().efPrefAuth->setText(l[line::PreferredSharesAuthorized]);
    companyUi().efPrefIssued->setText(l[line::PreferredSharesIssued]);
    companyUi().efCommonAuth->setText(l[line::CommonSharesAuthorized]);
    companyUi().efCommonIssued->setText(l[line::CommonSharesIssued]);
    companyUi().efDiluted->setText(l[line::PotentialDilution]);
    companyUi().efPrefDiv->setText(l[line::PreferredDividend]);
    companyUi().efDebt->setText(format(toNumber(l[line::Debt]), u"#.00"));
    companyUi().efTotCap->setText(format(toNumber(l[line::TotalCapitalization]), u"#.00"));
    if (!l[line::TotalCapitalization].isEmpty()) {
        if (const auto percentage = study::debtPercentage(companyUi().efDebt->text(), companyUi().efTotCap->text()))
            companyUi().efCapital->setText(*percentage);
    }
    if (l[line::DataDate].contains(u'-'))
        ssgdata()[line::DataDate] = study::slashDate(l[line::DataDate]);
    companyUi().efSourceDate->setText(l[line::DataDate]);
    if (const auto fiscalYear = study::fiscalYearShown(l[line::FiscalYearEnd], l[line::LastFiscalYear]))
        companyUi().efFiscalYear->setText(*fiscalYear);
    if (!l[line::InsiderOwnership].isEmpty())
        companyUi().efInsider->setText(l[line::InsiderOwnership]);
    if (!l[line::InstitutionalShares].isEmpty()) {
        setQuietly(companyUi().efInst, study::institutionalSharesShown(l[line::InstitutionalShares]));
        if (const auto ownership =
                study::institutionalOwnership(l[line::InstitutionalShares], l[line::CommonSharesIssued])) {
            companyUi().stInstOwnership->setText(*ownership);
            companyUi().stInstOwnership->show();
        }
    }
    // A label left from the study shown before would print with this one.
    m_graphPage->setAceEstimate(study::aceEstimateLabel(l[line::AnalystEPSGrowth]));
    if (!l[line::AnalystEPSGrowth].isEmpty()) {
        m_graphPage->showAceEstimate(true);
        companyUi().efACEestimate->setText(study::growthPercent(l[line::AnalystEPSGrowth], u"-#.0"));
    }
    if (!l[line::StrengthRating].isEmpty()) {
        m_graphPage->showStrengthRating(QStringLiteral("S&P Strength Rating: ") + l[line::StrengthRating]);
    }
    if (!l[line::StudyNotes].isEmpty()) {
        // Shown as stored: the field's text would not give every character back unchanged.
        const QSignalBlocker quiet(companyUi().efNotes);
        companyUi().efNotes->setPlainText(l[line::StudyNotes]);
    }
    companyUi().efIndustry->setText(l[line::StudyIndustry]);
    if (l[line::StudySector].size() > 2)
        companyUi().efSector->setText(l[line::StudySector]);
    if (!l[line::CurrentDividend].isEmpty())
        companyUi().efDividend->setText(l[line::CurrentDividend]);
    SSGtoPosition();
    companyUi().Matchlist->hide();
}

void ssWindow::SSGtoPosition()
{
    m_positionPage->showDocument();
    const study::PositionFill fill = study::fillPosition(ssgdata());
    companyUi().efSIC->setText(fill.sic);
    setQuietly(companyUi().efBeta, fill.beta);
}

// ---- Annual grid

void ssWindow::SSGdataToAnnual()
{
    const study::AnnualFill fill = study::fillAnnual(ssgdata());
    for (int row = 0; row < study::kYears; ++row) {
        for (int column = 0; column < study::kAnnualColumns; ++column)
            companyUi().lbAnnualData->setCell(row, column, fill.cells[size_t(row)][size_t(column)]);
    }
    companyUi().lbAnnualData->setColumnEditable(0, true);
    companyUi().lbAnnualData->setColumnAlignment(0, FormList::AlignCenter);
    for (int column = 1; column < study::kAnnualColumns; ++column) {
        companyUi().lbAnnualData->setColumnEditable(column, true);
        companyUi().lbAnnualData->setColumnAlignment(column, FormList::AlignRight);
    }

    // The P/E history shows years 6 to 10 in its rows 0 to 4.
    for (int year = 1; year <= study::kYears; ++year) {
        const study::YearFlag flag = fill.yearFlags[size_t(year)];
        if (flag != study::YearFlag::Unset)
            m_document.setYearLeftOut(year, flag == study::YearFlag::LeftOut);
    }
    m_analysisPage->showValuesLeftOut(fill);
}

void ssWindow::AnnualToSSGdata()
{
    study::AnnualCells cells;
    for (int row = 0; row < study::kYears; ++row) {
        for (int column = 0; column < study::kAnnualColumns; ++column)
            cells[size_t(row)][size_t(column)] = companyUi().lbAnnualData->cell(row, column);
    }
    const auto flagged = study::annualToLines(cells, ssgdata());
    m_document.linesEdited();
    for (int year = 1; year <= study::kYears; ++year) {
        if (flagged[size_t(year)])
            m_document.setYearLeftOut(year, true);
    }
}

// ---- Quarterly grid and the latest quarter

void ssWindow::SSGdataToQuarterly(bool LabelsOnly)
{
    namespace line = study::line;
    if (!LabelsOnly) {
        const study::QuarterValues quarters = study::quarterValues(ssgdata());
        for (int row = 0; row < study::kQuarterRows; ++row) {
            for (int column = 0; column < 3; ++column)
                companyUi().lbQTRdata->setCell(row, column + 1, quarters[size_t(row)][size_t(column)]);
        }
    }
    if (ssgdata()[line::QuarterEndDate].contains(u'-'))
        ssgdata()[line::QuarterEndDate] = study::slashDate(ssgdata()[line::QuarterEndDate]);
    companyUi().efQtrEnds->setText(ssgdata()[line::QuarterEndDate]);

    const study::QuarterNames names = study::quarterNames(
        ssgdata()[line::QuarterEndDate], ssgdata()[line::FiscalYearEnd], ssgdata()[line::LastFiscalYear]);
    for (int row = 0; row < study::kQuarterRows; ++row)
        companyUi().lbQTRdata->setCell(row, 0, names.rows[size_t(row)]);
    if (names.numQtrs)
        m_document.setExtraQuarters(*names.numQtrs);
    if (names.plotqtrs)
        m_document.setQuartersReported(*names.plotqtrs);
}

void ssWindow::QuarterlyToSSGdata()
{
    study::QuarterValues quarters;
    for (int row = 0; row < study::kQuarterRows; ++row) {
        for (int column = 0; column < 3; ++column)
            quarters[size_t(row)][size_t(column)] = companyUi().lbQTRdata->cell(row, column + 1);
    }
    study::quarterlyToLines(quarters, ssgdata());
    m_document.linesEdited();
}

void ssWindow::SSGdataToLastQuarter()
{
    for (int column = 0; column < 2; ++column) {
        lbLastQuarter->setColumnAlignment(column, FormList::AlignRight);
        lbLastQuarter->setColumnAlignmentOffset(column, -15);
    }
    const study::LatestQuarter q =
        study::latestQuarter(companyUi().lbQTRdata->cell(4, 2), companyUi().lbQTRdata->cell(0, 2),
                             companyUi().lbQTRdata->cell(4, 1), companyUi().lbQTRdata->cell(0, 1));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column)
            lbLastQuarter->setCell(row, column, q.cells[size_t(row)][size_t(column)]);
    }
    ssgdata()[study::line::QuarterEPSChange] = q.epsChange;
    ssgdata()[study::line::QuarterSalesChange] = q.salesChange;
}

// ---- Monthly prices

void ssWindow::SSGdataToMonthly()
{
    m_extendedPage->showMonthly();
    FillExtended();
}
