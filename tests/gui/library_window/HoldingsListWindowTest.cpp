/*
 * Drives the holdings list of an investment portfolio with real clicks and key presses, then
 * compares the cells shown with the rows of the Investments table. Before a test body runs, the
 * fixture writes four holdings, opens the window and selects Retirement, so the tests begin from
 * the same stored order. Rows move when a heading, a search or an edit reorders them, so the tests
 * find a cell by its ticker and not by a remembered row number. The consistency test also swaps
 * the message handler of the whole process and has to put it back before it ends.
 */
#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "library_window/HoldingsList.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "text/ShownText.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An investment portfolio whose holdings' values order them otherwise than the stored order.
const QStringList kPortfolio = {
    "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp')",
    "INSERT INTO Investments VALUES (1, 'ABC', 'Abc Corp', '10', '5', '30', '3/5/2021', '1')",
    "INSERT INTO Investments VALUES (2, 'XYZ', 'Xyz Inc', '10', '5', '10', '12/1/2020', '')",
    "INSERT INTO Investments VALUES (3, 'MNO', 'Mno Works', '10', '5', '20', '3/5/2020', '')",
    "INSERT INTO Investments VALUES (4, 'AXE', 'Axe Tools', '1', '5', '1500', '1/2/2022', '')",
    "INSERT INTO InvestList VALUES (4, 'Retirement', '1,2,3,4,')"};

// The model tester's complaints, gathered while a test runs.
QStringList g_complaints;
// What qInstallMessageHandler returned when gatherComplaints went in. Messages of other categories
// go on through it, and the test installs it again at the end.
QtMessageHandler g_previous = nullptr;

