#pragma once

#include "study/DataCommands.h"
#include "study/DataEntry.h"
#include "study/StudyDocument.h"
#include "study/StudyGrids.h"
#include "study_window/PageFollower.h"

#include <QWidget>

#include <functional>
#include <memory>

struct AppSettings;
class QLineEdit;
class QPainter;
class QPushButton;
class QSqlDatabase;

namespace Ui {
class CompanyDataPage;
}

// The Company Data page: the company's fields, the annual and quarterly grids and the fetch
// controls. Each field writes what the user types into the document's lines; what the window must
// do after an edit, the page signals.
class CompanyDataPageView : public QWidget {
    Q_OBJECT

public:
    CompanyDataPageView(study::StudyDocument &document, const AppSettings &settings, QWidget *parent = nullptr);
    ~CompanyDataPageView() override;

    // The grids' rows and columns and the fields' first contents, as the form opens its controls.
    void open();

    // Another study: the fields only some studies fill are emptied, and every field shows the
    // study's lines again.
    void clearStudyFields();

    // The symbols database the ticker's type-ahead list searches.
    void setSymbols(std::function<const QSqlDatabase &()> database);
    // The ticker as the field shows it.
    QString ticker() const;
    // The type-ahead list goes.
    void hideTickerMatches();

    // The fields the window's other pages and the fetches read and fill, named as the user sees them.
    enum class Field {
        CompanyName,
        TotalCapitalization,
        CommonShares,
        Sector,
        Industry,
        Dividend,
        FiscalYear,
        QuarterEnd,
        CurrentPrice,
        YearHigh,
        YearLow,
        QuoteDate,
        SourceDate,
        Preparer,
        AceEstimate,
        Beta,
        Description,
        Notes,
        StudyDate
    };
    QString fieldText(Field field) const;
    // Shows `text` in the field; its handler stores it as typing would, unless `quietly`.
    void showFieldText(Field field, const QString &text, bool quietly = false);
    // The description's tip, as the sector page gives it.
    void setDescriptionTip(const QString &tip);
    // The popups' rows, as a fetch finds them.
    void showExchange(int row);
    void showDataSource(int row);
    // Fetch SSG or Fetch Data, as the data service in use fetches; either answers Return.
    void showFetchButton(bool freeData);
    // The wheel that turns while a request is out.
    void showProgress(bool turning);
    // The fallback prices are unadjusted.
    void showPriceWarning();
    // The earnings announcement's line under the fetch controls.
    void showEarnings(const QString &label);
    // Typing starts in the ticker.
    void takeFocus();
    // The fields that take only numbers.
    QList<QLineEdit *> numberFields() const;

    // Add 1 Quarter and Add 1 Year as the grids show them until the study is next written.
    void showAddedQuarter(const study::QuarterAddition &added);
    void showAddedYear(const study::YearAddition &added);
    // The annual cells as an added year finds them; once it is undone, each cell that still stands
    // for its line shows it as it did before, typed or as loading shows it.
    void keepCellsBeforeAddedYear();
    void showCellsBeforeAddedYear();

    // What the grids show, into the lines.
    void enterAnnual();
    // The annual grid into the lines once it shows other than the addition of a year showed: the
    // lines hold the addition as shown, and a year that reads "NA" but was not left out stays in.
    void enterAddedYear();
    void enterQuarters();

    // A reply's figures go into the study's lines, each only while its line holds what it held when
    // the request went out (`asked`), so a figure the user typed meanwhile stays; the grid then
    // shows the figures taken.
    void putFetchedAnnual(const study::FetchedAnnual &fetched, const study::StudyLines &asked);
    void putFetchedQuarters(const study::FetchedQuarters &fetched, const study::StudyLines &asked);
    // Marks the study changed, and the title with it, for a reply that filled a cell.
    void markFetchedChange();
    // The fields a reply fills. Each shows the text, and its handler stores it, only while the
    // lines it stands for hold what they held; true when the field took it.
    static QList<int> fetchedFieldLines(Field field);
    bool putFetchedText(Field field, const study::StudyLines &asked, const QString &text);

signals:
    // The fiscal year-end is about to go into the lines: a year added only to the grid goes first.
    void fiscalYearToEnter();
    // The fiscal year-end or the latest quarter's end went into the lines: the grids' labels follow.
    void fiscalYearEntered();
    void quarterEndEntered();
    // The analysts' estimate as typed, percent, for the Graph page; empty for none.
    void aceEstimateEntered(const QString &percent);
    // A figure typed into a grid went into the lines: an addition can no longer be undone, and
    // what follows the quarters or the years is shown again.
    void quartersEdited();
    void yearsEdited();
    // Fetch SSG or Fetch Data was pressed.
    void fetchAsked();
    void freeDataAsked();

private:
    // The fields and grids show the document's lines as they stand, quietly: no field handler
    // runs, and what the user is typing stays (PageFollower calls it on each change of the lines).
    void showDocument();
    void showAnnualGrid();
    void showQuarterGrid();
    // Quietly, unless the field holds its line already or is being typed into; true when shown.
    bool showLineText(QLineEdit *field, bool holdsLine, const QString &text);
    void showDebtPercentage();
    void showCapitalColour();

    // What the grids hold as typed: the annual cells, and the quarters' values (sales, EPS,
    // dividend) by row.
    study::AnnualCells annualCells() const;
    study::QuarterValues quarterCells() const;

    void connectControls();
    // A field's text into its line, as an edit.
    void enterField(int line, const QString &text);

    void efTotCap_LostFocus();
    void efCapital_TextChange();
    void efIndustry_LostFocus();
    void efCurrentPrice_LostFocus();
    void efYearHigh_LostFocus();
    void efYearLow_LostFocus();
    void efFiscalYear_LostFocus();
    bool efFiscalYear_KeyDown(const QString &key);
    void enterFiscalYear(const study::FiscalYearLines &lines);
    void efQtrEnds_LostFocus();
    bool efQtrEnds_KeyDown(const QString &key);
    void enterQuarterEnd();
    void pmExchange_Change();
    void pmDataSource_Change();
    void efSector_TextChange();
    void efSourceDate_LostFocus();
    void efNotes_TextChange();
    void efDividend_TextChange();
    void efDividend_LostFocus();
    void efACEestimate_LostFocus();
    // A key typed into a field whose line is written only when it is left.
    bool markTyped(const QString &key);
    void enterShareField(int line, const QString &text);

    // The ticker and its type-ahead list of matching symbols.
    bool efTickerSymbol_KeyDown(const QString &key);
    void efTickerSymbol_TextChange();
    void efTickerSymbol_LostFocus();
    void chooseTicker(const QString &symbol);
    bool Matchlist_KeyDown(const QString &key);
    void Matchlist_MouseMove(int x, int y);
    // Fetch SSG or, where it shows, Fetch Data.
    QPushButton *shownFetchButton() const;

    // The grids.
    void lbQTRdata_CellAction(int row, int column);
    void lbAnnualData_CellAction(int row, int column);
    void annualYearAction(int row);
    QWidget *field(Field field) const;

    study::StudyDocument &m_document;
    const AppSettings &m_settings;
    const std::unique_ptr<Ui::CompanyDataPage> m_ui;
    std::function<const QSqlDatabase &()> m_symbols;
    ShownLines m_shown;
    study::AnnualCells m_annualBeforeYear; // the annual cells an addition of a year found
    study::AnnualCells m_addedYearCells;   // and those it showed
    bool m_showsLoadedStudy = false;       // a study was loaded, not only typed into a new window
    bool m_showingField = false;           // the window shows a text in a field: no typing of the user's
};
