// The Company Data page's fields, with the dividend and analysts' estimate fields, and its grids as
// they open: each field keeps its study line in step with what it shows.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"
#include "study_window/GridPaint.h"
#include "study_window/ssWindowWiring.h"

#include "app/GuiApplication.h"
#include "controls/ControlEvents.h"
#include "resources/ProjectPictures.h"
#include "study/CompanyFields.h"
#include "study/DataEntry.h"
#include "study_window/ssWindowWorksheet.h"
#include "text/NumberText.h"

#include <QApplication>
#include <QDate>

using wiring::checkPointer;
using wiring::isReturnOrEnter;
using wiring::kTabKey;
using wiring::on;
using wiring::setFace;
using wiring::whenEdited;

using gridpaint::fillCell;
using gridpaint::LightBlue;
using gridpaint::setColumns;
using gridpaint::White;

using text::format;
using text::toNumber;
using worksheet_window::setTextColour;
namespace line = study::line;

namespace {

QString withoutCommas(QString text)
{
    return text.remove(u',');
}

} // namespace

// ---- Name, capitalization and debt, industry

void ssWindow::efCompanyName_TextChange()
{
    ssgdata()[line::StudyCompanyName] = efCompanyName->text();
    m_document.setModified(true);
}

void ssWindow::efTotCap_TextChange()
{
    ssgdata()[line::TotalCapitalization] = efTotCap->text();
    m_document.setModified(true);
}

void ssWindow::efDebt_TextChange()
{
    ssgdata()[line::Debt] = efDebt->text();
    m_document.setModified(true);
}

void ssWindow::efTotCap_LostFocus()
{
    // A capitalization of nothing leaves the percentage as it is.
    if (const auto percentage = study::debtPercentage(efDebt->text(), efTotCap->text()))
        efCapital->setText(*percentage);
}

void ssWindow::efDebt_LostFocus()
{
    efTotCap_LostFocus();
}

void ssWindow::efIndustry_TextChange()
{
    ssgdata()[line::StudyIndustry] = efIndustry->text();
}

void ssWindow::efIndustry_LostFocus()
{
    ssgdata()[line::StudyIndustry] = efIndustry->text();
    m_document.setModified(true);
    ChangeTitle();
}

// ---- Prices

void ssWindow::efCurrentPrice_TextChange()
{
    ssgdata()[line::CurrentPrice] = efCurrentPrice->text();
    m_document.setModified(true);
}

void ssWindow::efCurrentPrice_LostFocus()
{
    if (efCurrentPrice->text().isEmpty())
        return;
    efCurrentPrice->setText(withoutCommas(efCurrentPrice->text()));
    efCurrentPrice->setText(study::tidiedPrice(efCurrentPrice->text()));
    ssgdata()[line::CurrentPrice] = efCurrentPrice->text();
    if (stDate->text().isEmpty())
        stDate->setText(study::dateShown(QDate::currentDate()));
}

void ssWindow::efYearHigh_TextChange()
{
    ssgdata()[line::FiftyTwoWeekHigh] = efYearHigh->text();
    m_document.setModified(true);
}

void ssWindow::efYearHigh_LostFocus()
{
    if (efYearHigh->text().isEmpty())
        return;
    efYearHigh->setText(withoutCommas(efYearHigh->text()));
    efYearHigh->setText(study::tidiedPrice(efYearHigh->text()));
    ssgdata()[line::FiftyTwoWeekHigh] = efYearHigh->text();
    m_analysisPage->showYearHigh(efYearHigh->text());
}

void ssWindow::efYearLow_TextChange()
{
    ssgdata()[line::FiftyTwoWeekLow] = efYearLow->text();
    m_document.setModified(true);
}

void ssWindow::efYearLow_LostFocus()
{
    if (efYearLow->text().isEmpty())
        return;
    efYearLow->setText(withoutCommas(efYearLow->text()));
    efYearLow->setText(study::tidiedPrice(efYearLow->text()));
    ssgdata()[line::FiftyTwoWeekLow] = efYearLow->text();
    m_analysisPage->showYearLow(efYearLow->text());
}

// ---- Fiscal year end and latest quarter end

void ssWindow::refreshAfterDateEdit()
{
    SSGdataToQuarterly(false);
    SSGdataToAnnual();
    m_document.setModified(true);
    ChangeTitle();
}

