#include "study_window/CompanyDataPageView.h"

#include "study_window/GridCells.h"
#include "study_window/GridPaint.h"
#include "study_window/PageControls.h"
#include "study_window/PageFollower.h"

#include "controls/FormControls.h"
#include "controls/FormList.h"
#include "library/SymbolSearch.h"
#include "settings/Settings.h"
#include "study/CompanyFields.h"
#include "study/DataEntry.h"
#include "study/StudyLines.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include "ui_CompanyDataPage.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <optional>

using gridpaint::fillCell;
using gridpaint::LightBlue;
using gridpaint::setColumns;
using gridpaint::White;
using looks::setTextColour;
using text::format;
using text::toNumber;
using wiring::isReturnOrEnter;
using wiring::kEnterKey;
using wiring::kReturnKey;
using wiring::kTabKey;
using wiring::on;
using wiring::whenEdited;
namespace line = study::line;

namespace {

constexpr study::GridWalk kQuarterlyWalk{study::kQuarterRows, 1, 3};
// Tab at a row's end goes on to the next year's first figure: the years are no typing stop.
constexpr study::GridWalk kAnnualWalk{study::kYears, 1, study::kAnnualColumns - 1};

const QString kLineFeedKey = QString(QChar(10));
const QString kEscapeKey = QString(QChar(27));
const QString kDownKey = QString(QChar(31));

QString withoutCommas(QString text)
{
    return text.remove(u',');
}

// A stored text too long to show whole is shown in part, in a field that cannot be typed into:
// what the field holds is then never taken for the text.
void showStored(QLineEdit *field, const QString &text)
{
    field->setText(text::shownInField(text));
    field->setReadOnly(text::isCutInField(text));
}

void showStored(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text::shownInField(text));
    box->setReadOnly(text::isCutInField(text));
}

// Sets a field's text without raising its change handler: the values that loading only shows
// must not be rounded into the study.
void setQuietly(QLineEdit *field, const QString &text)
{
    const QSignalBlocker quiet(field);
    showStored(field, text);
}

// The user is typing into the field: it has the focus and keys changed its text.
bool isTyping(const QLineEdit *field)
{
    return field->hasFocus() && field->isModified();
}

// A price field left with text shows it tidied; false when it was left empty.
bool tidyPrice(QLineEdit *field)
{
    if (field->text().isEmpty())
        return false;
    field->setText(withoutCommas(field->text()));
    field->setText(study::tidiedPrice(field->text()));
    return true;
}

} // namespace

CompanyDataPageView::CompanyDataPageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent)
    : QWidget(parent), m_document(document), m_settings(settings), m_ui(std::make_unique<Ui::CompanyDataPage>())
{
    m_ui->setupUi(this);
    // Both grids stripe their rows and never sort.
    for (FormList *list : {m_ui->lbQTRdata, m_ui->lbAnnualData}) {
        list->sortColumn = [](int) { return true; };
        list->cellBackgroundPaint = [](QPainter &g, int row, int) {
            return fillCell(g, row % 2 == 0 ? LightBlue : White);
        };
    }
    connectControls();
    new PageFollower(this, m_document, study::StudyDocument::Change::Lines, [this] { showDocument(); });
}

CompanyDataPageView::~CompanyDataPageView() = default;

void CompanyDataPageView::open()
{
    m_ui->lbQTRdata->setRowsShown(6);
    setColumns(m_ui->lbQTRdata, 0, 0, FormList::AlignRight, false);
    setColumns(m_ui->lbQTRdata, 1, 3, FormList::AlignRight, true);
    m_ui->lbAnnualData->setRowsShown(11);
    setColumns(m_ui->lbAnnualData, 0, 0, FormList::AlignCenter, true);
    setColumns(m_ui->lbAnnualData, 1, 9, FormList::AlignRight, true);
    // A year is typed only on purpose, into a clicked cell.
    m_ui->lbAnnualData->setColumnTabStop(0, false);

    if (!m_settings.Preparer.isEmpty() && m_ui->efPreparer->text().isEmpty())
        m_ui->efPreparer->setText(m_settings.Preparer);
    m_ui->pmExchange->setCurrentIndex(-1);
    m_ui->pmExchange->setCurrentIndex(study::exchangeRowOnOpen(m_document.line(line::ExchangeCode)));
    if (const auto row = study::dataSourceRowOnOpen(m_document.line(line::DataSourceCode)))
        m_ui->pmDataSource->setCurrentIndex(*row);
    m_ui->efSector->setText(m_document.line(line::StudySector));
    m_ui->stDate->setText(study::dateShown(QDate::currentDate()));
}

