// The Company Data page's fields, with the dividend and analysts' estimate fields: each field keeps
// its study line in step with what it shows.
#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/GraphPageView.h"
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
    ssgdata()[line::StudyCompanyName] = companyUi().efCompanyName->text();
    m_document.setModified(true);
}

void ssWindow::efTotCap_TextChange()
{
    ssgdata()[line::TotalCapitalization] = companyUi().efTotCap->text();
    m_document.setModified(true);
}

void ssWindow::efDebt_TextChange()
{
    ssgdata()[line::Debt] = companyUi().efDebt->text();
    m_document.setModified(true);
}

void ssWindow::efTotCap_LostFocus()
{
    // A capitalization of nothing leaves the percentage as it is.
    if (const auto percentage = study::debtPercentage(companyUi().efDebt->text(), companyUi().efTotCap->text()))
        companyUi().efCapital->setText(*percentage);
}

void ssWindow::efDebt_LostFocus()
{
    efTotCap_LostFocus();
}

void ssWindow::efIndustry_TextChange()
{
    ssgdata()[line::StudyIndustry] = companyUi().efIndustry->text();
}

void ssWindow::efIndustry_LostFocus()
{
    ssgdata()[line::StudyIndustry] = companyUi().efIndustry->text();
    m_document.setModified(true);
    ChangeTitle();
}

// ---- Prices

void ssWindow::efCurrentPrice_TextChange()
{
    ssgdata()[line::CurrentPrice] = companyUi().efCurrentPrice->text();
    m_document.setModified(true);
}

void ssWindow::efCurrentPrice_LostFocus()
{
    if (companyUi().efCurrentPrice->text().isEmpty())
        return;
    companyUi().efCurrentPrice->setText(withoutCommas(companyUi().efCurrentPrice->text()));
    companyUi().efCurrentPrice->setText(study::tidiedPrice(companyUi().efCurrentPrice->text()));
    ssgdata()[line::CurrentPrice] = companyUi().efCurrentPrice->text();
    if (companyUi().stDate->text().isEmpty())
        companyUi().stDate->setText(study::dateShown(QDate::currentDate()));
}

void ssWindow::efYearHigh_TextChange()
{
    ssgdata()[line::FiftyTwoWeekHigh] = companyUi().efYearHigh->text();
    m_document.setModified(true);
}

void ssWindow::efYearHigh_LostFocus()
{
    if (companyUi().efYearHigh->text().isEmpty())
        return;
    companyUi().efYearHigh->setText(withoutCommas(companyUi().efYearHigh->text()));
    companyUi().efYearHigh->setText(study::tidiedPrice(companyUi().efYearHigh->text()));
    ssgdata()[line::FiftyTwoWeekHigh] = companyUi().efYearHigh->text();
    m_analysisPage->showYearHigh(companyUi().efYearHigh->text());
}

void ssWindow::efYearLow_TextChange()
{
    ssgdata()[line::FiftyTwoWeekLow] = companyUi().efYearLow->text();
    m_document.setModified(true);
}

void ssWindow::efYearLow_LostFocus()
{
    if (companyUi().efYearLow->text().isEmpty())
        return;
    companyUi().efYearLow->setText(withoutCommas(companyUi().efYearLow->text()));
    companyUi().efYearLow->setText(study::tidiedPrice(companyUi().efYearLow->text()));
    ssgdata()[line::FiftyTwoWeekLow] = companyUi().efYearLow->text();
    m_analysisPage->showYearLow(companyUi().efYearLow->text());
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
    if (companyUi().efFiscalYear->text().contains(u'-'))
        companyUi().efFiscalYear->setText(study::slashDate(companyUi().efFiscalYear->text()));
    if (!study::isEntered(companyUi().efFiscalYear->text()))
        return;
    keepAddedYear();
    const study::FiscalYearLines lines = study::fiscalYearOnLeaving(companyUi().efFiscalYear->text());
    ssgdata()[line::FiscalYearEnd] = lines.fiscalYearEnd;
    ssgdata()[line::LastFiscalYear] = lines.lastFiscalYear;
    refreshAfterDateEdit();
}