// Qt calls this in place of its usual handler, so it must pass on whatever it does not keep, or
// other warnings of the run would vanish.
void gatherComplaints(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A log context may carry no category, so the pointer is tested before it is compared.
    if (context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest"))
        g_complaints.append(message);
    else
        g_previous(type, context, message);
}

// Shares times price gives the holdings' values: ABC 10 x 30 = 300, XYZ 10 x 10 = 100, MNO 10 x 20
// = 200 and AXE 1 x 1500 = 1500. The orders and totals expected in the tests follow from these
// four.
struct HoldingsListWindow : LibraryWindowFixture {
    void SetUp() override
    {
        writeLibrary(kPortfolio);
        start();
        selectSource("Retirement");
        list = holdingsList();
        // A fatal failure in SetUp keeps the test body from running, so no test clicks on a list
        // that the selection did not bring up.
        ASSERT_TRUE(list->isVisible());
    }

    // Reads from the top row down, so the result shows the present sort order and leaves out
    // holdings that a search hides.
    QStringList tickers() const
    {
        QStringList out;
        for (int row = 0; row < list->rowCount(); ++row)
            out.append(list->text(row, HoldingsList::Ticker));
        return out;
    }

    void clickHeader(int column)
    {
        QHeaderView *header = list->header();
        // Aims at the middle of the section, away from the edges where a press would resize a
        // column. A section that starts at 120 and is 80 wide is clicked at x = 160.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // Types into the cell of the ticker's row, as a click on it and Return do.
    void type(const QString &ticker, int column, const QString &text)
    {
        // Looked up anew on each call, because an earlier sort or edit may have moved the holding
        // to another row.
        const QModelIndex cell = indexOf(list, ticker).siblingAtColumn(column);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
        auto *editor = list->findChild<QLineEdit *>();
        // Ends only this helper when no editor opened; the calling test runs on and fails by its
        // own checks.
        ASSERT_TRUE(editor);
        // The editor opens with the present figure in it, so the keys replace that figure only
        // when it is selected first.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets the event loop run once and carries out deferred deletions, so the search below
        // finds the newly opened editor and not the one just finished.
        QTest::qWait(0);
        // Return opened the next cell: leave it as it is.
        if (auto *next = list->findChild<QLineEdit *>())
            QTest::keyClick(next, Qt::Key_Escape);
        QApplication::processEvents();
    }

    bool deleteEnabled() const
    {
        return libraryForm::toolbar(window)->item(QStringLiteral("DeleteStock"))->isEnabled();
    }

    // Fetched again in SetUp for each test, as the test framework builds a new fixture object each
    // time. The fixture does not delete it.
    HoldingsList *list = nullptr;
};

} // namespace

TEST_F(HoldingsListWindow, TheModelHoldsTogetherThroughFillSearchSortTickEditAndRefresh)
{
    // The list is global to the process, so complaints of an earlier run must not count here.
    g_complaints.clear();
    g_previous = qInstallMessageHandler(gatherComplaints);
    {
        // Warning mode makes the tester log under qt.modeltest, where the handler picks it up,
        // instead of ending the process. The inner block destroys the tester before the old
        // handler returns, so none of its messages escapes the count.
        QAbstractItemModelTester tester(list->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        QTest::keyClicks(searchField(), "x");
        // The search looks at ticker and name without regard to case: the x is found in XYZ and in
        // AXE, while Abc Corp and Mno Works have none.
        EXPECT_EQ(tickers(), QStringList({"XYZ", "AXE"}));
        searchField()->clear();
        // The first click sorts upwards and the second downwards, so the model reorders its rows
        // twice under the tester before the tick and the edit.
        clickHeader(HoldingsList::Value);
        clickHeader(HoldingsList::Value);
        tick(list, "MNO");
        type("XYZ", HoldingsList::Quantity, "1000");
        window->UpdateLibraryList();
        // The refill drops the sort. XYZ is back in second place although its value is now 1000 x
        // 10 = 10,000, the largest of the four.
        EXPECT_EQ(tickers(), QStringList({"ABC", "XYZ", "MNO", "AXE"}));
    }
    qInstallMessageHandler(g_previous);
    EXPECT_EQ(g_complaints, QStringList());
}

TEST_F(HoldingsListWindow, AHeadingSortsTheRowsByTheirValuesAndTheSortFollowsAnEdit)
{
    ASSERT_EQ(tickers(), QStringList({"ABC", "XYZ", "MNO", "AXE"})) << "the stored order";
    clickHeader(HoldingsList::Value);
    // Proves a comparison by number. Compared as text, "1,500.00" would come before "100.00",
    // because a comma sorts before a digit.
    EXPECT_EQ(tickers(), QStringList({"XYZ", "MNO", "ABC", "AXE"})) << "100.00, 200.00, 300.00, 1,500.00";
    EXPECT_EQ(list->header()->sortIndicatorSection(), int(HoldingsList::Value));
    clickHeader(HoldingsList::Value);
    EXPECT_EQ(tickers(), QStringList({"AXE", "ABC", "MNO", "XYZ"}));
    clickHeader(HoldingsList::Date);
    // A newly chosen column starts upwards although Value was last sorted downwards. The dates
    // compare as dates: 3/5/2020, 12/1/2020, 3/5/2021, 1/2/2022; as text, AXE's 1/2/2022 would
    // come first.
    EXPECT_EQ(tickers(), QStringList({"MNO", "XYZ", "ABC", "AXE"}));
    EXPECT_EQ(list->header()->sortIndicatorSection(), int(HoldingsList::Date));

    // The edited holding moves where its new value sorts, and it is the one stored.
    clickHeader(HoldingsList::Value);
    ASSERT_EQ(tickers(), QStringList({"XYZ", "MNO", "ABC", "AXE"}));
    tick(list, "MNO");
    type("XYZ", HoldingsList::Quantity, "1000");
    // 1000 shares at 10 make 10,000, so XYZ goes from first to last, behind AXE with 1,500,
    // without another click on the heading.
    EXPECT_EQ(tickers(), QStringList({"MNO", "ABC", "AXE", "XYZ"}));
    EXPECT_EQ(rows("SELECT ID, Shares FROM Investments ORDER BY ID"), QStringList({"1|10", "2|1000", "3|10", "4|1"}));
    // MNO was ticked in row 1 and now stands in row 0, so a tick kept by row number would show on
    // ABC instead.
    EXPECT_TRUE(list->isTicked(0)) << "the tick stays with its holding";
    EXPECT_EQ(cellOf(list, "XYZ", HoldingsList::Value), "10,000.00");

    // A refill shows the stored order again, every box clear.
    window->UpdateLibraryList();
    EXPECT_EQ(tickers(), QStringList({"ABC", "XYZ", "MNO", "AXE"}));
    // A section of -1 is the header's way of saying that no column is sorted.
    EXPECT_EQ(list->header()->sortIndicatorSection(), -1);
    for (int row = 0; row < list->rowCount(); ++row)
        EXPECT_FALSE(list->isTicked(row)) << row;
}

TEST_F(HoldingsListWindow, TabAfterAnEditThatMovesTheRowGoesOnInTheSameHolding)
{
    clickHeader(HoldingsList::Value);
    ASSERT_EQ(tickers(), QStringList({"XYZ", "MNO", "ABC", "AXE"}));
    const QModelIndex cell = indexOf(list, "XYZ").siblingAtColumn(HoldingsList::Quantity);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
    auto *editor = list->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "1000");
    // Tab both stores the figure and asks for the next cell. Storing it re-sorts the list, so the
    // row number the editor had is out of date before the next cell opens.
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_EQ(tickers(), QStringList({"MNO", "ABC", "AXE", "XYZ"})) << "the edit moved the holding last";
    // The next cell opens once the closing editor has gone.
    ASSERT_TRUE(QTest::qWaitFor([this] { return list->currentIndex().column() == HoldingsList::UnitCost; }));
    // XYZ has moved from row 0 to row 3. Going on by the old row number would put the next figure
    // into MNO, which now stands in row 0.
    EXPECT_EQ(list->currentIndex(), indexOf(list, "XYZ").siblingAtColumn(HoldingsList::UnitCost))
        << "the next figure goes into the holding just edited";
    QTest::keyClick(list->findChild<QLineEdit *>(), Qt::Key_Escape);
}

// Edit > Undo from the menu Alt+E opens undoes the typing in the open cell, as Ctrl+Z does.
TEST_F(HoldingsListWindow, EditUndoFromTheKeyboardsMenuUndoesTheTypingInAnOpenCell)
{
    const QModelIndex cell = indexOf(list, "XYZ").siblingAtColumn(HoldingsList::Quantity);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
    auto *editor = list->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    const QString before = editor->text();
    editor->selectAll();
    QTest::keyClicks(editor, "1000");
    QMenu *edit = MenuBar::of(window)->menu(QStringLiteral("EditMenu"));
    QTest::keyClick(editor, Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 1000));
    EXPECT_TRUE(MenuBar::of(window)->item(QStringLiteral("EditUndo"))->isEnabled());
    // Return takes the entry that opening the menu by key left highlighted; the text restored
    // below shows that it was Undo.
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }, 1000));
    // The same editor object must have the focus again. Had opening the menu closed the cell, the
    // typed 1000 would have been stored.
    ASSERT_EQ(QApplication::focusWidget(), editor) << "the cell is still open";
    EXPECT_EQ(editor->text(), before);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(rows("SELECT ID, Shares FROM Investments ORDER BY ID"), QStringList({"1|10", "2|10", "3|10", "4|1"}));
}