// ---- The fields from the lines

bool CompanyDataPageView::showLineText(QLineEdit *field, bool holdsLine, const QString &text)
{
    // What the user is typing, or left as they typed it, stays under the cursor.
    if (holdsLine || field->text() == text || isTyping(field))
        return false;
    setQuietly(field, text);
    return true;
}

void CompanyDataPageView::showDocument()
{
    const study::StudyLines &l = m_document.lines();
    const auto moved = [&](int n, int count = 1) { return m_shown.moved(l, n, count); };
    // A field that stands for line n, showing `text` for it.
    const auto show = [&](QLineEdit *field, int n, const QString &text) {
        return moved(n) && showLineText(field, field->text() == l[n], text);
    };
    const auto showAsStored = [&](QLineEdit *field, int n) { return show(field, n, l[n]); };

    // An empty line leaves the user's own name, as a new study shows it.
    if (!l[line::PreparedBy].isEmpty())
        showAsStored(m_ui->efPreparer, line::PreparedBy);
    showAsStored(m_ui->efCompanyName, line::StudyCompanyName);
    showAsStored(m_ui->efTickerSymbol, line::TickerSymbol);
    // The popups show the nearest row; the study keeps its own text until the user picks one.
    if (moved(line::ExchangeCode)) {
        const QSignalBlocker quiet(m_ui->pmExchange);
        m_ui->pmExchange->setCurrentIndex(study::exchangeRow(l[line::ExchangeCode]));
    }
    if (moved(line::DataSourceCode)) {
        const QSignalBlocker quiet(m_ui->pmDataSource);
        const QString &source = l[line::DataSourceCode];
        // A loaded study that names none shows "Other"; a new window's blank study no row.
        m_ui->pmDataSource->setCurrentIndex(source.isEmpty() && !m_showsLoadedStudy ? -1
                                                                                    : study::dataSourceRow(source));
    }
    for (const auto &[field, n] : {std::pair{m_ui->efCurrentPrice, int(line::CurrentPrice)},
                                   {m_ui->efYearHigh, line::FiftyTwoWeekHigh},
                                   {m_ui->efYearLow, line::FiftyTwoWeekLow}})
        show(field, n, study::fieldAmountShown(l[n]));
    for (const auto &[field, n] : {std::pair{m_ui->efPrefAuth, int(line::PreferredSharesAuthorized)},
                                   {m_ui->efPrefIssued, line::PreferredSharesIssued},
                                   {m_ui->efCommonAuth, line::CommonSharesAuthorized},
                                   {m_ui->efCommonIssued, line::CommonSharesIssued},
                                   {m_ui->efDiluted, line::PotentialDilution},
                                   {m_ui->efPrefDiv, line::PreferredDividend},
                                   {m_ui->efSourceDate, line::DataDate},
                                   {m_ui->efInsider, line::InsiderOwnership},
                                   {m_ui->efIndustry, line::StudyIndustry},
                                   {m_ui->efDividend, line::CurrentDividend},
                                   {m_ui->efSIC, line::SICCode},
                                   {m_ui->efQtrEnds, line::QuarterEndDate}})
        showAsStored(field, n);
    show(m_ui->efDebt, line::Debt, study::fieldAmountShown(l[line::Debt]));
    show(m_ui->efTotCap, line::TotalCapitalization, study::fieldAmountShown(l[line::TotalCapitalization]));
    // Worked out again as leaving either field does, not while one is being typed into.
    if ((moved(line::Debt) || moved(line::TotalCapitalization)) && !l[line::TotalCapitalization].isEmpty() &&
        !isTyping(m_ui->efDebt) && !isTyping(m_ui->efTotCap))
        showDebtPercentage();
    if (moved(line::FiscalYearEnd) || moved(line::LastFiscalYear)) {
        // The field keeps the date as typed or fetched while it names the study's last fiscal year.
        const QString typed = m_ui->efFiscalYear->text();
        const bool holdsLines =
            !typed.isEmpty() && study::fiscalYearOnReturn(typed).lastFiscalYear == l[line::LastFiscalYear];
        showLineText(m_ui->efFiscalYear, holdsLines,
                     study::fiscalYearShown(l[line::FiscalYearEnd], l[line::LastFiscalYear]).value_or(QString()));
    }
    const QString &institutional = l[line::InstitutionalShares];
    show(m_ui->efInst, line::InstitutionalShares,
         institutional.isEmpty() ? QString() : study::institutionalSharesShown(institutional));
    if ((moved(line::InstitutionalShares) || moved(line::CommonSharesIssued)) && !isTyping(m_ui->efInst)) {
        const auto ownership = institutional.isEmpty()
                                   ? std::nullopt
                                   : study::institutionalOwnership(institutional, l[line::CommonSharesIssued]);
        m_ui->stInstOwnership->setText(ownership.value_or(QString()));
        m_ui->stInstOwnership->setVisible(ownership.has_value());
    }
    if (moved(line::AnalystEPSGrowth)) {
        // The field holds a percentage, the line a fraction.
        const QString &growth = l[line::AnalystEPSGrowth];
        const QString typed = m_ui->efACEestimate->text();
        const bool holdsLine =
            study::isEntered(typed) && format(toNumber(typed) / 100, u"-#.000") == growth && !growth.isEmpty();
        showLineText(m_ui->efACEestimate, holdsLine,
                     growth.isEmpty() ? QString() : study::growthPercent(growth, u"-#.0"));
    }
    // Shown as stored: the field's text would not give every character back unchanged. Notes
    // with line breaks, as the library keeps them, stand for the line they make; the field shows
    // them, or their start when they are too long for it.
    if (moved(line::StudyNotes) && !m_ui->efNotes->hasFocus() &&
        !study::givesNotesLine(m_document.notes(), l[line::StudyNotes])) {
        const QSignalBlocker quiet(m_ui->efNotes);
        showStored(m_ui->efNotes, l[line::StudyNotes]);
    }
    if (moved(line::StudySector) && l[line::StudySector].size() > 2)
        showAsStored(m_ui->efSector, line::StudySector);
    if (moved(line::Beta))
        showLineText(m_ui->efBeta, m_ui->efBeta->text() == l[line::Beta], study::fillPosition(l).beta);
    showAnnualGrid();
    showQuarterGrid();
    m_shown.seen(l);
}