bool ssWindow::efFiscalYear_KeyDown(const QString &key)
{
    if (!isReturnOrEnter(key) || !study::isEntered(companyUi().efFiscalYear->text()))
        return false;
    keepAddedYear();
    const study::FiscalYearLines lines = study::fiscalYearOnReturn(companyUi().efFiscalYear->text());
    ssgdata()[line::FiscalYearEnd] = lines.fiscalYearEnd;
    ssgdata()[line::LastFiscalYear] = lines.lastFiscalYear;
    refreshAfterDateEdit();
    return false;
}

void ssWindow::efQtrEnds_LostFocus()
{
    if (companyUi().efQtrEnds->text().contains(u'-'))
        companyUi().efQtrEnds->setText(study::slashDate(companyUi().efQtrEnds->text()));
    if (!study::isEntered(companyUi().efQtrEnds->text()))
        return;
    ssgdata()[line::QuarterEndDate] = companyUi().efQtrEnds->text();
    SSGdataToQuarterly(false);
    m_document.setModified(true);
    ChangeTitle();
}

bool ssWindow::efQtrEnds_KeyDown(const QString &key)
{
    if (!isReturnOrEnter(key) || !study::isEntered(companyUi().efQtrEnds->text()))
        return false;
    ssgdata()[line::QuarterEndDate] = companyUi().efQtrEnds->text();
    SSGdataToQuarterly(false);
    m_document.setModified(true);
    ChangeTitle();
    return false;
}

// ---- Preparer and today's date

void ssWindow::efPreparer_Open()
{
    if (!guiApp()->settings().Preparer.isEmpty() && companyUi().efPreparer->text().isEmpty())
        companyUi().efPreparer->setText(guiApp()->settings().Preparer);
}

void ssWindow::efPreparer_TextChange()
{
    m_document.setModified(true);
}

void ssWindow::efPreparer_LostFocus()
{
    ssgdata()[line::PreparedBy] = companyUi().efPreparer->text();
}

void ssWindow::btpreparer_Pressed()
{
    companyUi().efPreparer->setText(guiApp()->settings().Preparer);
}

void ssWindow::stDate_Open()
{
    companyUi().stDate->setText(study::dateShown(QDate::currentDate()));
}

// ---- Exchange, data source, sector, source date

void ssWindow::pmExchange_Open()
{
    companyUi().pmExchange->setCurrentIndex(-1);
    companyUi().pmExchange->setCurrentIndex(study::exchangeRowOnOpen(ssgdata()[line::ExchangeCode]));
}

void ssWindow::pmExchange_Change()
{
    if (companyUi().pmExchange->currentIndex() < 0)
        return;
    ssgdata()[line::ExchangeCode] = study::exchangeCode(companyUi().pmExchange->currentIndex());
    m_document.setModified(true);
}

void ssWindow::pmDataSource_Open()
{
    if (const auto row = study::dataSourceRowOnOpen(ssgdata()[line::DataSourceCode]))
        companyUi().pmDataSource->setCurrentIndex(*row);
}

void ssWindow::pmDataSource_Change()
{
    if (companyUi().pmDataSource->currentIndex() < 0)
        return;
    ssgdata()[line::DataSourceCode] = study::dataSourceCode(companyUi().pmDataSource->currentIndex());
    m_document.setModified(true);
}

void ssWindow::efSector_Open()
{
    companyUi().efSector->setText(ssgdata()[line::StudySector]);
}

void ssWindow::efSector_TextChange()
{
    ssgdata()[line::StudySector] = companyUi().efSector->text();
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
    ssgdata()[line::DataDate] = companyUi().efSourceDate->text();
    m_document.setModified(true);
}

void ssWindow::efSourceDate_LostFocus()
{
    if (companyUi().efSourceDate->text().contains(u'-'))
        companyUi().efSourceDate->setText(study::slashDate(companyUi().efSourceDate->text()));
}

