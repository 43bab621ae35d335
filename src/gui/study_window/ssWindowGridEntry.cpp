// The editable grids of the Company Data page: the annual and quarterly figures. An accepted cell
// is reformatted and written back.
#include "study_window/ssWindow.h"

#include "study_window/GridCells.h"
#include "study_window/GridPaint.h"
#include "study_window/ssWindowWiring.h"

#include "dialogs/NumberFields.h"
#include "dialogs/Prompts.h"
#include "study/CompanyFields.h"
#include "study/DataEntry.h"
#include "study/StudyGrids.h"
#include "text/NumberText.h"

#include <QLineEdit>
#include <QPainter>
#include <QTimer>

using text::format;
using text::toNumber;
namespace line = study::line;
using gridpaint::stripe;

namespace {

// Columns 1 to 3 are the value cells. Column 0 is no stop here, and lbQTRdata_CellAction ignores
// it as well.
constexpr study::GridWalk kQuarterlyWalk{study::kQuarterRows, 1, 3};
// Tab at a row's end goes on to the next year's first figure: the years are no typing stop.
constexpr study::GridWalk kAnnualWalk{study::kYears, 1, study::kAnnualColumns - 1};

// The line a quarterly value cell (columns 1 to 3) shows.
int quarterlyLine(int row, int column)
{
    // In column order: 1 is sales, 2 is EPS, 3 is the dividend. Column 0 has no block and would
    // index before the array, so callers must rule it out first.
    static const int blocks[] = {line::QuarterSales, line::QuarterEPS, line::QuarterDividend};
    // The grid shows the last kQuarterRows of the kQuarters stored in each block. Row 0 therefore
    // starts kQuarters - kQuarterRows lines in, and the last row lands on the block's last line,
    // kQuarters - 1.
    return blocks[column - 1] + study::kQuarters - study::kQuarterRows + row;
}

} // namespace

void ssWindow::editCell(FormList *list, int row, int column)
{
    gridcells::editCell(list, row, column);
}

bool ssWindow::walkCells(FormList *list, const study::GridWalk &walk, int row, int column, const QString &key)
{
    return gridcells::walkCells(list, walk, row, column, key);
}

void ssWindow::refuseCell(FormList *list, int row, int column)
{
    gridcells::refuseCell(this, list, row, column);
}

void ssWindow::sayNotANumber(const QString &typed, const QString &keeper)
{
    numberfields::sayNotANumber(this, typed, keeper);
}

// ---- Quarterly grid

bool ssWindow::lbQTRdata_CellKeyDown(int row, int column, const QString &key)
{
    return walkCells(companyUi().lbQTRdata, kQuarterlyWalk, row, column, key);
}

// Refusing a cell, or passing through an empty one, returns before anything is stored. Any other
// outcome puts the final text into the grid first, then carries the grid into the lines and renews
// what depends on them.
void ssWindow::lbQTRdata_CellAction(int row, int column)
{
    if (column < 1)
        return;
    const QString typed = companyUi().lbQTRdata->cell(row, column);
    if (study::isEntered(typed)) {
        const auto shown = study::quarterlyCellShown(column, typed);
        if (!shown) {
            refuseCell(companyUi().lbQTRdata, row, column);
            return;
        }
        companyUi().lbQTRdata->setCell(row, column, *shown);
    } else {
        // An emptied cell is an edit; passing through an empty one is not.
        if (!study::isEntered(ssgdata()[quarterlyLine(row, column)]))
            return;
        companyUi().lbQTRdata->setCell(row, column, QString());
    }
    // Has to come after setCell, so that the reformatted text is what gets stored, and before the
    // dividend field is read back from its line.
    QuarterlyToSSGdata();
    // Line 93 follows the latest dividend; the field shows what the line holds.
    companyUi().efDividend->setText(ssgdata()[line::CurrentDividend]);
    SSGdataToLastQuarter();
    FillQrtlyPRTtable();
    ExtraQTRs();
    // An accepted edit ends the undo of an added quarter. The early returns above leave it as it
    // was.
    QuarterAdded = false;
    m_quarterUndo.clear();
    m_document.setModified(true);
    ChangeTitle();
}

// ---- Annual grid

bool ssWindow::lbAnnualData_CellKeyDown(int row, int column, const QString &key)
{
    return walkCells(companyUi().lbAnnualData, kAnnualWalk, row, column, key);
}