void CompanyDataPageView::clearStudyFields()
{
    for (QLineEdit *field : {m_ui->efPreparer, m_ui->efCapital, m_ui->efFiscalYear, m_ui->efInsider, m_ui->efInst,
                             m_ui->efACEestimate, m_ui->efSector, m_ui->efDividend})
        setQuietly(field, QString());
    {
        const QSignalBlocker quiet(m_ui->efNotes);
        showStored(m_ui->efNotes, QString());
    }
    m_document.setNotes({});
    m_ui->stInstOwnership->hide();
    // Every field shows the next study, also where it holds what the one before did.
    m_shown.forget();
    m_showsLoadedStudy = true;
}

void CompanyDataPageView::enterField(int n, const QString &text)
{
    // A text that gives the line it had changes nothing.
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.setLine(n, text);
}

// ---- Name, capitalization and debt, industry

void CompanyDataPageView::efTotCap_LostFocus()
{
    // A capitalization of nothing leaves the percentage as it is.
    if (const auto percentage = study::debtPercentage(m_ui->efDebt->text(), m_ui->efTotCap->text()))
        m_ui->efCapital->setText(*percentage);
}

void CompanyDataPageView::showDebtPercentage()
{
    const QSignalBlocker quiet(m_ui->efCapital);
    efTotCap_LostFocus();
    showCapitalColour();
}