// ---- Ownership, beta, SIC code, notes

void ssWindow::efInsider_TextChange()
{
    ssgdata()[line::InsiderOwnership] = companyUi().efInsider->text();
    m_document.setModified(true);
}

void ssWindow::efInsider_LostFocus() {}

void ssWindow::efInst_TextChange()
{
    ssgdata()[line::InstitutionalShares] = study::institutionalSharesLine(companyUi().efInst->text());
    m_document.setModified(true);
}

void ssWindow::efBeta_TextChange()
{
    ssgdata()[line::Beta] = companyUi().efBeta->text();
    m_document.setModified(true);
}

void ssWindow::efSIC_TextChange()
{
    ssgdata()[line::SICCode] = companyUi().efSIC->text();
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
    ssgdata()[line::StudyNotes] = study::notesLine(companyUi().efNotes->toPlainText());
    // Pasted, cut or undone notes are an edit as typed ones are; the window fills them quietly.
    m_document.setModified(true);
    ChangeTitle();
}

// ---- Current dividend and the analysts' estimate

void ssWindow::efDividend_TextChange()
{
    const QString typed = companyUi().efDividend->text();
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
    if (!study::isEntered(companyUi().efDividend->text()))
        return;
    companyUi().efDividend->setText(format(toNumber(companyUi().efDividend->text()), u"#.000"));
    ssgdata()[line::CurrentDividend] = companyUi().efDividend->text();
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
    if (!study::isEntered(companyUi().efACEestimate->text())) {
        if (ssgdata()[line::AnalystEPSGrowth].isEmpty())
            return;
        // As a study without an estimate loads.
        ssgdata()[line::AnalystEPSGrowth].clear();
        m_graphPage->showAceEstimate(false);
    } else {
        companyUi().efACEestimate->setText(format(toNumber(companyUi().efACEestimate->text()), u"-#.00"));
        ssgdata()[line::AnalystEPSGrowth] = format(toNumber(companyUi().efACEestimate->text()) / 100, u"-#.000");
        m_graphPage->setAceEstimate(QStringLiteral("ACE 5-year EPS Growth Estimate: ") +
                                    companyUi().efACEestimate->text() + u'%');
    }
    m_document.setModified(true);
    ChangeTitle();
}

// ---- Share fields and the description

void ssWindow::efPrefAuth_LostFocus()
{
    ssgdata()[study::line::PreferredSharesAuthorized] = companyUi().efPrefAuth->text();
    m_document.setModified(true);
    ChangeTitle();
}

void ssWindow::efCommonAuth_LostFocus()
{
    ssgdata()[study::line::CommonSharesAuthorized] = companyUi().efCommonAuth->text();
    m_document.setModified(true);
    ChangeTitle();
}

void ssWindow::efPrefDiv_LostFocus()
{
    ssgdata()[study::line::PreferredDividend] = companyUi().efPrefDiv->text();
    m_document.setModified(true);
    ChangeTitle();
}

void ssWindow::efPrefIssued_TextChange()
{
    ssgdata()[study::line::PreferredSharesIssued] = companyUi().efPrefIssued->text();
    m_document.setModified(true);
}

void ssWindow::efCommonIssued_TextChange()
{
    ssgdata()[study::line::CommonSharesIssued] = companyUi().efCommonIssued->text();
    m_document.setModified(true);
}

void ssWindow::efDiluted_TextChange()
{
    ssgdata()[study::line::PotentialDilution] = companyUi().efDiluted->text();
    m_document.setModified(true);
}

void ssWindow::efDescription_TextChange()
{
    m_document.setDescription(companyUi().efDescription->toPlainText());
    m_document.setModified(true);
}

void ssWindow::efCapital_TextChange()
{
    setTextColour(companyUi().efCapital,
                  study::debtPercentageIsHigh(companyUi().efCapital->text()) ? QColor(255, 0, 0) : QColor(0, 0, 0));
    m_document.setModified(true);
}

void ssWindow::pbFetchSSG_Open() {}