void ssWindow::efFiscalYear_LostFocus()
{
    if (efFiscalYear->text().contains(u'-'))
        efFiscalYear->setText(study::slashDate(efFiscalYear->text()));
    if (!study::isEntered(efFiscalYear->text()))
        return;
    keepAddedYear();
    const study::FiscalYearLines lines = study::fiscalYearOnLeaving(efFiscalYear->text());
    ssgdata()[line::FiscalYearEnd] = lines.fiscalYearEnd;
    ssgdata()[line::LastFiscalYear] = lines.lastFiscalYear;
    refreshAfterDateEdit();
}

bool ssWindow::efFiscalYear_KeyDown(const QString &key)
{
    if (!isReturnOrEnter(key) || !study::isEntered(efFiscalYear->text()))
        return false;
    keepAddedYear();
    const study::FiscalYearLines lines = study::fiscalYearOnReturn(efFiscalYear->text());
    ssgdata()[line::FiscalYearEnd] = lines.fiscalYearEnd;
    ssgdata()[line::LastFiscalYear] = lines.lastFiscalYear;
    refreshAfterDateEdit();
    return false;
}

void ssWindow::efQtrEnds_LostFocus()
{
    if (efQtrEnds->text().contains(u'-'))
        efQtrEnds->setText(study::slashDate(efQtrEnds->text()));
    if (!study::isEntered(efQtrEnds->text()))
        return;
    ssgdata()[line::QuarterEndDate] = efQtrEnds->text();
    SSGdataToQuarterly(false);
    m_document.setModified(true);
    ChangeTitle();
}

bool ssWindow::efQtrEnds_KeyDown(const QString &key)
{
    if (!isReturnOrEnter(key) || !study::isEntered(efQtrEnds->text()))
        return false;
    ssgdata()[line::QuarterEndDate] = efQtrEnds->text();
    SSGdataToQuarterly(false);
    m_document.setModified(true);
    ChangeTitle();
    return false;
}

// ---- Preparer and today's date

void ssWindow::efPreparer_Open()
{
    if (!guiApp()->settings().Preparer.isEmpty() && efPreparer->text().isEmpty())
        efPreparer->setText(guiApp()->settings().Preparer);
}

void ssWindow::efPreparer_TextChange()
{
    m_document.setModified(true);
}

void ssWindow::efPreparer_LostFocus()
{
    ssgdata()[line::PreparedBy] = efPreparer->text();
}

void ssWindow::btpreparer_Pressed()
{
    efPreparer->setText(guiApp()->settings().Preparer);
}

void ssWindow::stDate_Open()
{
    stDate->setText(study::dateShown(QDate::currentDate()));
}

// ---- Exchange, data source, sector, source date

void ssWindow::pmExchange_Open()
{
    pmExchange->setCurrentIndex(-1);
    pmExchange->setCurrentIndex(study::exchangeRowOnOpen(ssgdata()[line::ExchangeCode]));
}

void ssWindow::pmExchange_Change()
{
    if (pmExchange->currentIndex() < 0)
        return;
    ssgdata()[line::ExchangeCode] = study::exchangeCode(pmExchange->currentIndex());
    m_document.setModified(true);
}

void ssWindow::pmDataSource_Open()
{
    if (const auto row = study::dataSourceRowOnOpen(ssgdata()[line::DataSourceCode]))
        pmDataSource->setCurrentIndex(*row);
}

void ssWindow::pmDataSource_Change()
{
    if (pmDataSource->currentIndex() < 0)
        return;
    ssgdata()[line::DataSourceCode] = study::dataSourceCode(pmDataSource->currentIndex());
    m_document.setModified(true);
}

void ssWindow::efSector_Open()
{
    efSector->setText(ssgdata()[line::StudySector]);
}

void ssWindow::efSector_TextChange()
{
    ssgdata()[line::StudySector] = efSector->text();
    m_document.setModified(true);
    ChangeTitle();
}

bool ssWindow::efSourceDate_KeyDown(const QString &key)
{
    // Neither the Tab that leaves the field nor a modifier alone is a key typed into it.
    if (key.isEmpty() || key == kTabKey)
        return false;
    m_document.setModified(true);
    return false;
}

void ssWindow::efSourceDate_TextChange()
{
    ssgdata()[line::DataDate] = efSourceDate->text();
    m_document.setModified(true);
}

void ssWindow::efSourceDate_LostFocus()
{
    if (efSourceDate->text().contains(u'-'))
        efSourceDate->setText(study::slashDate(efSourceDate->text()));
}