void CompanyDataPageView::showCapitalColour()
{
    setTextColour(m_ui->efCapital,
                  study::debtPercentageIsHigh(m_ui->efCapital->text()) ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void CompanyDataPageView::efCapital_TextChange()
{
    showCapitalColour();
    m_document.setModified(true);
}

void CompanyDataPageView::efIndustry_LostFocus()
{
    m_document.setLine(line::StudyIndustry, m_ui->efIndustry->text());
    // The line follows each key quietly; the study is marked as the field is left.
    m_document.setModified(true);
}

// ---- Prices

void CompanyDataPageView::efCurrentPrice_LostFocus()
{
    if (!tidyPrice(m_ui->efCurrentPrice))
        return;
    m_document.setLine(line::CurrentPrice, m_ui->efCurrentPrice->text());
    if (m_ui->stDate->text().isEmpty())
        m_ui->stDate->setText(study::dateShown(QDate::currentDate()));
}

void CompanyDataPageView::efYearHigh_LostFocus()
{
    if (!tidyPrice(m_ui->efYearHigh))
        return;
    m_document.setLine(line::FiftyTwoWeekHigh, m_ui->efYearHigh->text());
}

void CompanyDataPageView::efYearLow_LostFocus()
{
    if (!tidyPrice(m_ui->efYearLow))
        return;
    m_document.setLine(line::FiftyTwoWeekLow, m_ui->efYearLow->text());
}

// ---- Fiscal year end and latest quarter end

void CompanyDataPageView::enterFiscalYear(const study::FiscalYearLines &lines)
{
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.edit([&lines](study::StudyLines &study) {
        study[line::FiscalYearEnd] = lines.fiscalYearEnd;
        study[line::LastFiscalYear] = lines.lastFiscalYear;
    });
    emit fiscalYearEntered();
}

void CompanyDataPageView::efFiscalYear_LostFocus()
{
    if (m_ui->efFiscalYear->text().contains(u'-'))
        m_ui->efFiscalYear->setText(study::slashDate(m_ui->efFiscalYear->text()));
    if (!study::isEntered(m_ui->efFiscalYear->text()))
        return;
    emit fiscalYearToEnter();
    enterFiscalYear(study::fiscalYearOnLeaving(m_ui->efFiscalYear->text()));
}

bool CompanyDataPageView::efFiscalYear_KeyDown(const QString &key)
{
    if (!isReturnOrEnter(key) || !study::isEntered(m_ui->efFiscalYear->text()))
        return false;
    emit fiscalYearToEnter();
    enterFiscalYear(study::fiscalYearOnReturn(m_ui->efFiscalYear->text()));
    return false;
}

void CompanyDataPageView::enterQuarterEnd()
{
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.setLine(line::QuarterEndDate, m_ui->efQtrEnds->text());
    emit quarterEndEntered();
}

void CompanyDataPageView::efQtrEnds_LostFocus()
{
    if (m_ui->efQtrEnds->text().contains(u'-'))
        m_ui->efQtrEnds->setText(study::slashDate(m_ui->efQtrEnds->text()));
    if (study::isEntered(m_ui->efQtrEnds->text()))
        enterQuarterEnd();
}

bool CompanyDataPageView::efQtrEnds_KeyDown(const QString &key)
{
    if (isReturnOrEnter(key) && study::isEntered(m_ui->efQtrEnds->text()))
        enterQuarterEnd();
    return false;
}

// ---- Exchange, data source, sector, source date, notes

void CompanyDataPageView::pmExchange_Change()
{
    if (m_ui->pmExchange->currentIndex() < 0)
        return;
    enterField(line::ExchangeCode, study::exchangeCode(m_ui->pmExchange->currentIndex()));
}

void CompanyDataPageView::pmDataSource_Change()
{
    if (m_ui->pmDataSource->currentIndex() < 0)
        return;
    enterField(line::DataSourceCode, study::dataSourceCode(m_ui->pmDataSource->currentIndex()));
}

void CompanyDataPageView::efSector_TextChange()
{
    enterField(line::StudySector, m_ui->efSector->text());
}

void CompanyDataPageView::efSourceDate_LostFocus()
{
    if (m_ui->efSourceDate->text().contains(u'-'))
        m_ui->efSourceDate->setText(study::slashDate(m_ui->efSourceDate->text()));
}

bool CompanyDataPageView::markTyped(const QString &key)
{
    // Neither the Tab that leaves the field nor a modifier alone is a key typed into it.
    if (key.isEmpty() || key == kTabKey)
        return false;
    m_document.setModified(true);
    return false;
}

void CompanyDataPageView::efNotes_TextChange()
{
    // Pasted, cut, dropped or undone notes are an edit as typed ones are; the window fills them
    // quietly.
    const study::StudyDocument::UserEdit edit(m_document);
    m_document.setNotes(m_ui->efNotes->toPlainText());
    m_document.setLine(line::StudyNotes, study::notesLine(m_document.notes()));
}

// ---- Current dividend and the analysts' estimate

void CompanyDataPageView::efDividend_TextChange()
{
    const QString typed = m_ui->efDividend->text();
    // Emptying the field empties the line; a field that was empty already changes nothing.
    if (!study::isEntered(typed) && m_document.line(line::CurrentDividend).isEmpty())
        return;
    enterField(line::CurrentDividend, study::isEntered(typed) ? typed : QString());
}

void CompanyDataPageView::efDividend_LostFocus()
{
    if (!study::isEntered(m_ui->efDividend->text()))
        return;
    m_ui->efDividend->setText(format(toNumber(m_ui->efDividend->text()), u"#.000"));
    m_document.setLine(line::CurrentDividend, m_ui->efDividend->text());
}

void CompanyDataPageView::efACEestimate_LostFocus()
{
    if (!study::isEntered(m_ui->efACEestimate->text())) {
        if (m_document.line(line::AnalystEPSGrowth).isEmpty())
            return;
        // As a study without an estimate loads.
        m_document.setLine(line::AnalystEPSGrowth, QString());
        emit aceEstimateEntered(QString());
    } else {
        m_ui->efACEestimate->setText(format(toNumber(m_ui->efACEestimate->text()), u"-#.00"));
        m_document.setLine(line::AnalystEPSGrowth, format(toNumber(m_ui->efACEestimate->text()) / 100, u"-#.000"));
        emit aceEstimateEntered(m_ui->efACEestimate->text());
    }
    m_document.setModified(true);
}

// ---- Share fields

void CompanyDataPageView::enterShareField(int n, const QString &text)
{
    enterField(n, text);
}

// ---- What the window's other pages and the fetches read and fill

QWidget *CompanyDataPageView::field(Field field) const
{
    switch (field) {
    case Field::CompanyName:
        return m_ui->efCompanyName;
    case Field::TotalCapitalization:
        return m_ui->efTotCap;
    case Field::CommonShares:
        return m_ui->efCommonIssued;
    case Field::Sector:
        return m_ui->efSector;
    case Field::Industry:
        return m_ui->efIndustry;
    case Field::Dividend:
        return m_ui->efDividend;
    case Field::FiscalYear:
        return m_ui->efFiscalYear;
    case Field::QuarterEnd:
        return m_ui->efQtrEnds;
    case Field::CurrentPrice:
        return m_ui->efCurrentPrice;
    case Field::YearHigh:
        return m_ui->efYearHigh;
    case Field::YearLow:
        return m_ui->efYearLow;
    case Field::QuoteDate:
        return m_ui->efQuoteDate;
    case Field::SourceDate:
        return m_ui->efSourceDate;
    case Field::Preparer:
        return m_ui->efPreparer;
    case Field::AceEstimate:
        return m_ui->efACEestimate;
    case Field::Beta:
        return m_ui->efBeta;
    case Field::Description:
        return m_ui->efDescription;
    case Field::Notes:
        return m_ui->efNotes;
    case Field::StudyDate:
        return m_ui->stDate;
    }
    Q_UNREACHABLE();
}

QString CompanyDataPageView::fieldText(Field which) const
{
    QWidget *shown = field(which);
    if (auto *edit = qobject_cast<QLineEdit *>(shown))
        return edit->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(shown))
        return plain->toPlainText();
    return static_cast<QLabel *>(shown)->text();
}

void CompanyDataPageView::showFieldText(Field which, const QString &text, bool quietly)
{
    QWidget *shown = field(which);
    {
        const QScopedValueRollback showing(m_showingField, true);
        const QSignalBlocker quiet(quietly ? shown : nullptr);
        if (auto *edit = qobject_cast<QLineEdit *>(shown))
            showStored(edit, text);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(shown))
            showStored(plain, text);
        else
            static_cast<QLabel *>(shown)->setText(text::shownInLine(text));
    }
    // Shown quietly too, the notes are what the library row takes; a text shown in part stays
    // whole there.
    const bool cut = text::isCutInField(text);
    if (which == Field::Notes) {
        m_document.setNotes(cut ? text : m_ui->efNotes->toPlainText());
        // The field's own handler stored the line from the part on show.
        if (cut && !quietly)
            m_document.setLine(line::StudyNotes, study::notesLine(text));
    } else if (which == Field::Description && cut)
        m_document.setDescription(text);
}

