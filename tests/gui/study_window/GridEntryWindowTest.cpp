#include "QtPrinters.h"
#include "ShownStudyWindow.h"

#include "Controls.h"
#include "MenuCommands.h"
#include "StudyFixtures.h"
#include "StudyTyping.h"
#include "text/NumberText.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace line = study::line;

namespace {

// The grids edited through the keyboard.
struct Grids : ShownStudyWindow {
    static std::pair<int, int> editedCell()
    {
        QLineEdit *cell = editor();
        if (!cell)
            return {-1, -1};
        return {cell->property("row").toInt(), cell->property("column").toInt()};
    }

    // An otherwise empty study with one line set, loaded as a study file is.
    void loadWithLine(int n, const QString &value)
    {
        w.Loaddata(editedStudy(QString(), [&](study::StudyLines &lines) { lines[n] = value; }));
    }
};

} // namespace

// ---- Quarterly grid

TEST_F(Grids, QuarterlyCellsTakeTheirMasksAndTheWholeGridIsWrittenBack)
{
    loadWithLine(line::QuarterEndDate, QStringLiteral("3/31/2024"));
    ASSERT_TRUE(chooseMenuItem(w, "DataAdd1Quarter"));
    ASSERT_TRUE(w.quarterAdded());
    // Passing through an empty cell is no edit.
    startEditing(control<FormList>(w, "lbQTRdata"), 0, 2);
    typeAndPress(QString(), Qt::Key_Return);
    EXPECT_TRUE(w.quarterAdded());

    startEditing(control<FormList>(w, "lbQTRdata"), 4, 1);
    typeAndPress(QStringLiteral("1234.567"), Qt::Key_Tab);
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(4, 1), "1234.57");
    EXPECT_EQ(w.studyLines()[line::QuarterSales + 7], "1234.57");
    EXPECT_EQ(editedCell(), std::make_pair(4, 2));
    typeAndPress(QStringLiteral(".5"), Qt::Key_Tab);
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(4, 2), ".50");
    typeAndPress(QStringLiteral("0.125"), Qt::Key_Return);
    EXPECT_EQ(control<FormList>(w, "lbQTRdata")->cell(4, 3), ".125") << "a dividend keeps its third decimal";
    EXPECT_EQ(w.studyLines()[line::QuarterDividend + 7], ".125");
    EXPECT_EQ(w.studyLines()[line::CurrentDividend], ".50");
    EXPECT_FALSE(w.quarterAdded());
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(marked());
    // Return on the last row of the last column goes on at the top of the first value column.
    EXPECT_EQ(editedCell(), std::make_pair(0, 1));
    EXPECT_EQ(control<FormList>(w, "lbLastQuarter")->cell(0, 0), ".50");

    // An emptied cell is an edit.
    startEditing(control<FormList>(w, "lbQTRdata"), 4, 1);
    typeAndPress(QString(), Qt::Key_Return);
    EXPECT_EQ(w.studyLines()[line::QuarterSales + 7], "");
    EXPECT_EQ(editedCell(), std::make_pair(0, 2));
}

// The quarters are named only from a year to count from: not in a new study, nor once its latest
// year alone is typed, and then from the fiscal year end typed.
TEST_F(Grids, QuarterNamesNeedAYearToCountFrom)
{
    const auto names = [this] {
        QStringList shown;
        for (int row = 0; row < study::kQuarterRows; ++row)
            shown << control<FormList>(w, "lbQTRdata")->cell(row, 0).trimmed();
        return shown;
    };
    const QStringList none(study::kQuarterRows, QString());
    EXPECT_EQ(names(), none) << "a new study";

    typeCells(control<FormList>(w, "lbAnnualData"), study::kYears - 1, 0, Qt::Key_Tab, 4, [](int, int c) {
        return QStringList{"2023", "30", "20", "2"}[c];
    });
    EXPECT_EQ(w.studyLines()[line::LastFiscalYear], "2023");
    EXPECT_EQ(names(), none) << "the latest year alone";

    type(control<QLineEdit>(w, "efFiscalYear"), QStringLiteral("12/31/2023"));
    EXPECT_EQ(names(), QStringList({"4th Qtr 2022", "1st Qtr 2023", "2nd Qtr 2023", "3rd Qtr 2023", "4th Qtr 2023"}));
}