// ---- Ownership, beta, SIC code, notes

void ssWindow::efInsider_TextChange()
{
    ssgdata()[line::InsiderOwnership] = efInsider->text();
    m_document.setModified(true);
}

void ssWindow::efInsider_LostFocus() {}

void ssWindow::efInst_TextChange()
{
    ssgdata()[line::InstitutionalShares] = study::institutionalSharesLine(efInst->text());
    m_document.setModified(true);
}

void ssWindow::efBeta_TextChange()
{
    ssgdata()[line::Beta] = efBeta->text();
    m_document.setModified(true);
}

void ssWindow::efSIC_TextChange()
{
    ssgdata()[line::SICCode] = efSIC->text();
    m_document.setModified(true);
}

bool ssWindow::efNotes_KeyDown(const QString &key)
{
    // Neither the Tab that leaves the field nor a modifier alone is a key typed into it.
    if (key.isEmpty() || key == kTabKey)
        return false;
    m_document.setModified(true);
    ChangeTitle();
    return false;
}

void ssWindow::efNotes_TextChange()
{
    ssgdata()[line::StudyNotes] = study::notesLine(efNotes->toPlainText());
    // Pasted, cut or undone notes are an edit as typed ones are; the window fills them quietly.
    m_document.setModified(true);
    ChangeTitle();
}

// ---- Current dividend and the analysts' estimate

void ssWindow::efDividend_TextChange()
{
    const QString typed = efDividend->text();
    // Emptying the field empties the line; a field that was empty already changes nothing.
    if (!study::isEntered(typed) && ssgdata()[line::CurrentDividend].isEmpty())
        return;
    ssgdata()[line::CurrentDividend] = study::isEntered(typed) ? typed : QString();
    m_document.setModified(true);
    ChangeTitle();
}

bool ssWindow::efDividend_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key))
        efDividend_LostFocus();
    return false;
}

void ssWindow::efDividend_LostFocus()
{
    if (!study::isEntered(efDividend->text()))
        return;
    efDividend->setText(format(toNumber(efDividend->text()), u"#.000"));
    ssgdata()[line::CurrentDividend] = efDividend->text();
}

bool ssWindow::efACEestimate_KeyDown(const QString &key)
{
    // Neither the Tab that leaves the field nor a modifier alone is a key typed into it.
    if (key.isEmpty() || key == kTabKey)
        return false;
    m_document.setModified(true);
    ChangeTitle();
    return false;
}

void ssWindow::efACEestimate_LostFocus()
{
    if (!study::isEntered(efACEestimate->text())) {
        if (ssgdata()[line::AnalystEPSGrowth].isEmpty())
            return;
        // As a study without an estimate loads.
        ssgdata()[line::AnalystEPSGrowth].clear();
        m_graphPage->showAceEstimate(false);
    } else {
        efACEestimate->setText(format(toNumber(efACEestimate->text()), u"-#.00"));
        ssgdata()[line::AnalystEPSGrowth] = format(toNumber(efACEestimate->text()) / 100, u"-#.000");
        m_graphPage->setAceEstimate(QStringLiteral("ACE 5-year EPS Growth Estimate: ") + efACEestimate->text() + u'%');
    }
    m_document.setModified(true);
    ChangeTitle();
}

// ---- Share fields and the description

void ssWindow::efPrefAuth_LostFocus()
{
    ssgdata()[study::line::PreferredSharesAuthorized] = efPrefAuth->text();
    m_document.setModified(true);
    ChangeTitle();
}

void ssWindow::efCommonAuth_LostFocus()
{
    ssgdata()[study::line::CommonSharesAuthorized] = efCommonAuth->text();
    m_document.setModified(true);
    ChangeTitle();
}

void ssWindow::efPrefDiv_LostFocus()
{
    ssgdata()[study::line::PreferredDividend] = efPrefDiv->text();
    m_document.setModified(true);
    ChangeTitle();
}

void ssWindow::efPrefIssued_TextChange()
{
    ssgdata()[study::line::PreferredSharesIssued] = efPrefIssued->text();
    m_document.setModified(true);
}

void ssWindow::efCommonIssued_TextChange()
{
    ssgdata()[study::line::CommonSharesIssued] = efCommonIssued->text();
    m_document.setModified(true);
}

void ssWindow::efDiluted_TextChange()
{
    ssgdata()[study::line::PotentialDilution] = efDiluted->text();
    m_document.setModified(true);
}