void CompanyDataPageView::setDescriptionTip(const QString &tip)
{
    m_ui->efDescription->setToolTip(text::shownInLine(tip));
}

void CompanyDataPageView::showExchange(int row)
{
    m_ui->pmExchange->setCurrentIndex(row);
}

void CompanyDataPageView::showDataSource(int row)
{
    m_ui->pmDataSource->setCurrentIndex(row);
}

void CompanyDataPageView::showFetchButton(bool freeData)
{
    m_ui->pbFreeData->setVisible(freeData);
    m_ui->pbFreeData->setDefault(freeData);
    m_ui->pbFetchSSG->setVisible(!freeData);
    m_ui->pbFetchSSG->setDefault(!freeData);
}

void CompanyDataPageView::showProgress(bool turning)
{
    m_ui->progresswheel2->setVisible(turning);
}

void CompanyDataPageView::showPriceWarning()
{
    m_ui->GOOGwarning->show();
}

void CompanyDataPageView::showEarnings(const QString &label)
{
    m_ui->stEarnings->setTextFormat(Qt::PlainText);
    m_ui->stEarnings->setText(label);
}

void CompanyDataPageView::takeFocus()
{
    m_ui->efTickerSymbol->setFocus();
}

QList<QLineEdit *> CompanyDataPageView::numberFields() const
{
    return {m_ui->efTotCap,  m_ui->efDebt,     m_ui->efCapital,     m_ui->efCurrentPrice, m_ui->efYearHigh,
            m_ui->efYearLow, m_ui->efDividend, m_ui->efACEestimate, m_ui->efInsider,      m_ui->efInst,
            m_ui->efBeta,    m_ui->efPrefAuth, m_ui->efCommonAuth,  m_ui->efPrefIssued,   m_ui->efCommonIssued,
            m_ui->efPrefDiv, m_ui->efDiluted};
}