TEST_F(Grids, QuarterlyTabWalksRowsAndSkipsTheLabels)
{
    startEditing(control<FormList>(w, "lbQTRdata"), 2, 3);
    typeAndPress(QStringLiteral("1"), Qt::Key_Tab);
    EXPECT_EQ(editedCell(), std::make_pair(3, 1));
    // Tab on the last cell leaves the grid for the next control, the annual grid, at its first figure.
    startEditing(control<FormList>(w, "lbQTRdata"), 4, 3);
    typeAndPress(QStringLiteral("1"), Qt::Key_Tab);
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->parentWidget()->parentWidget(), control<FormList>(w, "lbAnnualData"));
    EXPECT_EQ(editedCell(), std::make_pair(0, 1));
    EXPECT_EQ(editor()->selectedText(), editor()->text());
}

// ---- Annual grid

TEST_F(Grids, AnnualCellsTakeThreeDecimalsAndTheYearIsAsTyped)
{
    loadWithLine(line::LastFiscalYear, QStringLiteral("2018"));
    ASSERT_TRUE(chooseMenuItem(w, "DataAdd1Year"));
    ASSERT_TRUE(w.yearAdded());

    startEditing(control<FormList>(w, "lbAnnualData"), 9, 3);
    typeAndPress(QStringLiteral("2.5"), Qt::Key_Tab);
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 3), "2.500");
    EXPECT_EQ(w.studyLines()[line::AnnualEPS + 9], "2.500");
    EXPECT_EQ(w.studyLines()[line::LastEPSYearIndex], "-1") << "no row has both EPS and sales yet";
    EXPECT_FALSE(w.yearAdded());
    EXPECT_TRUE(marked());

    // "NA" is no number in a figure's cell, but marks a year in the year's cell.
    startEditing(control<FormList>(w, "lbAnnualData"), 3, 3);
    typeAndPress(QStringLiteral("NA"), Qt::Key_Tab);
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(3, 3), "");
    EXPECT_EQ(w.studyLines()[line::AnnualEPS + 3], "");
    startEditing(control<FormList>(w, "lbAnnualData"), 3, 0);
    typeAndPress(QStringLiteral("NA"), Qt::Key_Tab);
    EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(3, 0), "NA");
    EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + 3], "1");
    EXPECT_TRUE(w.yearsLeftOut()[4]);

    // Net profit and tax give the pretax profit; the count of rows with EPS and sales follows.
    startEditing(control<FormList>(w, "lbAnnualData"), 9, 6);
    typeAndPress(QStringLiteral("100"), Qt::Key_Tab);
    typeAndPress(QStringLiteral("30"), Qt::Key_Tab);
    typeAndPress(QStringLiteral("25"), Qt::Key_Tab);
    EXPECT_EQ(w.studyLines()[line::AnnualPretaxProfit + 9], "40.00");
    typeAndPress(QStringLiteral("3.1"), Qt::Key_Tab);
    EXPECT_EQ(w.studyLines()[line::LastEPSYearIndex], "0");

    // Tab on the last cell of the last row leaves the grid for the next control.
    EXPECT_EQ(QApplication::focusWidget(), control(w, "pmExchange"));
    startEditing(control<FormList>(w, "lbAnnualData"), 9, 2);
    typeAndPress(QStringLiteral("1"), Qt::Key_Enter);
    EXPECT_EQ(editedCell(), std::make_pair(0, 3));

    // Emptying a cell empties its line.
    startEditing(control<FormList>(w, "lbAnnualData"), 9, 3);
    typeAndPress(QString(), Qt::Key_Tab);
    EXPECT_EQ(w.studyLines()[line::AnnualEPS + 9], "");
}