void ssWindow::efDescription_TextChange()
{
    m_document.setDescription(efDescription->toPlainText());
    m_document.setModified(true);
}

void ssWindow::efCapital_TextChange()
{
    setTextColour(efCapital, study::debtPercentageIsHigh(efCapital->text()) ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m_document.setModified(true);
}

// ---- The grids as they open

void ssWindow::lbQTRdata_Open()
{
    lbQTRdata->setRowsShown(6);
    setColumns(lbQTRdata, 0, 0, FormList::AlignRight, false);
    setColumns(lbQTRdata, 1, 3, FormList::AlignRight, true);
}

bool ssWindow::lbQTRdata_CellBackgroundPaint(QPainter &g, int row, int)
{
    return fillCell(g, row % 2 == 0 ? LightBlue : White);
}

bool ssWindow::lbQTRdata_SortColumn(int)
{
    return true; // the list never sorts
}

void ssWindow::lbAnnualData_Open()
{
    lbAnnualData->setRowsShown(11);
    setColumns(lbAnnualData, 0, 0, FormList::AlignCenter, true);
    setColumns(lbAnnualData, 1, 9, FormList::AlignRight, true);
    // A year is typed only on purpose, into a clicked cell.
    lbAnnualData->setColumnTabStop(0, false);
}

bool ssWindow::lbAnnualData_CellBackgroundPaint(QPainter &g, int row, int)
{
    return fillCell(g, row % 2 == 0 ? LightBlue : White);
}

bool ssWindow::lbAnnualData_SortColumn(int)
{
    return true;
}

void ssWindow::pbFetchSSG_Open() {}

// The Company Data page: each event goes to the handler named after its control and the event.
void ssWindow::connectCompanyDataPage()
{
    on(efTickerSymbol).keyDown = [this](const QString &key) { return efTickerSymbol_KeyDown(key); };
    connect(efTickerSymbol, &QLineEdit::textChanged, this, &ssWindow::efTickerSymbol_TextChange);
    on(efTickerSymbol).lostFocus = [this] { efTickerSymbol_LostFocus(); };
    connect(efCompanyName, &QLineEdit::textChanged, this, &ssWindow::efCompanyName_TextChange);
    on(efTotCap).lostFocus = whenEdited(efTotCap, [this] { efTotCap_LostFocus(); });
    connect(efTotCap, &QLineEdit::textChanged, this, &ssWindow::efTotCap_TextChange);
    on(efDebt).lostFocus = whenEdited(efDebt, [this] { efDebt_LostFocus(); });
    connect(efDebt, &QLineEdit::textChanged, this, &ssWindow::efDebt_TextChange);
    connect(efCapital, &QLineEdit::textChanged, this, &ssWindow::efCapital_TextChange);
    connect(efIndustry, &QLineEdit::textChanged, this, &ssWindow::efIndustry_TextChange);
    on(efIndustry).lostFocus = whenEdited(efIndustry, [this] { efIndustry_LostFocus(); });
    on(efCurrentPrice).lostFocus = whenEdited(efCurrentPrice, [this] { efCurrentPrice_LostFocus(); });
    connect(efCurrentPrice, &QLineEdit::textChanged, this, &ssWindow::efCurrentPrice_TextChange);
    on(efYearHigh).lostFocus = whenEdited(efYearHigh, [this] { efYearHigh_LostFocus(); });
    connect(efYearHigh, &QLineEdit::textChanged, this, &ssWindow::efYearHigh_TextChange);
    on(efYearLow).lostFocus = whenEdited(efYearLow, [this] { efYearLow_LostFocus(); });
    connect(efYearLow, &QLineEdit::textChanged, this, &ssWindow::efYearLow_TextChange);
    on(efFiscalYear).lostFocus = whenEdited(efFiscalYear, [this] { efFiscalYear_LostFocus(); });
    on(efFiscalYear).keyDown = [this](const QString &key) { return efFiscalYear_KeyDown(key); };
    on(efQtrEnds).lostFocus = whenEdited(efQtrEnds, [this] { efQtrEnds_LostFocus(); });
    on(efQtrEnds).keyDown = [this](const QString &key) { return efQtrEnds_KeyDown(key); };
    lbQTRdata->cellAction = [this](int row, int column) { lbQTRdata_CellAction(row, column); };
    lbQTRdata->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbQTRdata_CellKeyDown(row, column, key);
    };
    lbQTRdata->sortColumn = [this](int column) { return lbQTRdata_SortColumn(column); };
    lbQTRdata->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbQTRdata_CellBackgroundPaint(g, row, column);
    };
    lbAnnualData->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbAnnualData_CellKeyDown(row, column, key);
    };
    lbAnnualData->cellAction = [this](int row, int column) { lbAnnualData_CellAction(row, column); };
    lbAnnualData->sortColumn = [this](int column) { return lbAnnualData_SortColumn(column); };
    lbAnnualData->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return lbAnnualData_CellBackgroundPaint(g, row, column);
    };
    on(efPreparer).lostFocus = [this] { efPreparer_LostFocus(); };
    connect(efPreparer, &QLineEdit::textChanged, this, &ssWindow::efPreparer_TextChange);
    connect(pmExchange, &QComboBox::currentIndexChanged, this, &ssWindow::pmExchange_Change);
    connect(pmDataSource, &QComboBox::currentIndexChanged, this, &ssWindow::pmDataSource_Change);
    connect(pbFetchSSG, &QAbstractButton::clicked, this, &ssWindow::pbFetchSSG_Action);
    connect(efSector, &QLineEdit::textChanged, this, &ssWindow::efSector_TextChange);
    on(efDividend).lostFocus = whenEdited(efDividend, [this] { efDividend_LostFocus(); });
    connect(efDividend, &QLineEdit::textChanged, this, &ssWindow::efDividend_TextChange);
    on(efDividend).keyDown = [this](const QString &key) { return efDividend_KeyDown(key); };
    on(efACEestimate).keyDown = [this](const QString &key) { return efACEestimate_KeyDown(key); };
    on(efACEestimate).lostFocus = whenEdited(efACEestimate, [this] { efACEestimate_LostFocus(); });
    on(efInsider).lostFocus = [this] { efInsider_LostFocus(); };
    connect(efInsider, &QLineEdit::textChanged, this, &ssWindow::efInsider_TextChange);
    connect(efInst, &QLineEdit::textChanged, this, &ssWindow::efInst_TextChange);
    connect(efBeta, &QLineEdit::textChanged, this, &ssWindow::efBeta_TextChange);
    connect(efSIC, &QLineEdit::textChanged, this, &ssWindow::efSIC_TextChange);
    on(efNotes).keyDown = [this](const QString &key) { return efNotes_KeyDown(key); };
    connect(efNotes, &QPlainTextEdit::textChanged, this, &ssWindow::efNotes_TextChange);
    on(efSourceDate).keyDown = [this](const QString &key) { return efSourceDate_KeyDown(key); };
    on(efSourceDate).lostFocus = whenEdited(efSourceDate, [this] { efSourceDate_LostFocus(); });
    connect(efSourceDate, &QLineEdit::textChanged, this, &ssWindow::efSourceDate_TextChange);
    connect(btpreparer, &ArrowButton::pressed, this, &ssWindow::btpreparer_Pressed);
    connect(efDescription, &QPlainTextEdit::textChanged, this, &ssWindow::efDescription_TextChange);
    connect(efQuoteDate, &QLineEdit::textChanged, this, [this](const QString &date) { m_document.setQuoteDate(date); });
    on(efPrefAuth).lostFocus = whenEdited(efPrefAuth, [this] { efPrefAuth_LostFocus(); });
    on(efCommonAuth).lostFocus = whenEdited(efCommonAuth, [this] { efCommonAuth_LostFocus(); });
    connect(efPrefIssued, &QLineEdit::textChanged, this, &ssWindow::efPrefIssued_TextChange);
    connect(efCommonIssued, &QLineEdit::textChanged, this, &ssWindow::efCommonIssued_TextChange);
    on(efPrefDiv).lostFocus = whenEdited(efPrefDiv, [this] { efPrefDiv_LostFocus(); });
    connect(efDiluted, &QLineEdit::textChanged, this, &ssWindow::efDiluted_TextChange);
    Matchlist->cellClick = [this](int row, int column, int x, int y) { return Matchlist_CellClick(row, column, x, y); };
    Matchlist->keyDown = [this](const QString &key) { return Matchlist_KeyDown(key); };
    Matchlist->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return Matchlist_CellBackgroundPaint(g, row, column);
    };
    Matchlist->mouseMove = [this](int x, int y) { Matchlist_MouseMove(x, y); };
    Matchlist->mouseExit = [this] { Matchlist_MouseExit(); };
    Matchlist->gotFocus = [this] { Matchlist_GotFocus(); };
}
