// The Company Data page's grids: the annual and quarterly figures as the document's lines hold
// them, what the user types into them, and the cells and fields a reply fills.
#include "study_window/CompanyDataPageView.h"

#include "study_window/GridCells.h"

#include "controls/FormList.h"
#include "dialogs/Prompts.h"
#include "study/CompanyFields.h"
#include "study/StudyLines.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include "ui_CompanyDataPage.h"

#include <QTimer>

#include <algorithm>

namespace line = study::line;

namespace {

// The line a quarterly value cell (columns 1 to 3) shows.
int quarterlyLine(int row, int column)
{
    // Each block holds kQuarters lines and the grid shows only its last kQuarterRows, so row 0
    // stands kQuarters - kQuarterRows lines into the block and the last row on the block's last
    // line. Column 0 holds the quarter's name and has no line: passing it would read before the
    // array.
    static const int blocks[] = {line::QuarterSales, line::QuarterEPS, line::QuarterDividend};
    return blocks[column - 1] + study::kQuarters - study::kQuarterRows + row;
}

// Works for both shapes of result, the annual cells and the quarters' values: true as soon as one
// row holds a true.
template <class Rows>
bool anyWritten(const Rows &rows)
{
    return std::ranges::any_of(rows, [](const auto &row) { return std::ranges::find(row, true) != row.end(); });
}

} // namespace

// ---- The grids from the lines, and back

void CompanyDataPageView::showAnnualGrid()
{
    // The first line found moved ends the search, so a change elsewhere in the document costs no
    // formatting of the annual cells.
    const study::StudyLines &l = m_document.lines();
    bool moved = m_shown.moved(l, line::LastFiscalYear);
    for (int column = 1; column < study::kAnnualColumns && !moved; ++column)
        moved = m_shown.moved(l, study::annualColumnLine(column), study::kYears);
    if (!moved)
        return;
    // Asked again because `moved` may be true on account of a figure alone; the year column is
    // then left as it is.
    const bool years = m_shown.moved(l, line::LastFiscalYear);
    const study::AnnualCells cells = study::annualCellsShown(l);
    for (int row = 0; row < study::kYears; ++row) {
        // A year marked "NA" stays marked until the years move; a study without years shows none.
        if (years)
            gridcells::showCell(m_ui->lbAnnualData, row, 0, QString(),
                                l[line::LastFiscalYear].isEmpty() ? QString() : cells[size_t(row)][0]);
        for (int column = 1; column < study::kAnnualColumns; ++column) {
            // A column's years lie on consecutive lines, oldest row first as in the grid, so
            // adding the row gives the cell's line. Only cells whose own line moved are shown
            // again; the others keep their text, for instance a figure still as the user typed it.
            const int n = study::annualColumnLine(column) + row;
            if (m_shown.moved(l, n))
                gridcells::showCell(m_ui->lbAnnualData, row, column, l[n], cells[size_t(row)][size_t(column)]);
        }
    }
}

// The texts come from the grid as it stands, not from the lines, so a caller that wants a cell
// stored in its shown form must put that form into the grid first.
study::AnnualCells CompanyDataPageView::annualCells() const
{
    study::AnnualCells cells;
    for (int row = 0; row < study::kYears; ++row) {
        for (int column = 0; column < study::kAnnualColumns; ++column)
            cells[size_t(row)][size_t(column)] = m_ui->lbAnnualData->cell(row, column);
    }
    return cells;
}

void CompanyDataPageView::enterAnnual()
{
    // Indexed by year from 1 to kYears, hence the extra element; index 0 is not used. The years
    // are flagged after the edit has finished, and a false entry clears nothing: this method only
    // ever leaves years out, it never takes one back in.
    std::array<bool, study::kYears + 1> flagged{};
    m_document.edit([&](study::StudyLines &lines) { flagged = study::annualToLines(annualCells(), lines); });
    for (int year = 1; year <= study::kYears; ++year) {
        if (flagged[size_t(year)])
            m_document.setYearLeftOut(year, true);
    }
}

void CompanyDataPageView::enterAddedYear()
{
    // m_addedYearCells is what showAddedYear left in the grid. As long as every cell still reads
    // the same, nothing is written.
    if (annualCells() != m_addedYearCells)
        enterAnnual();
}

