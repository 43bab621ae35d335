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
#include <QPlainTextEdit>
#include <QTimer>

using text::format;
using text::toNumber;
namespace line = study::line;
using gridpaint::stripe;

namespace {

constexpr study::GridWalk kQuarterlyWalk{study::kQuarterRows, 1, 3};
// Tab at a row's end goes on to the next year's first figure: the years are no typing stop.
constexpr study::GridWalk kAnnualWalk{study::kYears, 1, study::kAnnualColumns - 1};

// The line a quarterly value cell (columns 1 to 3) shows.
int quarterlyLine(int row, int column)
{
    static const int blocks[] = {line::QuarterSales, line::QuarterEPS, line::QuarterDividend};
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
    return walkCells(lbQTRdata, kQuarterlyWalk, row, column, key);
}

void ssWindow::lbQTRdata_CellAction(int row, int column)
{
    if (column < 1)
        return;
    const QString typed = lbQTRdata->cell(row, column);
    if (study::isEntered(typed)) {
        const auto shown = study::quarterlyCellShown(column, typed);
        if (!shown) {
            refuseCell(lbQTRdata, row, column);
            return;
        }
        lbQTRdata->setCell(row, column, *shown);
    } else {
        // An emptied cell is an edit; passing through an empty one is not.
        if (!study::isEntered(ssgdata()[quarterlyLine(row, column)]))
            return;
        lbQTRdata->setCell(row, column, QString());
    }
    QuarterlyToSSGdata();
    // Line 93 follows the latest dividend; the field shows what the line holds.
    efDividend->setText(ssgdata()[line::CurrentDividend]);
    SSGdataToLastQuarter();
    FillQrtlyPRTtable();
    ExtraQTRs();
    QuarterAdded = false;
    m_quarterUndo.clear();
    m_document.setModified(true);
    ChangeTitle();
}

// ---- Annual grid

bool ssWindow::lbAnnualData_CellKeyDown(int row, int column, const QString &key)
{
    return walkCells(lbAnnualData, kAnnualWalk, row, column, key);
}

void ssWindow::lbAnnualData_CellAction(int row, int column)
{
    if (column == 0) {
        annualYearAction(row);
        return;
    }
    const QString typed = lbAnnualData->cell(row, column);
    const auto shown = study::annualCellShown(column, typed);
    if (study::isEntered(typed) && !shown) {
        refuseCell(lbAnnualData, row, column);
        return;
    }
    study::AnnualCells cells;
    for (int r = 0; r < study::kYears; ++r) {
        for (int c = 0; c < study::kAnnualColumns; ++c)
            cells[size_t(r)][size_t(c)] = lbAnnualData->cell(r, c);
    }
    ssgdata()[line::LastEPSYearIndex] = study::lastEpsYearIndex(cells);

    if (study::isEntered(typed)) {
        lbAnnualData->setCell(row, column, *shown);
    } else {
        if (!study::isEntered(ssgdata()[study::annualColumnLine(column) + row]))
            return;
        lbAnnualData->setCell(row, column, QString());
    }
    AnnualToSSGdata();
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
    const QString typed = lbAnnualData->cell(row, 0);
    const QString before = lbAnnualData->textBeforeEdit();
    const auto shown = study::annualYearShown(lastRow, typed);
    if (!shown) {
        lbAnnualData->setCell(row, 0, before);
        const QString why =
            !lastRow ? QStringLiteral("The years count back from the last row's year: this cell takes only \"NA\", "
                                      "which leaves its year out.")
            : typed.isEmpty() ? QStringLiteral("The last row's year cannot be emptied, so it stays %1.").arg(before)
                              : QStringLiteral("\"%1\" is not a year, so the cell keeps %2.").arg(typed, before);
        QTimer::singleShot(0, this, [this, why] { prompts().message(this, why); });
        return;
    }
    // Flags a year marked "NA" and stores the last row's year.
    AnnualToSSGdata();
    if (lastRow && text::sameWord(*shown, u"NA")) {
        // The year itself stays.
        lbAnnualData->setCell(row, 0, before);
        ssgdata()[line::LastFiscalYear] = before;
    } else if (lastRow) {
        ssgdata()[line::FiscalYearEnd] = study::fiscalYearEndInYear(ssgdata()[line::FiscalYearEnd], *shown);
        if (const auto field = study::fiscalYearShown(ssgdata()[line::FiscalYearEnd], ssgdata()[line::LastFiscalYear]))
            efFiscalYear->setText(*field);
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

QStringList ssWindow::gridTexts(const FormList *list)
{
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row) {
        for (int column = 0; column < list->columnCount(); ++column)
            texts << list->cell(row, column);
    }
    return texts;
}

void ssWindow::putFetchedCell(FormList *list, const QStringList &asked, int row, int column, const QString &text)
{
    if (list->cell(row, column) == asked.value(row * list->columnCount() + column))
        list->setCell(row, column, text);
}

namespace {

QString fieldText(const QWidget *field)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(field))
        return line->text();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field))
        return plain->toPlainText();
    return {};
}

} // namespace

ssWindow::FieldTexts ssWindow::fieldTexts(std::initializer_list<const QWidget *> fields)
{
    FieldTexts texts;
    for (const QWidget *field : fields)
        texts.insert(field, fieldText(field));
    return texts;
}

bool ssWindow::putFetchedText(QWidget *field, const FieldTexts &asked, const QString &text)
{
    const auto found = asked.constFind(field);
    if (found == asked.cend() || fieldText(field) != *found)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->setPlainText(text);
    return true;
}