namespace {

// A study whose last fiscal year, 2023, ends on a date, with a high and a low price for it.
QString study2023()
{
    return editedStudy(QString(), [](study::StudyLines &lines) {
        lines[line::LastFiscalYear] = QStringLiteral("2023");
        lines[line::FiscalYearEnd] = QStringLiteral("12/31/2023");
        lines[line::AnnualHighPrice + 9] = QStringLiteral("93.175");
        lines[line::AnnualLowPrice + 9] = QStringLiteral("70.250");
    });
}

// Types into whatever has the focus, as the keyboard does.
void typeOnFocus(const QString &keys)
{
    for (const QChar key : keys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

} // namespace

// Figures typed row after row with Tab go on at the next year's first figure: none reaches a year.
TEST_F(Grids, TabAtARowsEndGoesOnToTheNextYearsFirstFigure)
{
    w.Loaddata(study2023());
    auto *grid = control<FormList>(w, "lbAnnualData");
    const QRect cashFlow2022 = grid->visualRect(grid->model()->index(8, 9));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cashFlow2022.center());
    for (const char *figure : {"4.90", "95.50", "60.00"}) {
        typeOnFocus(QLatin1String(figure));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(w.studyLines()[line::AnnualCashFlow + 8], "4.900");
    EXPECT_EQ(w.studyLines()[line::AnnualHighPrice + 9], "95.500");
    EXPECT_EQ(w.studyLines()[line::AnnualLowPrice + 9], "60.000");
    EXPECT_EQ(w.studyLines()[line::LastFiscalYear], "2023");
    EXPECT_EQ(grid->cell(9, 0), "2023");
    EXPECT_EQ(control<QLineEdit>(w, "efFiscalYear")->text(), "12/31/2023");
    EXPECT_EQ(editedCell(), std::make_pair(9, 3));

    // Shift+Tab at a row's first figure goes back to the figures' end of the year before.
    startEditing(grid, 9, 1);
    QTest::keyClick(editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editedCell(), std::make_pair(8, 9));
    // A year typed into is left by Tab for that year's first figure.
    startEditing(grid, 5, 0);
    typeAndPress(QStringLiteral("NA"), Qt::Key_Tab);
    EXPECT_EQ(editedCell(), std::make_pair(5, 1));
}

// A year cell takes "NA", which leaves its year out, and the last row's also a year, which the
// years above, the fiscal year and its end date follow. Anything else is refused, and said so.
TEST_F(Grids, AYearCellTakesOnlyAYear)
{
    const struct {
        int row;
        const char *typed;
        const char *shown;     // the cell afterwards
        const char *year;      // line 94 afterwards
        const char *firstYear; // row 0's year afterwards
        const char *yearEnd;   // line 232 afterwards
        bool leftOut;          // the row's year is left out
        bool refused;
    } cases[] = {
        {9, "2024", "2024", "2024", "2015", "12/31/2024", false, false},
        {9, "95.50", "2023", "2023", "2014", "12/31/2023", false, true},
        {9, "", "2023", "2023", "2014", "12/31/2023", false, true},
        {9, "NA", "2023", "2023", "2014", "12/31/2023", true, false},
        {4, "NA", "NA", "2023", "2014", "12/31/2023", true, false},
        {4, "2016", "2018", "2023", "2014", "12/31/2023", false, true},
        {4, "12.5", "2018", "2023", "2014", "12/31/2023", false, true},
    };
    auto *grid = control<FormList>(w, "lbAnnualData");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.typed);
        w.Loaddata(study2023());
        app.prompts.messages.clear();
        startEditing(grid, c.row, 0);
        typeAndPress(QLatin1String(c.typed), Qt::Key_Tab);
        EXPECT_EQ(editedCell(), std::make_pair(c.row, 1));
        EXPECT_EQ(grid->cell(c.row, 0), c.shown);
        EXPECT_EQ(grid->cell(0, 0), c.firstYear);
        EXPECT_EQ(w.studyLines()[line::LastFiscalYear], c.year);
        EXPECT_EQ(w.studyLines()[line::FiscalYearEnd], c.yearEnd);
        EXPECT_EQ(control<QLineEdit>(w, "efFiscalYear")->text(), c.yearEnd);
        EXPECT_EQ(w.studyLines()[line::YearExcludedFlag + c.row], c.leftOut ? "1" : "");
        if (c.leftOut) {
            EXPECT_TRUE(w.yearsLeftOut()[c.row + 1]);
        }
        QApplication::processEvents();
        EXPECT_EQ(app.prompts.messages.size(), c.refused ? 1 : 0);
        if (!c.refused) {
            EXPECT_TRUE(w.hasUnsavedChanges());
        }
    }
    // The message quotes a long text cut, so that it fits the screen.
    app.prompts.messages.clear();
    startEditing(grid, 9, 0);
    typeAndPress(QStringLiteral("2") + QString(400, u'0'), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(app.prompts.messages, QStringList{QStringLiteral("\"2") + QString(38, u'0') +
                                                QStringLiteral("\u2026\" is not a year, so the cell keeps 2023.")});
}

// ---- Extended, monthly and position grids

TEST_F(Grids, ExtendedCellsStoreOneDecimal)
{
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(7);
    startEditing(control<FormList>(w, "lbExtended"), 9, 1);
    typeAndPress(QStringLiteral("627.25"), Qt::Key_Tab);
    EXPECT_EQ(w.studyLines()[line::AnnualLongTermDebt + 9], "627.3");
    typeAndPress(QStringLiteral("1,250"), Qt::Key_Tab);
    EXPECT_EQ(w.studyLines()[line::AnnualSharesOutstanding + 9], "1250.0");
    // The last row's last figure ends the walk: Tab leaves the grid.
    EXPECT_FALSE(control<FormList>(w, "lbExtended")->isAncestorOf(QApplication::focusWidget()));
    EXPECT_NE(QApplication::focusWidget(), control<FormList>(w, "lbExtended"));
    EXPECT_TRUE(w.hasUnsavedChanges());
    EXPECT_TRUE(w.windowTitle().startsWith(u'*'));

    startEditing(control<FormList>(w, "lbExtended"), 9, 1);
    typeAndPress(QString(), Qt::Key_Return);
    EXPECT_EQ(w.studyLines()[line::AnnualLongTermDebt + 9], "");
    EXPECT_EQ(editedCell(), std::make_pair(0, 2));
}

// As typed, but as plain number text: no currency sign or group commas a price's reader would stop at.
TEST_F(Grids, MonthlyPricesAreStoredAsTyped)
{
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(7);
    startEditing(control<FormList>(w, "lbmonthly"), 0, 1);
    typeAndPress(QStringLiteral("$1,098.4"), Qt::Key_Return);
    EXPECT_EQ(w.studyLines()[line::MonthlyClosePrice + 59], "1098.4");
    EXPECT_EQ(control<FormList>(w, "lbmonthly")->cell(0, 1), "1098.4");
    startEditing(control<FormList>(w, "lbmonthly"), 29, 4);
    typeAndPress(QStringLiteral("73.68"), Qt::Key_Return);
    EXPECT_EQ(w.studyLines()[line::MonthlyClosePrice], "73.68");
    EXPECT_TRUE(w.hasUnsavedChanges());
}

TEST_F(Grids, PositionEditsStoreTheTypedItemAndLeaveEmptyLinesEmpty)
{
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(6);
    // Very small and very large items too, which no exponent form may shorten on their way.
    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {{"410.54", "410.5"}, {"0.00001", "0.0"}, {"10000000000000000", "10000000000000000.0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        startEditing(control<FormList>(w, "lbPosition"), 0, 1);
        typeAndPress(QLatin1String(c.typed), Qt::Key_Return);
        EXPECT_EQ(w.studyLines()[line::PositionCurrent], QLatin1String(c.stored));
        EXPECT_EQ(w.studyLines()[line::PositionYearAgo], "");
        EXPECT_EQ(w.studyLines()[line::InterestCoverage], "");
        EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(0, 3), "") << "no change from nothing";
        EXPECT_TRUE(w.hasUnsavedChanges());
    }
}

TEST_F(Grids, APositionCellClearedStoresNoFigure)
{
    QFile file(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const struct {
        const char *cell;
        int row, column, line;
    } cases[] = {
        {"year-ago inventories", 2, 2, line::PositionYearAgo + 2},
        {"current cash", 0, 1, line::PositionCurrent},
        {"year-ago receivables", 1, 2, line::PositionYearAgo + 1},
        {"current assets", 3, 1, line::PositionCurrent + 3},
        {"year-ago short-term debt", 4, 2, line::PositionYearAgo + 4},
        {"year-ago liabilities", 5, 2, line::PositionYearAgo + 5},
        {"interest coverage", 6, 1, line::InterestCoverage},
        {"total assets", 8, 1, line::TotalAssets},
    };
    for (const auto &c : cases) {
        w.Loaddata(text);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(6);
        ASSERT_FALSE(w.studyLines()[c.line].isEmpty()) << c.cell;
        const study::StudyLines before = w.studyLines();

        startEditing(control<FormList>(w, "lbPosition"), c.row, c.column);
        typeAndPress(QString(), Qt::Key_Return);
        EXPECT_EQ(w.studyLines()[c.line], "") << c.cell;
        if (c.row < study::kPositionItems) {
            EXPECT_EQ(control<FormList>(w, "lbPosition")->cell(c.row, 3), c.row == 4 ? "n/a" : "")
                << c.cell << ": no -100% change";
            // Its neighbour in the row keeps its figure.
            const int other = c.column == 1 ? line::PositionYearAgo + c.row : line::PositionCurrent + c.row;
            EXPECT_EQ(text::toNumber(w.studyLines()[other]), text::toNumber(before[other])) << c.cell;
        }

        // An edit of another cell afterwards keeps the cleared line empty.
        startEditing(control<FormList>(w, "lbPosition"), 3, 2);
        typeAndPress(QStringLiteral("1500"), Qt::Key_Return);
        EXPECT_EQ(w.studyLines()[c.line], "") << c.cell;
    }
}

TEST_F(Grids, HeadingsNeverSortAndRowsAreStriped)
{
    for (FormList *list :
         {control<FormList>(w, "lbQTRdata"), control<FormList>(w, "lbAnnualData"), control<FormList>(w, "lbPosition"),
          control<FormList>(w, "lbExtended"), control<FormList>(w, "lbmonthly")}) {
        EXPECT_TRUE(list->sortColumn(1)) << list->objectName().toStdString();
        QImage image(10, 10, QImage::Format_ARGB32);
        QPainter g(&image);
        g.setClipRect(0, 0, 10, 10);
        EXPECT_FALSE(list->cellBackgroundPaint(g, 0, 1));
        EXPECT_EQ(image.pixelColor(5, 5), QColor(237, 243, 254)) << list->objectName().toStdString();
        EXPECT_FALSE(list->cellBackgroundPaint(g, 1, 1));
        EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 255, 255)) << list->objectName().toStdString();
    }
}