void CompanyDataPageView::showQuarterGrid()
{
    const study::StudyLines &l = m_document.lines();
    // Unlike the annual grid, one moved value shows all the rows and columns again. Column 1 is
    // enough to start from because quarterlyLine(0, column) is the first of the kQuarterRows lines
    // that column shows.
    bool valuesMoved = false;
    for (int column = 1; column <= 3 && !valuesMoved; ++column)
        valuesMoved = m_shown.moved(l, quarterlyLine(0, column), study::kQuarterRows);
    if (valuesMoved) {
        const study::QuarterValues quarters = study::quarterValues(l);
        for (int row = 0; row < study::kQuarterRows; ++row) {
            for (int column = 1; column <= 3; ++column)
                gridcells::showCell(m_ui->lbQTRdata, row, column, l[quarterlyLine(row, column)],
                                    quarters[size_t(row)][size_t(column - 1)]);
        }
    }
    // The rows' names are worked out from these three lines together, so a change to any one of
    // them renames every row, even when no value moved.
    if (m_shown.moved(l, line::QuarterEndDate) || m_shown.moved(l, line::FiscalYearEnd) ||
        m_shown.moved(l, line::LastFiscalYear)) {
        const study::QuarterNames names =
            study::quarterNames(l[line::QuarterEndDate], l[line::FiscalYearEnd], l[line::LastFiscalYear]);
        for (int row = 0; row < study::kQuarterRows; ++row)
            gridcells::showCell(m_ui->lbQTRdata, row, 0, QString(), names.rows[size_t(row)]);
    }
}

study::QuarterValues CompanyDataPageView::quarterCells() const
{
    // Value index 0 is grid column 1, as column 0 holds the names: sales, EPS and dividend are
    // read from columns 1, 2 and 3 into indexes 0, 1 and 2.
    study::QuarterValues quarters;
    for (int row = 0; row < study::kQuarterRows; ++row) {
        for (int column = 0; column < 3; ++column)
            quarters[size_t(row)][size_t(column)] = m_ui->lbQTRdata->cell(row, column + 1);
    }
    return quarters;
}

void CompanyDataPageView::enterQuarters()
{
    // The whole grid is written, not just the cell that changed, so every cell must already read
    // as it is to be stored.
    m_document.edit([this](study::StudyLines &lines) { study::quarterlyToLines(quarterCells(), lines); });
}

void CompanyDataPageView::showAddedQuarter(const study::QuarterAddition &added)
{
    // The date comes from the document's line, while the names and values come from `added`.
    // Nothing here writes a line.
    m_ui->efQtrEnds->setText(m_document.line(line::QuarterEndDate));
    for (int row = 0; row < study::kQuarterRows; ++row) {
        m_ui->lbQTRdata->setCell(row, 0, added.rows[size_t(row)]);
        for (int column = 1; column <= 3; ++column)
            m_ui->lbQTRdata->setCell(row, column, added.values[size_t(row)][size_t(column - 1)]);
    }
}

void CompanyDataPageView::showAddedYear(const study::YearAddition &added)
{
    for (int row = 0; row < study::kYears; ++row) {
        for (int column = 0; column < study::kAnnualColumns; ++column)
            m_ui->lbAnnualData->setCell(row, column, added.cells[size_t(row)][size_t(column)]);
    }
    // Read back from the grid rather than copied from `added`, so enterAddedYear later compares
    // grid text with grid text.
    m_addedYearCells = annualCells();
}

void CompanyDataPageView::keepCellsBeforeAddedYear()
{
    // Must run before showAddedYear, which overwrites every annual cell.
    m_annualBeforeYear = annualCells();
}

void CompanyDataPageView::showCellsBeforeAddedYear()
{
    const study::StudyLines &l = m_document.lines();
    // A cell showed its line as typed, or as loading shows it; the addition showed it as stored.
    const study::AnnualCells loaded = study::annualCellsShown(l);
    // The year column is skipped, and so are cells that were empty before. If a cell read 12.5 and
    // its line holds 12.5, it gets that text back; if the line now holds 13 and loading shows 13,
    // the old text no longer stands for the line and the cell is left alone.
    for (int row = 0; row < study::kYears; ++row) {
        for (int column = 1; column < study::kAnnualColumns; ++column) {
            const QString &before = m_annualBeforeYear[size_t(row)][size_t(column)];
            if (!before.isEmpty() &&
                (before == l[study::annualColumnLine(column) + row] || before == loaded[size_t(row)][size_t(column)]))
                m_ui->lbAnnualData->setCell(row, column, before);
        }
    }
}