TEST_F(HoldingsListWindow, ClosingTheWindowKeepsAFigureStillBeingTyped)
{
    const QModelIndex cell = indexOf(list, "XYZ").siblingAtColumn(HoldingsList::Quantity);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
    auto *editor = list->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "1000");
    // Closing happens with the editor still open and no Return or Tab pressed, so the window
    // itself has to store the pending figure.
    window->close();
    EXPECT_EQ(rows("SELECT ID, Shares FROM Investments ORDER BY ID"), QStringList({"1|10", "2|1000", "3|10", "4|1"}));
}

// The search narrows the holdings as the library's query does, and the total and the shares of
// it are those of the rows shown.
TEST_F(HoldingsListWindow, ASearchShowsTheMatchingHoldingsAndTakesTheTicksAndTheDeleteCommand)
{
    // 300 + 100 + 200 + 1500.
    EXPECT_EQ(portfolioTotal()->text(), "Total: $2,100.00");
    tick(list, "ABC");
    ASSERT_TRUE(deleteEnabled());
    QTest::keyClicks(searchField(), "s");
    EXPECT_EQ(tickers(), QStringList({"MNO", "AXE"})) << "Mno Works, Axe Tools";
    EXPECT_FALSE(deleteEnabled()) << "the search dropped the last tick";
    // Only the rows shown count: 200 for MNO and 1500 for AXE. The share checked next is 1500 /
    // 1700 = 88.235 percent, rounded to 88.24.
    EXPECT_EQ(portfolioTotal()->text(), "Total: $1,700.00");
    EXPECT_EQ(cellOf(list, "AXE", HoldingsList::PortfolioPct), "88.24");
    // Empties the field first, so the w that follows is a search of its own and not "sw".
    QTest::keyClick(searchField(), Qt::Key_Backspace);
    QTest::keyClicks(searchField(), "w");
    EXPECT_EQ(tickers(), QStringList{"MNO"});
    QTest::keyClick(searchField(), Qt::Key_Backspace);
    EXPECT_EQ(tickers(), QStringList({"ABC", "XYZ", "MNO", "AXE"}));
    // ABC is shown again but its tick is not: a tick lost to a search does not return when the
    // search is cleared.
    for (int row = 0; row < list->rowCount(); ++row)
        EXPECT_FALSE(list->isTicked(row)) << row;
    EXPECT_EQ(portfolioTotal()->text(), "Total: $2,100.00");
}