// The Company Data page: each event goes to the handler named after its control and the event.
void ssWindow::connectCompanyDataPage()
{
    on(companyUi().efTickerSymbol).keyDown = [this](const QString &key) { return efTickerSymbol_KeyDown(key); };
    connect(companyUi().efTickerSymbol, &QLineEdit::textChanged, this, &ssWindow::efTickerSymbol_TextChange);
    on(companyUi().efTickerSymbol).lostFocus = [this] { efTickerSymbol_LostFocus(); };
    connect(companyUi().efCompanyName, &QLineEdit::textChanged, this, &ssWindow::efCompanyName_TextChange);
    on(companyUi().efTotCap).lostFocus = whenEdited(companyUi().efTotCap, [this] { efTotCap_LostFocus(); });
    connect(companyUi().efTotCap, &QLineEdit::textChanged, this, &ssWindow::efTotCap_TextChange);
    on(companyUi().efDebt).lostFocus = whenEdited(companyUi().efDebt, [this] { efDebt_LostFocus(); });
    connect(companyUi().efDebt, &QLineEdit::textChanged, this, &ssWindow::efDebt_TextChange);
    connect(companyUi().efCapital, &QLineEdit::textChanged, this, &ssWindow::efCapital_TextChange);
    connect(companyUi().efIndustry, &QLineEdit::textChanged, this, &ssWindow::efIndustry_TextChange);
    on(companyUi().efIndustry).lostFocus = whenEdited(companyUi().efIndustry, [this] { efIndustry_LostFocus(); });
    on(companyUi().efCurrentPrice).lostFocus =
        whenEdited(companyUi().efCurrentPrice, [this] { efCurrentPrice_LostFocus(); });
    connect(companyUi().efCurrentPrice, &QLineEdit::textChanged, this, &ssWindow::efCurrentPrice_TextChange);
    on(companyUi().efYearHigh).lostFocus = whenEdited(companyUi().efYearHigh, [this] { efYearHigh_LostFocus(); });
    connect(companyUi().efYearHigh, &QLineEdit::textChanged, this, &ssWindow::efYearHigh_TextChange);
    on(companyUi().efYearLow).lostFocus = whenEdited(companyUi().efYearLow, [this] { efYearLow_LostFocus(); });
    connect(companyUi().efYearLow, &QLineEdit::textChanged, this, &ssWindow::efYearLow_TextChange);
    on(companyUi().efFiscalYear).lostFocus = whenEdited(companyUi().efFiscalYear, [this] { efFiscalYear_LostFocus(); });
    on(companyUi().efFiscalYear).keyDown = [this](const QString &key) { return efFiscalYear_KeyDown(key); };
    on(companyUi().efQtrEnds).lostFocus = whenEdited(companyUi().efQtrEnds, [this] { efQtrEnds_LostFocus(); });
    on(companyUi().efQtrEnds).keyDown = [this](const QString &key) { return efQtrEnds_KeyDown(key); };
    companyUi().lbQTRdata->cellAction = [this](int row, int column) { lbQTRdata_CellAction(row, column); };
    companyUi().lbQTRdata->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbQTRdata_CellKeyDown(row, column, key);
    };
    companyUi().lbAnnualData->cellKeyDown = [this](int row, int column, const QString &key) {
        return lbAnnualData_CellKeyDown(row, column, key);
    };
    companyUi().lbAnnualData->cellAction = [this](int row, int column) { lbAnnualData_CellAction(row, column); };
    on(companyUi().efPreparer).lostFocus = [this] { efPreparer_LostFocus(); };
    connect(companyUi().efPreparer, &QLineEdit::textChanged, this, &ssWindow::efPreparer_TextChange);
    connect(companyUi().pmExchange, &QComboBox::currentIndexChanged, this, &ssWindow::pmExchange_Change);
    connect(companyUi().pmDataSource, &QComboBox::currentIndexChanged, this, &ssWindow::pmDataSource_Change);
    connect(companyUi().pbFetchSSG, &QAbstractButton::clicked, this, &ssWindow::pbFetchSSG_Action);
    connect(companyUi().efSector, &QLineEdit::textChanged, this, &ssWindow::efSector_TextChange);
    on(companyUi().efDividend).lostFocus = whenEdited(companyUi().efDividend, [this] { efDividend_LostFocus(); });
    connect(companyUi().efDividend, &QLineEdit::textChanged, this, &ssWindow::efDividend_TextChange);
    on(companyUi().efDividend).keyDown = [this](const QString &key) { return efDividend_KeyDown(key); };
    on(companyUi().efACEestimate).keyDown = [this](const QString &key) { return efACEestimate_KeyDown(key); };
    on(companyUi().efACEestimate).lostFocus =
        whenEdited(companyUi().efACEestimate, [this] { efACEestimate_LostFocus(); });
    on(companyUi().efInsider).lostFocus = [this] { efInsider_LostFocus(); };
    connect(companyUi().efInsider, &QLineEdit::textChanged, this, &ssWindow::efInsider_TextChange);
    connect(companyUi().efInst, &QLineEdit::textChanged, this, &ssWindow::efInst_TextChange);
    connect(companyUi().efBeta, &QLineEdit::textChanged, this, &ssWindow::efBeta_TextChange);
    connect(companyUi().efSIC, &QLineEdit::textChanged, this, &ssWindow::efSIC_TextChange);
    on(companyUi().efNotes).keyDown = [this](const QString &key) { return efNotes_KeyDown(key); };
    connect(companyUi().efNotes, &QPlainTextEdit::textChanged, this, &ssWindow::efNotes_TextChange);
    on(companyUi().efSourceDate).keyDown = [this](const QString &key) { return efSourceDate_KeyDown(key); };
    on(companyUi().efSourceDate).lostFocus = whenEdited(companyUi().efSourceDate, [this] { efSourceDate_LostFocus(); });
    connect(companyUi().efSourceDate, &QLineEdit::textChanged, this, &ssWindow::efSourceDate_TextChange);
    connect(companyUi().btpreparer, &ArrowButton::pressed, this, &ssWindow::btpreparer_Pressed);
    connect(companyUi().efDescription, &QPlainTextEdit::textChanged, this, &ssWindow::efDescription_TextChange);
    connect(companyUi().efQuoteDate, &QLineEdit::textChanged, this,
            [this](const QString &date) { m_document.setQuoteDate(date); });
    on(companyUi().efPrefAuth).lostFocus = whenEdited(companyUi().efPrefAuth, [this] { efPrefAuth_LostFocus(); });
    on(companyUi().efCommonAuth).lostFocus = whenEdited(companyUi().efCommonAuth, [this] { efCommonAuth_LostFocus(); });
    connect(companyUi().efPrefIssued, &QLineEdit::textChanged, this, &ssWindow::efPrefIssued_TextChange);
    connect(companyUi().efCommonIssued, &QLineEdit::textChanged, this, &ssWindow::efCommonIssued_TextChange);
    on(companyUi().efPrefDiv).lostFocus = whenEdited(companyUi().efPrefDiv, [this] { efPrefDiv_LostFocus(); });
    connect(companyUi().efDiluted, &QLineEdit::textChanged, this, &ssWindow::efDiluted_TextChange);
    companyUi().Matchlist->cellClick = [this](int row, int column, int x, int y) {
        return Matchlist_CellClick(row, column, x, y);
    };
    companyUi().Matchlist->keyDown = [this](const QString &key) { return Matchlist_KeyDown(key); };
    companyUi().Matchlist->cellBackgroundPaint = [this](QPainter &g, int row, int column) {
        return Matchlist_CellBackgroundPaint(g, row, column);
    };
    companyUi().Matchlist->mouseMove = [this](int x, int y) { Matchlist_MouseMove(x, y); };
    companyUi().Matchlist->mouseExit = [this] { Matchlist_MouseExit(); };
    companyUi().Matchlist->gotFocus = [this] { Matchlist_GotFocus(); };
}