// ---- Quarterly grid

void CompanyDataPageView::lbQTRdata_CellAction(int row, int column)
{
    const study::StudyDocument::UserEdit edit(m_document);
    // The names column has no line, and quarterlyLine takes columns from 1 up.
    if (column < 1)
        return;
    const QString typed = m_ui->lbQTRdata->cell(row, column);
    if (study::isEntered(typed)) {
        const auto shown = study::quarterlyCellShown(column, typed);
        if (!shown) {
            // Returning here keeps the refused text out of the lines, which enterQuarters would
            // otherwise fill from the grid.
            gridcells::refuseCell(window(), m_ui->lbQTRdata, row, column);
            return;
        }
        // The shown form must be in the cell before enterQuarters reads the grid.
        m_ui->lbQTRdata->setCell(row, column, *shown);
    } else {
        // An emptied cell is an edit; passing through an empty one is not.
        if (!study::isEntered(m_document.line(quarterlyLine(row, column))))
            return;
        m_ui->lbQTRdata->setCell(row, column, QString());
    }
    enterQuarters();
    // Line 93 follows the latest dividend; the field shows what the line holds.
    m_ui->efDividend->setText(m_document.line(line::CurrentDividend));
    // Sent last, when the lines and the dividend field already hold the new figures.
    emit quartersEdited();
}

// ---- Annual grid

void CompanyDataPageView::lbAnnualData_CellAction(int row, int column)
{
    const study::StudyDocument::UserEdit edit(m_document);
    if (column == 0) {
        annualYearAction(row);
        return;
    }
    const QString typed = m_ui->lbAnnualData->cell(row, column);
    const auto shown = study::annualCellShown(column, typed);
    // Past this check an entered text has a shown form, which is what allows `shown` to be
    // dereferenced below.
    if (study::isEntered(typed) && !shown) {
        gridcells::refuseCell(window(), m_ui->lbAnnualData, row, column);
        return;
    }
    m_document.setLine(line::LastEPSYearIndex, study::lastEpsYearIndex(annualCells()));

    if (study::isEntered(typed)) {
        m_ui->lbAnnualData->setCell(row, column, *shown);
    } else {
        // Leaving a cell that was empty before is no edit: neither the grid is stored nor
        // yearsEdited sent.
        if (!study::isEntered(m_document.line(study::annualColumnLine(column) + row)))
            return;
        m_ui->lbAnnualData->setCell(row, column, QString());
    }
    enterAnnual();
    emit yearsEdited();
}

// The years count back from the last row's, the only one typed; "NA" in any row leaves its year
// out. Anything else, a figure above all, is refused rather than shown and then lost.
void CompanyDataPageView::annualYearAction(int row)
{
    const study::StudyDocument::UserEdit edit(m_document);
    const bool lastRow = row == study::kYears - 1;
    const QString typed = m_ui->lbAnnualData->cell(row, 0);
    // Kept up front because a refusal and an "NA" in the last row both put this text back.
    const QString before = m_ui->lbAnnualData->textBeforeEdit();
    const auto shown = study::annualYearShown(lastRow, typed);
    if (!shown) {
        m_ui->lbAnnualData->setCell(row, 0, before);
        const QString why =
            !lastRow ? QStringLiteral("The years count back from the last row's year: this cell takes only \"NA\", "
                                      "which leaves its year out.")
            : typed.isEmpty() ? QStringLiteral("The last row's year cannot be emptied, so it stays %1.").arg(before)
                              : QStringLiteral("\"%1\" is not a year, so the cell keeps %2.")
                                    .arg(text::shownInLine(typed, text::kShownInMessage), before);
        // Shown once control is back in the event loop, so the message box does not open inside
        // the grid's own cell handling. With the page as context, the call is dropped if the page
        // goes first.
        QTimer::singleShot(0, this, [this, why] { prompts().message(window(), why); });
        return;
    }
    // Flags a year marked "NA" and stores the last row's year.
    enterAnnual();
    // enterAnnual has to run before this, while the cell still reads "NA", or the year would not
    // be flagged. With 2023 in the last row and "NA" typed, the year is left out, the cell reads
    // 2023 again and the line is set to 2023.
    if (lastRow && text::sameWord(*shown, u"NA")) {
        // The year itself stays.
        m_ui->lbAnnualData->setCell(row, 0, before);
        m_document.setLine(line::LastFiscalYear, before);
    } else if (lastRow) {
        // The other rows count back from the last one, so a new last year also moves the fiscal
        // year-end into that year. The field is rewritten only if the two lines together give a
        // text to show.
        m_document.setLine(line::FiscalYearEnd,
                           study::fiscalYearEndInYear(m_document.line(line::FiscalYearEnd), *shown));
        if (const auto field =
                study::fiscalYearShown(m_document.line(line::FiscalYearEnd), m_document.line(line::LastFiscalYear)))
            m_ui->efFiscalYear->setText(*field);
        emit fiscalYearEntered();
    }
    emit yearsEdited();
}