// A typed figure is stored as typed: one the list's figures would read as another number, or none,
// is refused, the holding keeps its own, and the user hears why as in the study window's grids,
// once Return or Tab has moved the edit on.
TEST_F(HoldingsListWindow, AFigureTheListWouldReadOtherwiseIsRefusedAndSaysWhy)
{
    // A 1 with 401 zeros is beyond the largest double, about 1.8e308, so it reads as infinite
    // although it is all digits.
    const QString huge = QStringLiteral("1") + QString(401, u'0');
    const QString notANumber = QStringLiteral("\"%1\" is not a number, so the cell keeps its value.");
    // The wording for $5 and -5, which hold a number but not a plain amount; abc, 1e5, inf and the
    // overlong figure get the one above.
    const QString notAnAmount =
        QStringLiteral("\"%1\" is not an amount of 0 or more in plain digits, so the cell keeps its value.");
    const QString notADate = QStringLiteral("\"%1\" is not a date month/day/year, so the cell keeps its value.");
    const QString longDate = QStringLiteral("1/2/") + huge;
    const struct {
        QString typed;
        int column;
        Qt::Key key;
        QString told;
    } cases[] = {
        {QStringLiteral("abc"), HoldingsList::Quantity, Qt::Key_Return, notANumber.arg("abc")},
        {QStringLiteral("abc"), HoldingsList::SharePrice, Qt::Key_Tab, notANumber.arg("abc")},
        {huge, HoldingsList::UnitCost, Qt::Key_Return, notANumber.arg(text::shownInLine(huge, text::kShownInMessage))},
        {huge, HoldingsList::Quantity, Qt::Key_Tab, notANumber.arg(text::shownInLine(huge, text::kShownInMessage))},
        {QStringLiteral("1e5"), HoldingsList::Quantity, Qt::Key_Return, notANumber.arg("1e5")},
        {QStringLiteral("inf"), HoldingsList::TotalCost, Qt::Key_Tab, notANumber.arg("inf")},
        {QStringLiteral("$5"), HoldingsList::Quantity, Qt::Key_Return, notAnAmount.arg("$5")},
        {QStringLiteral("-5"), HoldingsList::SharePrice, Qt::Key_Tab, notAnAmount.arg("-5")},
        {QStringLiteral("2/30/2021"), HoldingsList::Date, Qt::Key_Return, notADate.arg("2/30/2021")},
        {QStringLiteral("tomorrow"), HoldingsList::Date, Qt::Key_Tab, notADate.arg("tomorrow")},
        {longDate, HoldingsList::Date, Qt::Key_Return,
         notADate.arg(text::shownInLine(longDate, text::kShownInMessage))},
    };
    const QStringList stored = rows("SELECT Shares, Cost, Price, PriceDate FROM Investments WHERE ID=2");
    for (const auto &c : cases) {
        // Cuts the text for the trace, as two of the typed figures run to 402 digits.
        SCOPED_TRACE(c.typed.left(24).toStdString() + " in column " + std::to_string(c.column));
        app.prompts.messages.clear();
        const QString before = cellOf(list, "XYZ", c.column);
        const QModelIndex cell = indexOf(list, "XYZ").siblingAtColumn(c.column);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
        auto *editor = list->findChild<QLineEdit *>();
        ASSERT_TRUE(editor);
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, c.key);
        // The message has to come after the key event is over, so that it does not open while the
        // list is still moving the edit on.
        EXPECT_TRUE(app.prompts.messages.isEmpty()) << "told once the key has done its work";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 2000));
        EXPECT_EQ(app.prompts.messages, QStringList{c.told});
        if (auto *next = list->findChild<QLineEdit *>())
            QTest::keyClick(next, Qt::Key_Escape);
        QTest::qWait(0); // the closed editors go
        EXPECT_EQ(cellOf(list, "XYZ", c.column), before);
        // Still 10 x 10: a refused quantity or price must not reach the derived value either.
        EXPECT_EQ(cellOf(list, "XYZ", HoldingsList::Value), "100.00");
        EXPECT_EQ(rows("SELECT Shares, Cost, Price, PriceDate FROM Investments WHERE ID=2"), stored);
    }
    // A figure taken says nothing.
    app.prompts.messages.clear();
    // The grouping comma is accepted and dropped, so the cell reads 1000. The wait after it gives
    // a delayed message the time to appear before the test claims there was none.
    type("XYZ", HoldingsList::Quantity, QStringLiteral("1,000"));
    QTest::qWait(50);
    EXPECT_EQ(cellOf(list, "XYZ", HoldingsList::Quantity), "1000");
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}