// The year column has rules of its own and goes to annualYearAction. A figure is checked,
// reformatted in the grid, stored, and then passed on to the graph's data.
void ssWindow::lbAnnualData_CellAction(int row, int column)
{
    if (column == 0) {
        annualYearAction(row);
        return;
    }
    const QString typed = companyUi().lbAnnualData->cell(row, column);
    const auto shown = study::annualCellShown(column, typed);
    // The check for entered text comes first because an empty cell may have no shown form either,
    // and emptying a figure is allowed.
    if (study::isEntered(typed) && !shown) {
        refuseCell(companyUi().lbAnnualData, row, column);
        return;
    }
    study::AnnualCells cells;
    for (int r = 0; r < study::kYears; ++r) {
        for (int c = 0; c < study::kAnnualColumns; ++c)
            cells[size_t(r)][size_t(c)] = companyUi().lbAnnualData->cell(r, c);
    }
    // Worked out from the whole grid with the cell as typed, before it is reformatted. It stands
    // ahead of the early return below, so passing through an empty cell renews this line too.
    ssgdata()[line::LastEPSYearIndex] = study::lastEpsYearIndex(cells);

    if (study::isEntered(typed)) {
        companyUi().lbAnnualData->setCell(row, column, *shown);
    } else {
        // The line still holds the figure from before the edit, since AnnualToSSGdata has not run
        // yet. That tells a cell just emptied from one that was empty already. Each column has a
        // block with a line per year, so row 2 is the block's third line.
        if (!study::isEntered(ssgdata()[study::annualColumnLine(column) + row]))
            return;
        companyUi().lbAnnualData->setCell(row, column, QString());
    }
    AnnualToSSGdata();
    // Derives the pretax income from the lines, so it must follow AnnualToSSGdata.
    DataToGraphListBox();
    YearAdded = false;
    m_yearUndo.clear();
    m_document.setModified(true);
    ChangeTitle();
}

// The years count back from the last row's, the only one typed; "NA" in any row leaves its year
// out. Anything else, a figure above all, is refused rather than shown and then lost.
void ssWindow::annualYearAction(int row)
{
    const bool lastRow = row == study::kYears - 1;
    const QString typed = companyUi().lbAnnualData->cell(row, 0);
    const QString before = companyUi().lbAnnualData->textBeforeEdit();
    const auto shown = study::annualYearShown(lastRow, typed);
    if (!shown) {
        // The old text goes back at once, so the grid does not show a refused entry while the
        // message waits.
        companyUi().lbAnnualData->setCell(row, 0, before);
        // For a refused "20x4" over 2023 in the last row, the message reads: "20x4" is not a year,
        // so the cell keeps 2023. Both values go into one arg call, so a "%2" typed by the user is
        // not itself replaced.
        const QString why =
            !lastRow ? QStringLiteral("The years count back from the last row's year: this cell takes only \"NA\", "
                                      "which leaves its year out.")
            : typed.isEmpty() ? QStringLiteral("The last row's year cannot be emptied, so it stays %1.").arg(before)
                              : QStringLiteral("\"%1\" is not a year, so the cell keeps %2.").arg(typed, before);
        // Shown from the event loop, once this cell action has returned, so the dialog does not
        // open in the middle of it. With the window as context, the call is dropped if the window
        // is destroyed first.
        QTimer::singleShot(0, this, [this, why] { prompts().message(this, why); });
        return;
    }
    // Flags a year marked "NA" and stores the last row's year.
    AnnualToSSGdata();
    // AnnualToSSGdata had to see "NA" in the cell to flag the year, so the year is put back only
    // now, in the cell and in its line. With 2023 before the edit, both hold 2023 again and the
    // year stays flagged.
    if (lastRow && text::sameWord(*shown, u"NA")) {
        // The year itself stays.
        companyUi().lbAnnualData->setCell(row, 0, before);
        ssgdata()[line::LastFiscalYear] = before;
    } else if (lastRow) {
        // A new last year moves the fiscal year's end with it. The field and both grids are then
        // refilled from the lines, which renews the years counting back: 2024 in the last row puts
        // 2023 above it.
        ssgdata()[line::FiscalYearEnd] = study::fiscalYearEndInYear(ssgdata()[line::FiscalYearEnd], *shown);
        if (const auto field = study::fiscalYearShown(ssgdata()[line::FiscalYearEnd], ssgdata()[line::LastFiscalYear]))
            companyUi().efFiscalYear->setText(*field);
        SSGdataToQuarterly(false);
        SSGdataToAnnual();
    }
    DataToGraphListBox();
    YearAdded = false;
    m_yearUndo.clear();
    m_document.setModified(true);
    ChangeTitle();
}