// ---- The ticker and its type-ahead list of matching symbols from the symbols database

void CompanyDataPageView::setSymbols(std::function<const QSqlDatabase &()> database)
{
    m_symbols = std::move(database);
}

QString CompanyDataPageView::ticker() const
{
    return m_ui->efTickerSymbol->text();
}

void CompanyDataPageView::hideTickerMatches()
{
    m_ui->Matchlist->hide();
}

QPushButton *CompanyDataPageView::shownFetchButton() const
{
    return m_ui->pbFreeData->isHidden() ? m_ui->pbFetchSSG : m_ui->pbFreeData;
}

void CompanyDataPageView::efTickerSymbol_TextChange()
{
    m_document.setModified(true);
    m_ui->Matchlist->setRowCount(0);
    const QString ticker = m_ui->efTickerSymbol->text();
    // The list answers the user's keys; a study's own ticker is shown quietly and not looked up.
    if (!symbols::isLookedUp(ticker)) {
        m_ui->Matchlist->hide();
        return;
    }
    const auto matches =
        symbols::typeAheadMatches(m_symbols(), ticker, text::sameWord(m_settings.DataService, u"Vexo"));
    if (!matches) {
        m_ui->Matchlist->hide();
        return;
    }
    m_ui->Matchlist->setRowCount(int(matches->size()));
    for (int row = 0; row < matches->size(); ++row) {
        m_ui->Matchlist->setCell(row, 0, matches->at(row).symbol);
        m_ui->Matchlist->setCell(row, 1, matches->at(row).name);
    }
    m_ui->Matchlist->show();
    m_ui->Matchlist->raise();
}

bool CompanyDataPageView::efTickerSymbol_KeyDown(const QString &key)
{
    if (key == kDownKey) {
        if (m_ui->Matchlist->rowCount() > 0)
            m_ui->Matchlist->selectRow(0);
        // A hidden list takes no focus.
        m_ui->Matchlist->show();
        m_ui->Matchlist->raise();
        m_ui->Matchlist->setFocus(Qt::OtherFocusReason);
    }
    const QString ticker = m_ui->efTickerSymbol->text();
    if (key == kTabKey || key == kReturnKey || key == kEnterKey || ticker.isEmpty() || ticker == u" " ||
        ticker.contains(u':'))
        m_ui->Matchlist->hide();
    // The fetch button answers Return as the window's default button, until a press of Fetch SSG.
    if (key == kReturnKey || key == kEnterKey) {
        if (QPushButton *fetch = shownFetchButton(); fetch->isDefault() && fetch->isEnabled())
            fetch->click();
    }
    return false;
}

void CompanyDataPageView::efTickerSymbol_LostFocus()
{
    // A field that shows only part of its line holds no edit.
    if (!m_ui->efTickerSymbol->isReadOnly())
        m_document.setLine(line::TickerSymbol, m_ui->efTickerSymbol->text());
    // Moving into the list keeps it on show.
    if (QApplication::focusWidget() != m_ui->Matchlist)
        m_ui->Matchlist->hide();
}

// The ticker field was left, and stored, with the typed text before the list took the choice.
void CompanyDataPageView::chooseTicker(const QString &symbol)
{
    m_ui->efTickerSymbol->setText(symbol);
    m_document.setLine(line::TickerSymbol, m_ui->efTickerSymbol->text());
}

bool CompanyDataPageView::Matchlist_KeyDown(const QString &key)
{
    if (key == kEscapeKey) {
        m_ui->Matchlist->hide();
        m_ui->Matchlist->clearSelection();
    } else if (key == kReturnKey || key == kLineFeedKey || key == kEnterKey) {
        const QList<QTableWidgetItem *> selected = m_ui->Matchlist->selectedItems();
        const int row = selected.isEmpty() ? -1 : selected.first()->row();
        chooseTicker(row < 0 ? QString() : m_ui->Matchlist->cell(row, 0));
        m_ui->Matchlist->hide();
    }
    return false;
}

void CompanyDataPageView::Matchlist_MouseMove(int x, int y)
{
    m_ui->Matchlist->clearSelection();
    const int row = m_ui->Matchlist->rowAt(m_ui->Matchlist->viewport()->mapFrom(m_ui->Matchlist, QPoint(x, y)).y());
    if (row >= 0)
        m_ui->Matchlist->selectRow(row);
}