// ---- Cells and fields a reply fills

void CompanyDataPageView::putFetchedAnnual(const study::FetchedAnnual &fetched, const study::StudyLines &asked)
{
    // Tells which cells the lines took and which years came in flagged. Only a cell marked as
    // written is shown, and only there is the fetched value dereferenced.
    study::AnnualWritten written;
    m_document.edit([&](study::StudyLines &lines) { written = study::fetchedAnnualToLines(fetched, asked, lines); });
    for (int year = 1; year <= study::kYears; ++year) {
        if (written.flagged[size_t(year)])
            m_document.setYearLeftOut(year, true);
    }
    for (int row = 0; row < study::kYears; ++row) {
        for (int column = 0; column < study::kAnnualColumns; ++column) {
            // A year the user marked "NA" stays marked.
            if (written.cells[size_t(row)][size_t(column)] &&
                !(column == 0 && text::sameWord(m_ui->lbAnnualData->cell(row, 0), u"NA")))
                m_ui->lbAnnualData->setCell(row, column, *fetched[size_t(row)][size_t(column)]);
        }
    }
    // A reply that arrives after a save is a change of its own.
    if (anyWritten(written.cells))
        markFetchedChange();
}

void CompanyDataPageView::putFetchedQuarters(const study::FetchedQuarters &fetched, const study::StudyLines &asked)
{
    // Holds values only, so its index 0 belongs to grid column 1.
    std::array<std::array<bool, 3>, study::kQuarterRows> written{};
    m_document.edit([&](study::StudyLines &lines) { written = study::fetchedQuartersToLines(fetched, asked, lines); });
    for (int row = 0; row < study::kQuarterRows; ++row) {
        for (int column = 1; column <= 3; ++column) {
            if (written[size_t(row)][size_t(column - 1)])
                m_ui->lbQTRdata->setCell(row, column, *fetched[size_t(row)][size_t(column - 1)]);
        }
    }
    if (anyWritten(written))
        markFetchedChange();
}

void CompanyDataPageView::markFetchedChange()
{
    m_document.setModified(true);
}

QList<int> CompanyDataPageView::fetchedFieldLines(Field field)
{
    // A field with a reply to take needs a case here, since putFetchedText asserts that the list
    // is not empty. The fiscal year has two lines because its one text fills both.
    switch (field) {
    case Field::CompanyName:
        return {line::StudyCompanyName};
    case Field::TotalCapitalization:
        return {line::TotalCapitalization};
    case Field::CommonShares:
        return {line::CommonSharesIssued};
    case Field::Sector:
        return {line::StudySector};
    case Field::Industry:
        return {line::StudyIndustry};
    case Field::Dividend:
        return {line::CurrentDividend};
    case Field::FiscalYear:
        return {line::FiscalYearEnd, line::LastFiscalYear};
    case Field::QuarterEnd:
        return {line::QuarterEndDate};
    default:
        return {};
    }
}

bool CompanyDataPageView::putFetchedText(Field field, const study::StudyLines &asked, const QString &text)
{
    const QList<int> lines = fetchedFieldLines(field);
    Q_ASSERT(!lines.isEmpty());
    // One line that is not free is enough to refuse the text: if the user changed only the last
    // fiscal year meanwhile, the fiscal year-end is not taken either.
    if (!std::ranges::all_of(lines, [&](int n) { return study::lineFree(m_document.lines(), asked, n, text); }))
        return false;
    // Not shown quietly, so the field's handler runs and stores the text; without that the lines
    // would keep their old value.
    showFieldText(field, text);
    return true;
}