// ---- Cells a reply fills

void ssWindow::putFetchedAnnual(const study::FetchedAnnual &fetched, const study::StudyLines &asked)
{
    const study::AnnualWritten written = study::fetchedAnnualToLines(fetched, asked, ssgdata());
    // The call above wrote straight into the lines, so the document is told of it here.
    m_document.linesEdited();
    // Years count from 1 here, while the rows of the cells below count from 0.
    for (int year = 1; year <= study::kYears; ++year) {
        if (written.flagged[size_t(year)])
            m_document.setYearLeftOut(year, true);
    }
    for (int row = 0; row < study::kYears; ++row) {
        for (int column = 0; column < study::kAnnualColumns; ++column) {
            // A year the user marked "NA" stays marked.
            if (written.cells[size_t(row)][size_t(column)] &&
                !(column == 0 && text::sameWord(companyUi().lbAnnualData->cell(row, 0), u"NA")))
                companyUi().lbAnnualData->setCell(row, column, *fetched[size_t(row)][size_t(column)]);
        }
    }
    // A reply that arrives after a save is a change of its own.
    if (std::ranges::any_of(written.cells, [](const auto &row) { return std::ranges::find(row, true) != row.end(); }))
        markFetchedChange();
}

void ssWindow::putFetchedQuarters(const study::FetchedQuarters &fetched, const study::StudyLines &asked)
{
    const auto written = study::fetchedQuartersToLines(fetched, asked, ssgdata());
    m_document.linesEdited();
    for (int row = 0; row < study::kQuarterRows; ++row) {
        // Grid columns 1 to 3 match indexes 0 to 2 of the reply, so the dividend in column 3 is
        // index 2.
        for (int column = 1; column <= 3; ++column) {
            if (written[size_t(row)][size_t(column - 1)])
                companyUi().lbQTRdata->setCell(row, column, *fetched[size_t(row)][size_t(column - 1)]);
        }
    }
    // A reply that wrote no cell leaves the study's modified state alone.
    if (std::ranges::any_of(written, [](const auto &row) { return std::ranges::find(row, true) != row.end(); }))
        markFetchedChange();
}

void ssWindow::markFetchedChange()
{
    m_document.setModified(true);
    ChangeTitle();
}

// Fields are matched by widget address. A field that shows more than one line lists them all, as
// the fiscal year does.
QList<int> ssWindow::fetchedFieldLines(const QWidget *field) const
{
    const std::pair<const QWidget *, QList<int>> fields[] = {
        {companyUi().efCompanyName, {line::StudyCompanyName}},
        {companyUi().efTotCap, {line::TotalCapitalization}},
        {companyUi().efCommonIssued, {line::CommonSharesIssued}},
        {companyUi().efSector, {line::StudySector}},
        {companyUi().efIndustry, {line::StudyIndustry}},
        {companyUi().efDividend, {line::CurrentDividend}},
        {companyUi().efFiscalYear, {line::FiscalYearEnd, line::LastFiscalYear}},
        {companyUi().efQtrEnds, {line::QuarterEndDate}},
    };
    for (const auto &[shown, lines] : fields) {
        if (shown == field)
            return lines;
    }
    return {};
}

// Fills the field only if every line behind it is free to take the text; one that is not keeps the
// whole field as it is. The result tells the caller whether the text was put in.
bool ssWindow::putFetchedText(QLineEdit *field, const study::StudyLines &asked, const QString &text)
{
    const QList<int> lines = fetchedFieldLines(field);
    // A field that takes fetched text must be in the table above: all_of is true for an empty
    // list, so the test below would hold nothing back.
    Q_ASSERT(!lines.isEmpty());
    if (!std::ranges::all_of(lines, [&](int n) { return study::lineFree(m_document.lines(), asked, n, text); }))
        return false;
    field->setText(text);
    return true;
}