// Each event goes to the handler named after its control and the event; a field that only keeps
// its line in step with its text writes it here.
void CompanyDataPageView::connectControls()
{
    const auto keepsLine = [this](QLineEdit *field, int n) {
        connect(field, &QLineEdit::textChanged, this, [this, n](const QString &text) { enterField(n, text); });
    };
    on(m_ui->efTickerSymbol).keyDown = [this](const QString &key) { return efTickerSymbol_KeyDown(key); };
    connect(m_ui->efTickerSymbol, &QLineEdit::textChanged, this, &CompanyDataPageView::efTickerSymbol_TextChange);
    on(m_ui->efTickerSymbol).lostFocus = [this] { efTickerSymbol_LostFocus(); };
    keepsLine(m_ui->efCompanyName, line::StudyCompanyName);
    on(m_ui->efTotCap).lostFocus = whenEdited(m_ui->efTotCap, [this] { efTotCap_LostFocus(); });
    keepsLine(m_ui->efTotCap, line::TotalCapitalization);
    on(m_ui->efDebt).lostFocus = whenEdited(m_ui->efDebt, [this] { efTotCap_LostFocus(); });
    keepsLine(m_ui->efDebt, line::Debt);
    connect(m_ui->efCapital, &QLineEdit::textChanged, this, &CompanyDataPageView::efCapital_TextChange);
    connect(m_ui->efIndustry, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_document.setLine(line::StudyIndustry, text); });
    on(m_ui->efIndustry).lostFocus = whenEdited(m_ui->efIndustry, [this] { efIndustry_LostFocus(); });
    on(m_ui->efCurrentPrice).lostFocus = whenEdited(m_ui->efCurrentPrice, [this] { efCurrentPrice_LostFocus(); });
    keepsLine(m_ui->efCurrentPrice, line::CurrentPrice);
    on(m_ui->efYearHigh).lostFocus = whenEdited(m_ui->efYearHigh, [this] { efYearHigh_LostFocus(); });
    keepsLine(m_ui->efYearHigh, line::FiftyTwoWeekHigh);
    on(m_ui->efYearLow).lostFocus = whenEdited(m_ui->efYearLow, [this] { efYearLow_LostFocus(); });
    keepsLine(m_ui->efYearLow, line::FiftyTwoWeekLow);
    on(m_ui->efFiscalYear).lostFocus = whenEdited(m_ui->efFiscalYear, [this] { efFiscalYear_LostFocus(); });
    on(m_ui->efFiscalYear).keyDown = [this](const QString &key) { return efFiscalYear_KeyDown(key); };
    on(m_ui->efQtrEnds).lostFocus = whenEdited(m_ui->efQtrEnds, [this] { efQtrEnds_LostFocus(); });
    on(m_ui->efQtrEnds).keyDown = [this](const QString &key) { return efQtrEnds_KeyDown(key); };
    m_ui->lbQTRdata->cellAction = [this](int row, int column) { lbQTRdata_CellAction(row, column); };
    m_ui->lbQTRdata->cellKeyDown = [this](int row, int column, const QString &key) {
        return gridcells::walkCells(m_ui->lbQTRdata, kQuarterlyWalk, row, column, key);
    };
    m_ui->lbAnnualData->cellKeyDown = [this](int row, int column, const QString &key) {
        return gridcells::walkCells(m_ui->lbAnnualData, kAnnualWalk, row, column, key);
    };
    m_ui->lbAnnualData->cellAction = [this](int row, int column) { lbAnnualData_CellAction(row, column); };
    on(m_ui->efPreparer).lostFocus = [this] {
        // A field that shows only part of its line holds no edit.
        if (!m_ui->efPreparer->isReadOnly())
            m_document.setLine(line::PreparedBy, m_ui->efPreparer->text());
    };
    connect(m_ui->efPreparer, &QLineEdit::textChanged, this, [this] { m_document.setModified(true); });
    connect(m_ui->pmExchange, &QComboBox::currentIndexChanged, this, &CompanyDataPageView::pmExchange_Change);
    connect(m_ui->pmDataSource, &QComboBox::currentIndexChanged, this, &CompanyDataPageView::pmDataSource_Change);
    // From a press on, Return no longer presses the button.
    connect(m_ui->pbFetchSSG, &QAbstractButton::clicked, this, [this] {
        m_ui->pbFetchSSG->setDefault(false);
        emit fetchAsked();
    });
    connect(m_ui->pbFreeData, &QAbstractButton::clicked, this, [this] {
        m_ui->pbFreeData->setDefault(false);
        emit freeDataAsked();
    });
    connect(m_ui->efSector, &QLineEdit::textChanged, this, &CompanyDataPageView::efSector_TextChange);
    on(m_ui->efDividend).lostFocus = whenEdited(m_ui->efDividend, [this] { efDividend_LostFocus(); });
    connect(m_ui->efDividend, &QLineEdit::textChanged, this, &CompanyDataPageView::efDividend_TextChange);
    on(m_ui->efDividend).keyDown = [this](const QString &key) {
        if (isReturnOrEnter(key))
            efDividend_LostFocus();
        return false;
    };
    on(m_ui->efACEestimate).keyDown = [this](const QString &key) { return markTyped(key); };
    on(m_ui->efACEestimate).lostFocus = whenEdited(m_ui->efACEestimate, [this] { efACEestimate_LostFocus(); });
    keepsLine(m_ui->efInsider, line::InsiderOwnership);
    connect(m_ui->efInst, &QLineEdit::textChanged, this, [this](const QString &text) {
        enterField(line::InstitutionalShares, study::institutionalSharesLine(text));
    });
    keepsLine(m_ui->efBeta, line::Beta);
    keepsLine(m_ui->efSIC, line::SICCode);
    on(m_ui->efNotes).keyDown = [this](const QString &key) { return markTyped(key); };
    connect(m_ui->efNotes, &QPlainTextEdit::textChanged, this, &CompanyDataPageView::efNotes_TextChange);
    on(m_ui->efSourceDate).keyDown = [this](const QString &key) { return markTyped(key); };
    on(m_ui->efSourceDate).lostFocus = whenEdited(m_ui->efSourceDate, [this] { efSourceDate_LostFocus(); });
    keepsLine(m_ui->efSourceDate, line::DataDate);
    // A click leaves the focus where it was, so the field is not left: the name on show is stored at once.
    connect(m_ui->btpreparer, &ArrowButton::pressed, this, [this] {
        m_ui->efPreparer->setText(m_settings.Preparer);
        m_document.setLine(line::PreparedBy, m_ui->efPreparer->text());
    });
    connect(m_ui->efDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showingField) {
            // A reply's description is a change, though none the user typed.
            m_document.setDescription(m_ui->efDescription->toPlainText());
            m_document.setModified(true);
            return;
        }
        const study::StudyDocument::UserEdit edit(m_document);
        m_document.setDescription(m_ui->efDescription->toPlainText());
    });
    // A date the user types is an edit; one a quote reply or a load shows is not.
    connect(m_ui->efQuoteDate, &QLineEdit::textChanged, this, [this](const QString &date) {
        std::optional<study::StudyDocument::UserEdit> edit;
        if (m_ui->efQuoteDate->isModified())
            edit.emplace(m_document);
        m_document.setQuoteDate(date);
    });
    on(m_ui->efPrefAuth).lostFocus = whenEdited(
        m_ui->efPrefAuth, [this] { enterShareField(line::PreferredSharesAuthorized, m_ui->efPrefAuth->text()); });
    on(m_ui->efCommonAuth).lostFocus = whenEdited(
        m_ui->efCommonAuth, [this] { enterShareField(line::CommonSharesAuthorized, m_ui->efCommonAuth->text()); });
    keepsLine(m_ui->efPrefIssued, line::PreferredSharesIssued);
    keepsLine(m_ui->efCommonIssued, line::CommonSharesIssued);
    on(m_ui->efPrefDiv).lostFocus =
        whenEdited(m_ui->efPrefDiv, [this] { enterShareField(line::PreferredDividend, m_ui->efPrefDiv->text()); });
    keepsLine(m_ui->efDiluted, line::PotentialDilution);
    m_ui->Matchlist->cellClick = [this](int row, int, int, int) {
        chooseTicker(m_ui->Matchlist->cell(row, 0));
        shownFetchButton()->click();
        m_ui->Matchlist->hide();
        return false;
    };
    m_ui->Matchlist->keyDown = [this](const QString &key) { return Matchlist_KeyDown(key); };
    m_ui->Matchlist->cellBackgroundPaint = [](QPainter &g, int, int) {
        g.fillRect(g.clipBoundingRect(), QColor(237, 243, 254));
        return false;
    };
    m_ui->Matchlist->mouseMove = [this](int x, int y) { Matchlist_MouseMove(x, y); };
    m_ui->Matchlist->mouseExit = [this] { m_ui->Matchlist->clearSelection(); };
    m_ui->Matchlist->gotFocus = [this] { m_ui->Matchlist->show(); };
}