// ---- Edit > Undo while a cell is open

// Edit > Undo chosen from the menu that Alt+E opens undoes what was typed into the open cell, as
// Ctrl+Z does there and as it does in a field: nothing typed reaches the study.
TEST_F(Grids, EditUndoFromTheKeyboardsMenuUndoesTheTypingInAnOpenCell)
{
    w.Loaddata(sampleStudy("steady-grower"));
    QMenu *edit = MenuBar::of(&w)->menu(QStringLiteral("EditMenu"));
    QAction *undo = MenuBar::of(&w)->item(QStringLiteral("EditUndo"));
    ASSERT_FALSE(w.hasUnsavedChanges());
    const struct {
        const char *control;
        int page, row, column; // a field's row is -1
    } places[] = {
        {"lbAnnualData", ssWindow::PageCompanyData, 5, 1}, // a year's High Price
        {"lbQTRdata", ssWindow::PageCompanyData, 2, 1},       {"lbExtended", ssWindow::PageExtendedData, 3, 1},
        {"lbmonthly", ssWindow::PageExtendedData, 2, 1},      {"lbPosition", ssWindow::PagePosition, 1, 1},
        {"efCompanyName", ssWindow::PageCompanyData, -1, -1},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.control);
        // The platform here gives the window back no activation once a menu has closed.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(p.page);
        const study::StudyLines before = w.studyLines();
        auto *list = p.row >= 0 ? control<FormList>(w, p.control) : nullptr;
        const QString shown = list ? list->cell(p.row, p.column) : control<QLineEdit>(w, p.control)->text();
        if (list) {
            // F2 opens the cell, as a double click does.
            ASSERT_TRUE(list->isCellEditable(p.row, p.column));
            list->setFocus();
            list->setCurrentCell(p.row, p.column);
            QTest::keyClick(list, Qt::Key_F2);
        } else {
            QTest::mouseClick(control(w, p.control), Qt::LeftButton);
        }
        QLineEdit *typed = editor();
        ASSERT_TRUE(typed);
        typed->selectAll();
        QTest::keyClicks(typed, "45");
        ASSERT_EQ(typed->text(), "45");

        // Alt+E opens the menu on its first item, Undo.
        QTest::keyClick(typed, Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 1000));
        EXPECT_TRUE(undo->isEnabled());
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }, 1000));
        ASSERT_EQ(editor(), typed) << "the cell is still open";
        EXPECT_EQ(typed->text(), shown);

        // Left as it was, the cell is no edit; a field marks the study as its typing does.
        QTest::keyClick(typed, Qt::Key_Tab);
        QApplication::processEvents();
        if (list) {
            EXPECT_EQ(list->cell(p.row, p.column), shown);
            EXPECT_FALSE(w.hasUnsavedChanges());
            if (QLineEdit *next = editor(); next && list->isAncestorOf(next))
                QTest::keyClick(next, Qt::Key_Escape);
        } else {
            EXPECT_EQ(control<QLineEdit>(w, p.control)->text(), shown);
        }
        EXPECT_EQ(w.studyLines(), before);
    }
}
