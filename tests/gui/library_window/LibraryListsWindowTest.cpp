/*
 * Drives the library window with mouse clicks and key presses, then checks what its lists show
 * against what the library database holds. A test first writes the library's tables and then
 * starts the window, because the first fill reads what is stored by then. Small helpers turn a row
 * and column into a click at a real position or read the list's texts back through its model.
 * Answers to questions are queued in app.prompts before the key that raises the question, and the
 * questions and messages shown are read from there afterwards. Many tests refill the list at the
 * end and expect no change, which ties the quick in-place updates to a full refill.
 */
#include "LibraryWindowFixture.h"
#include "LibraryWindowUnreached.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "controls/LibraryListbox.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/Toolbar.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace line = study::line;

namespace {

// Writes month/day/year without leading zeros, so 1 December 2020 becomes "12/1/2020", the same
// form as the dates written out in the SQL below.
QString dated(const QDate &d)
{
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
}

// Builds the stored text of a study whose ratio is the argument and whose projected return is
// fixed at 12. The figures the averages test leaves blank, such as EPS and yield, have no line
// here.
QString studyWith(const QString &upDown)
{
    study::StudyLines lines;
    // The prices the ratio and the return rest on.
    lines[line::ProjectedHighPrice] = QStringLiteral("90.0");
    lines[line::SelectedLowPrice] = QStringLiteral("30.0");
    lines[line::UpDownRatio] = upDown;
    lines[line::ProjectedAnnualReturn] = QStringLiteral("12");
    return study::serialise(lines);
}

// A library of studies, a few portfolios and an investment portfolio, opened as at start-up.
struct LibraryLists : LibraryWindowFixture {
    // Writes the tables first and opens the window second, so the rows are there for the first
    // fill. Tests that need bound values call writeLibrary with a function instead and then
    // start() themselves.
    void open(const QStringList &statements, bool olderTables = true)
    {
        writeLibrary(statements, olderTables);
        start();
    }

    // Values are bound, not pasted into the SQL, so a ticker such as O'R or a name with a percent
    // sign goes in unchanged. The assertion returns from this helper alone: a failed insert marks
    // the test as failed, but the caller carries on with the next statement.
    void insertStudy(QSqlDatabase &db, int id, const QString &ticker, const QString &name, const QString &date,
                     const QString &price, const QString &upDown)
    {
        QSqlQuery query(db);
        query.prepare(
            "INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES (?,?,?,?,?,?,?)");
        // The order must follow the column list above. The date is bound twice, once as the
        // study's date and once as the price's date.
        for (const QVariant &v : QVariantList{id, ticker, name, date, price, date, studyWith(upDown)})
            query.addBindValue(v);
        ASSERT_TRUE(query.exec());
    }

    // Reads the texts from the model from its first row to its last, so the result reflects the
    // sort and the search in force at the moment of the call.
    QStringList column(QTreeView *list, int column) const
    {
        QStringList out;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            out.append(list->model()->index(i, column).data().toString());
        return out;
    }

    // Clicks the middle of the section, away from its edges, where a press would start a resize
    // instead of a sort. The section's position is relative to the header's viewport, which is why
    // the click goes to that viewport.
    void clickHeader(QTreeView *list, int column)
    {
        QHeaderView *header = list->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // The cell's rectangle is in viewport coordinates, so the viewport gets the click. The row has
    // to be scrolled into view first, or the point lies outside what the user could reach.
    void clickCell(QTreeView *list, int row, int column)
    {
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Asks the list's style where it draws the box in the first column, so the click lands on the
    // box under whatever style the test runs with.
    void clickTickBox(QTreeView *list, int row)
    {
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualRect(list->model()->index(row, 0));
        // The style sets space aside for a box only when the item is flagged as having one;
        // without the flag the rectangle would not be that of the box.
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }

    // Returns the first line edit found under the list, or null when no cell is being edited. An
    // editor that is closed but not yet deleted would still be found, so callers let the queued
    // events run with qWait(0) before they ask for the next one.
    QLineEdit *openEditor(QTreeView *list) { return list->findChild<QLineEdit *>(); }
};

} // namespace

// Places figures on both sides of each colour limit, then sorts by columns whose order as values
// differs from their order as text.
TEST_F(LibraryLists, StudiesShowTheirFiguresInColourAndSortByValue)
{
    // Read once and used both to make the dates and to judge them, so the ages stay exactly 120
    // and 121 days through the colour checks.
    const QDate today = QDate::currentDate();
    writeLibrary([&](QSqlDatabase &db) {
        execAll(db, olderLibraryTables());
        insertStudy(db, 1, "AAA", "Alpha", dated(today.addDays(-120)), "10.25", "0.5");
        insertStudy(db, 2, "BBB", "Beta", dated(today.addDays(-121)), "9.50", "0.51");
        insertStudy(db, 3, "CCC", "Gamma", dated(today.addDays(10)), "100", "1.99");
        insertStudy(db, 4, "DDD", "Delta", "12/1/2020", "1,500.00", "2");
        insertStudy(db, 5, "EEE", "Epsilon", "3/5/2021", "99", "99.9+");
    });
    start();
    StockList *list = stockList();
    ASSERT_EQ(column(list, StockList::Ticker), QStringList({"AAA", "BBB", "CCC", "DDD", "EEE"}));
    const QColor red(0xFF, 0, 0), blue(0, 0, 0xFF), green(0, 0x99, 0), black(0, 0, 0);
    // Entry n belongs to row n, which holds because the list starts in ticker order. A ratio of
    // 0.5 is still red, 0.51 and 1.99 are blue, and 2 is already green, as is the marked figure
    // 99.9+.
    const QList<QColor> upDown = {red, blue, blue, green, green};
    // A study 120 days old is still black and one of 121 days is red. A date ten days ahead counts
    // as fresh and stays black.
    const QList<QColor> date = {black, red, black, red, red};
    for (int row = 0; row < 5; ++row) {
        const auto colour = [&](int column) {
            return StockList::textColour(list->model()->index(row, column).data().toString(), column, today);
        };
        EXPECT_EQ(colour(StockList::UpDown), upDown[row]) << row;
        EXPECT_EQ(colour(StockList::StudyDate), date[row]) << row;
    }

    clickHeader(list, StockList::UpDown);
    EXPECT_EQ(column(list, StockList::UpDown), QStringList({"0.5", "0.51", "1.99", "2", "99.9+"}));
    // Text order would put "1,500.00" first and "100" before "99". By value the comma is a
    // thousands separator and the order is 9.5, 10.25, 99, 100, 1500.
    clickHeader(list, StockList::Price);
    EXPECT_EQ(column(list, StockList::Price), QStringList({"9.50", "10.25", "99", "100", "1,500.00"}));
    // By text "12/1/2020" would come before "3/5/2021" merely for its first digit. Here the years
    // decide, then the studies dated from today follow: 121 days ago, 120 days ago and ten days
    // ahead.
    clickHeader(list, StockList::StudyDate);
    EXPECT_EQ(column(list, StockList::Ticker), QStringList({"DDD", "EEE", "BBB", "AAA", "CCC"}));
    EXPECT_EQ(list->header()->sortIndicatorSection(), StockList::StudyDate);
    // A refill keeps the order the user chose.
    window->UpdateLibraryList();
    EXPECT_EQ(column(list, StockList::Ticker), QStringList({"DDD", "EEE", "BBB", "AAA", "CCC"}));
}

// A portfolio's averages are of the figures its studies give: an empty cell or a marker takes no
// part, and a column without a figure shows no average.
TEST_F(LibraryLists, APortfoliosAveragesAreOfTheFiguresGiven)
{
    writeLibrary([&](QSqlDatabase &db) {
        execAll(db, olderLibraryTables());
        // One study gives a ratio, one gives a marker in its place and one gives nothing, so the
        // up/down average rests on a single figure.
        insertStudy(db, 1, "AAA", "Alpha", "1/2/2025", "10", "2.5");
        insertStudy(db, 2, "BBB", "Beta", "1/2/2025", "10", "NMF");
        insertStudy(db, 3, "CCC", "Gamma", "1/2/2025", "10", "");
        execAll(db, {"INSERT INTO PortfolioList VALUES (5, 'Growth', '1,2,3')"});
    });
    start();
    selectSource(QStringLiteral("Growth"));
    ASSERT_EQ(column(stockList(), StockList::Ticker), QStringList({"AAA", "BBB", "CCC"}));
    EXPECT_FALSE(portfolioTotal()->isHidden());
    // The ratio is 2.5 divided by one study, not by three, which would give 0.8. All three studies
    // carry a return of 12, hence 12.0%. The three labels at the end stand without a figure
    // because studyWith writes none for them.
    EXPECT_EQ(portfolioTotal()->text(), "AVG: Up/Down:2.5   Rtn:12.0%   EPS:   ACE:   Yield:");
}

// Checks the count shown beside the field as well as the rows, with a library large enough that a
// narrowed list is plainly different from the full one.
TEST_F(LibraryLists, SearchNarrowsTheListAsTheUserTypes)
{
    QStringList statements;
    // The 137 filler rows hold no "ab" in ticker or name, and with the three rows below they make
    // 140. The single arg fills both places marked %1.
    for (int i = 0; i < 137; ++i)
        statements.append(QStringLiteral("INSERT INTO Stocks (StockTicker, Name) VALUES ('T%1', 'Firm %1')").arg(i));
    statements += {"INSERT INTO Stocks (StockTicker, Name) VALUES ('ABC', 'Abc Corp')",
                   "INSERT INTO Stocks (StockTicker, Name) VALUES ('ABD', 'Dee Inc')",
                   "INSERT INTO Stocks (StockTicker, Name) VALUES ('ZZZ', 'Fabric Works')"};
    open(statements);
    ASSERT_EQ(App->stockCount(), 140);
    QLineEdit *search = searchField();
    search->setFocus();
    // The three hits come by different ways: ABC through ticker and name, ABD through its ticker
    // alone, and ZZZ through the "ab" inside Fabric. Lower-case typing finds upper-case tickers.
    QTest::keyClicks(search, "ab");
    EXPECT_EQ(column(stockList(), 0), QStringList({"ABC", "ABD", "ZZZ"}));
    EXPECT_EQ(searchStatus()->text(), "3 of 140 Stocks");

    // The field's clear button empties it.
    auto *clear = search->findChild<QToolButton *>();
    ASSERT_TRUE(clear);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(searchStatus()->text(), "Search");
    EXPECT_EQ(stockList()->model()->rowCount(), 140);
    // The characters are searched for as they stand. No row holds this sequence, so the list is
    // empty, and the check on messages below shows that the quote caused no reported query error.
    QTest::keyClicks(search, "%'_");
    EXPECT_EQ(stockList()->model()->rowCount(), 0);
    EXPECT_EQ(searchStatus()->text(), "0 of 140 Stocks");
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

// Typing filters the rows the list holds: at every key, and with every key taken back, the list
// shows exactly the rows the library's search query picks, in the order the list's sort gives
// them, as a refill with that search would.
TEST_F(LibraryLists, TypingShowsTheRowsTheSearchQueryPicksInTheListsOrder)
{
    writeLibrary([&](QSqlDatabase &db) {
        execAll(db, olderLibraryTables());
        // The rows are chosen for how text compares: mixed case, accented letters, sharp s beside
        // a double s, the Kelvin sign that folds to k, and the quote, percent sign and underscore
        // that mean something in SQL. The repeated prices 7 and 10 make ties for the sort.
        insertStudy(db, 1, "ABC", "Abc Corp", "3/5/2021", "10", "1");
        insertStudy(db, 2, "abd", "dee inc", "3/5/2021", "10", "1");
        insertStudy(db, 3, "ÉTÉ", "Société Générale", "3/5/2021", "5", "1");
        insertStudy(db, 4, "été", "ÉCOLE Straße", "3/5/2021", "20", "1");
        insertStudy(db, 5, "PCT", "100% Pure_Co", "3/5/2021", "10", "1");
        insertStudy(db, 6, "O'R", "O'Reilly Auto", "3/5/2021", "7", "1");
        insertStudy(db, 7, "XYZ", "Fabric Works", "3/5/2021", "3", "1");
        insertStudy(db, 8, "K1", "Kelvin \u212A Ltd", "3/5/2021", "7", "1");
        insertStudy(db, 9, "BIG", "Straßenbahn AG", "3/5/2021", "12", "1");
        execAll(db, {"INSERT INTO PortfolioList VALUES (5, 'Growth', '1,3,4,5,8,')"});
    });
    start();
    StockList *list = stockList();
    QLineEdit *search = searchField();
    // Identifies rows by study ID rather than by text, so two rows that look alike could not be
    // taken for one another.
    const auto shownIds = [list] {
        QVector<qint64> ids;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            ids.append(list->stockId(row));
        return ids;
    };
    // What the query picks, in the order the whole list shows its rows.
    const auto picked = [](const QVector<qint64> &order, const QVector<library::StockRow> &rows) {
        // Only membership is taken from the query; the sequence comes from the order passed in.
        // With the order 7, 6, 8 and a query that returns 6 and 7, the result is 7, 6.
        QSet<qint64> ids;
        for (const auto &row : rows)
            ids.insert(row.id);
        QVector<qint64> out;
        for (qint64 id : order)
            if (ids.contains(id))
                out.append(id);
        return out;
    };
    // Empties the field through key presses, so the list goes through the same filtering as when a
    // user clears it.
    const auto clearField = [search] {
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(search, Qt::Key_Backspace);
    };
    // No expected rows stand beside the patterns, since the query supplies them for each prefix.
    // Pairs such as "ss" and "ß", or "k" and the Kelvin sign, probe case folding; others probe
    // wildcards, the quote and spaces inside a search.
    const char *patterns[] = {"ab",     "AB", "é", "É",   "ét",  "soc",  "ss", "ß",  "k",
                              "\u212A", "%",  "_", "%'_", "o'r", "0% p", "_c", "co", "e i"};
    // A source's rows as its query picks them for a search.
    const auto checkTyping = [&](const std::function<QVector<library::StockRow>(const QString &)> &query,
                                 const QString &where) {
        // Must be taken while the field is empty, so that it covers the whole source. Each pattern
        // is deleted back to nothing, which leaves the field ready for the next pattern and for
        // the next call.
        const QVector<qint64> order = shownIds();
        for (const char *pattern : patterns) {
            // The prefixes below are cut by UTF-16 unit. That works because each character in the
            // patterns takes one unit, so no prefix ends in half a character.
            const QString text = QString::fromUtf8(pattern);
            // Compares the field's text first, so a key that did not arrive shows up as such and
            // not merely as a wrong set of rows.
            const auto check = [&](const QString &typed) {
                EXPECT_EQ(search->text(), typed);
                EXPECT_EQ(shownIds(), picked(order, query(typed)))
                    << (where + QStringLiteral(": ") + typed).toStdString();
            };
            for (qsizetype n = 1; n <= text.size(); ++n) {
                // A key beyond ASCII, as a keyboard layout that has it sends it.
                QTest::sendKeyEvent(QTest::Click, search, Qt::Key_unknown, QString(text[n - 1]), Qt::NoModifier);
                check(text.left(n));
            }
            // Takes the pattern back one key at a time down to the empty text: "soc" is checked as
            // s, so, soc and then so, s and nothing. The signed counter lets the loop end after
            // zero.
            for (qsizetype n = text.size() - 1; n >= 0; --n) {
                QTest::keyClick(search, Qt::Key_Backspace);
                check(text.left(n));
            }
        }
    };
    search->setFocus();
    clickHeader(list, StockList::Price); // ties at 7 and 10 keep the rows' own order
    checkTyping([](const QString &text) { return library::stockRows(App->libraryDb(), text); }, "library");
    QTest::keyClicks(search, "c");
    EXPECT_EQ(searchStatus()->text(), QStringLiteral("%1 of 9 Stocks").arg(list->model()->rowCount()));

    // Sorted anew while filtered, the rows held back take the new order too.
    clickHeader(list, StockList::Name);
    // The sort by name was made while the list showed only the matches for "c". Deleting that
    // letter brings back the other rows, and the refill that follows must agree on where they
    // belong.
    QTest::keyClick(search, Qt::Key_Backspace);
    const QVector<qint64> byName = shownIds();
    window->UpdateLibraryList();
    EXPECT_EQ(shownIds(), byName) << "as a refill sorts them";
    QTest::keyClicks(search, "o");
    EXPECT_EQ(shownIds(), picked(byName, library::stockRows(App->libraryDb(), "o")));

    // A key press drops the ticks and the selection, as a refill does.
    clearField();
    // The two marks are kept apart on purpose: the tick goes on study 5 and the selection on study
    // 1, so losing one cannot hide that the other survived.
    tick(list, "PCT");
    clickListRow(list, "ABC");
    ASSERT_EQ(window->tickedStocks(), QVector<qint64>{5});
    ASSERT_EQ(window->selectedStocks(), QVector<qint64>{1});
    search->setFocus();
    QTest::keyClicks(search, "c");
    EXPECT_TRUE(window->tickedStocks().isEmpty());
    EXPECT_TRUE(window->selectedStocks().isEmpty());
    // The rows return when the letter is deleted, but the ticks they had before do not.
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(list->model()->rowCount(), 9);
    EXPECT_TRUE(window->tickedStocks().isEmpty());

    // A portfolio's stocks, with its averages and count for the rows shown.
    selectSource("Growth");
    search->setFocus();
    // The same patterns run again over the five studies of the portfolio with ID 5. The field is
    // empty at this point, as the helper requires.
    checkTyping([](const QString &text) { return library::portfolioStockRows(App->libraryDb(), 5, text); },
                "portfolio");
    QTest::keyClicks(search, "co");
    // Both texts were last updated by typing. They are kept here to compare with those a full
    // refill under the same search writes.
    const QString averages = portfolioTotal()->text(), status = bottomStatus()->text();
    EXPECT_EQ(status, QStringLiteral("Displaying %1 stocks in portfolio").arg(list->model()->rowCount()));
    window->UpdateLibraryList();
    EXPECT_EQ(portfolioTotal()->text(), averages) << "as a refill with the search shows them";
    EXPECT_EQ(bottomStatus()->text(), status);
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

// Follows one edit from the cell to the derived figures and the table, then a refused value, then
// a write the database rejects. The edits run on from one another, since the key that ends one
// opens the next cell.
TEST_F(LibraryLists, HoldingCellsAreEditedInPlaceAndStored)
{
    open({"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp')",
          "INSERT INTO Investments VALUES (1, 'ABC', 'Abc Corp', '0', '12.5', '15', '3/5/2021', '1')",
          "INSERT INTO Investments VALUES (2, 'XYZ', 'Xyz Inc', '10', '50', '20', '3/5/2021', '')",
          "INSERT INTO InvestList VALUES (4, 'Retirement', '1,2,')"});
    // Row 0 is the library; with no ordinary portfolio stored, the investment portfolio is row 1.
    // Its opening total is 0 shares at 15 plus 10 shares at 20, which is 200.
    selectSource(1);
    HoldingsList *list = holdingsList();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(portfolioTotal()->text(), "Total: $200.00");

    clickCell(list, 0, HoldingsList::Quantity);
    QLineEdit *editor = openEditor(list);
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "100");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets queued events run, so that the edit is stored and the next cell's editor is open before
    // anything is read.
    QTest::qWait(0);
    // With 100 shares, the cost is 100 times 12.5, or 1,250, the value is 100 times 15, or 1,500,
    // and the gain is the 250 between them.
    EXPECT_EQ(cellOf(list, "ABC", HoldingsList::TotalCost), "1,250.00");
    EXPECT_EQ(cellOf(list, "ABC", HoldingsList::Value), "1,500.00");
    EXPECT_EQ(cellOf(list, "ABC", HoldingsList::Gain), "250.00");
    EXPECT_EQ(portfolioTotal()->text(), "Total: $1,700.00");
    // The untouched row changes too, because its share is taken of the new total: 200 of 1,700 is
    // 11.76 percent.
    EXPECT_EQ(list->text(1, HoldingsList::PortfolioPct), "11.76");
    EXPECT_EQ(rows("SELECT Shares, Cost FROM Investments WHERE ID=1"), QStringList{"100|12.5"});

    // Return moved the edit to the next row's quantity; a refused value shows the old one again.
    editor = openEditor(list);
    ASSERT_TRUE(editor);
    editor->selectAll();
    // A negative quantity is refused, so both the cell and the table keep 10. Tab still moves on
    // to the next cell, which the last part of the test relies on.
    QTest::keyClicks(editor, "-5");
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::qWait(0);
    EXPECT_EQ(list->text(1, HoldingsList::Quantity), "10");
    EXPECT_EQ(rows("SELECT Shares FROM Investments WHERE ID=2"), QStringList{"10"});

    // A write that fails is reported, not passed over.
    QSqlQuery(App->libraryDb())
        .exec("CREATE TRIGGER full BEFORE UPDATE ON Investments BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    editor = openEditor(list);
    ASSERT_TRUE(editor) << "Tab moved on to the unit cost";
    editor->selectAll();
    QTest::keyClicks(editor, "1,000");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);
    // The cell keeps the value typed, read as 1000 without its comma, while the table still holds
    // 50. The message is what tells the user that the two differ.
    EXPECT_EQ(list->text(1, HoldingsList::UnitCost), "1000");
    EXPECT_EQ(rows("SELECT Cost FROM Investments WHERE ID=2"), QStringList{"50"});
    EXPECT_FALSE(app.prompts.messages.isEmpty());
}

// The button's effect depends on whether a tick is set when it is pressed, so the test presses it
// once with a tick and once without.
TEST_F(LibraryLists, CheckButtonTicksOrClearsTheListShown)
{
    open({"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), (2, 'XYZ', 'Xyz Inc')"});
    StockList *list = stockList();
    // One ticked row out of two is enough to make the first press clear the list. The second press
    // then finds no tick and sets both.
    tick(list, "XYZ");
    QTest::mouseClick(checkButton(), Qt::LeftButton);
    for (const char *ticker : {"ABC", "XYZ"})
        EXPECT_EQ(rowOf(list, ticker).checkState(), Qt::Unchecked);
    EXPECT_FALSE(libraryForm::toolbar(window)->item(11)->isEnabled());
    QTest::mouseClick(checkButton(), Qt::LeftButton);
    for (const char *ticker : {"ABC", "XYZ"})
        EXPECT_EQ(rowOf(list, ticker).checkState(), Qt::Checked);
    EXPECT_TRUE(libraryForm::toolbar(window)->item(11)->isEnabled());
    EXPECT_EQ(window->tickedStocks().size(), 2);
}

// Goes through the box itself with a real click, unlike the tests that set ticks by helper, and
// checks that the toolbar follows in both directions.
TEST_F(LibraryLists, ClickingAStudysBoxTicksItAndEnablesTheCommandsForTickedStudies)
{
    open({"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), (2, 'XYZ', 'Xyz Inc')"});
    StockList *list = stockList();
    ASSERT_EQ(column(list, StockList::Ticker), QStringList({"ABC", "XYZ"}));
    // The role has to hold an explicit unchecked state. With no value at all, a Qt item view would
    // draw no box to click.
    EXPECT_EQ(list->model()->index(1, StockList::Ticker).data(Qt::CheckStateRole), QVariant(int(Qt::Unchecked)))
        << "every row shows an empty box";
    EXPECT_FALSE(libraryForm::toolbar(window)->item(11)->isEnabled());
    clickTickBox(list, 1);
    EXPECT_EQ(rowOf(list, "XYZ").checkState(), Qt::Checked);
    EXPECT_EQ(rowOf(list, "ABC").checkState(), Qt::Unchecked);
    // The result holds study IDs, not row numbers: the box clicked is in row 1 and the study there
    // has ID 2.
    EXPECT_EQ(window->tickedStocks(), QVector<qint64>{2});
    EXPECT_TRUE(libraryForm::toolbar(window)->item(11)->isEnabled());
    clickTickBox(list, 1);
    EXPECT_TRUE(window->tickedStocks().isEmpty());
    EXPECT_FALSE(libraryForm::toolbar(window)->item(11)->isEnabled());
}

// A search drops every tick, so the commands for ticked studies go off with them.
TEST_F(LibraryLists, ASearchTakesTheTicksAndTheCommandsForTickedStudies)
{
    open({"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), (2, 'XYZ', 'Xyz Inc')"});
    App->settings().DataService = QStringLiteral("Vexo"); // the service the Web command asks
    StockList *list = stockList();
    clickTickBox(list, 1);
    ASSERT_EQ(window->tickedStocks(), QVector<qint64>{2});
    // Both items have to be on before the search, or finding them off afterwards would prove
    // nothing.
    for (int item : {11, 12})
        ASSERT_TRUE(libraryForm::toolbar(window)->item(item)->isEnabled()) << item;

    // The ticked study itself matches and stays in view, so its tick goes because of the search
    // and not because its row was hidden.
    QTest::keyClicks(searchField(), "x");
    EXPECT_EQ(column(list, StockList::Ticker), QStringList{"XYZ"});
    EXPECT_TRUE(window->tickedStocks().isEmpty());
    for (int item : {11, 12})
        EXPECT_FALSE(libraryForm::toolbar(window)->item(item)->isEnabled()) << item;
}

// The list is scrolled before the drop, so a row number worked out without the scroll offset would
// reach the wrong portfolio.
TEST_F(LibraryLists, StocksDroppedOnAPortfolioRowJoinTheRowUnderThePointer)
{
    QStringList statements = {
        "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), (2, 'XYZ', 'Xyz Inc')"};
    // Forty portfolios are more than the list can show at once, which gives it a scroll bar to
    // move.
    for (int i = 1; i <= 40; ++i)
        statements.append(QStringLiteral("INSERT INTO PortfolioList VALUES (%1, 'P%1', '')").arg(i));
    open(statements);
    LibraryListbox *source = sourceList();
    ASSERT_TRUE(source->ListScrollBar->isVisible());
    source->ListScrollBar->setValue(10);
    // The rows grow and shrink with the window's texts, and so does how far the list scrolls.
    const int first = source->ListScrollBar->value();
    ASSERT_GT(first, 0);
    auto drop = [&](QMimeData *data, int row) {
        // Aims six pixels below the top of the row. With the list scrolled to 10, row 15 is the
        // sixth one drawn, so the point is the header plus five row heights plus six.
        const QPoint at(30, source->HeaderHeight() + (row - first) * source->RowHeight() + 6);
        // The enter event goes first, as in a real drag, where a widget accepts the data before it
        // gets the drop. The caller keeps the mime data; the events only point to it.
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(source, &enter);
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(source, &dropped);
    };
    QMimeData ours;
    // The format is one study ID to a line. ID 2 exists and is stored; 99 does not and is left out
    // of the portfolio's list.
    ours.setData(kStockIdsMimeType, "2\n99");
    drop(&ours, 15); // row 15 is the portfolio with ID 15
    EXPECT_EQ(rows("SELECT ID, IDlist FROM PortfolioList WHERE IDlist <> ''"), QStringList{"15|2"})
        << "99 names no study";
    QMimeData text;
    // The text would be a valid study ID, but it comes as plain text and not under the list's own
    // type, so row 16 stays empty.
    text.setText("1");
    drop(&text, 16);
    EXPECT_EQ(rows("SELECT ID, IDlist FROM PortfolioList WHERE IDlist <> ''"), QStringList{"15|2"});

    // The stock list gives its stock under our type.
    QMimeData *dragged = stockList()->model()->mimeData({stockList()->model()->index(1, 0)});
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->data(kStockIdsMimeType), "2");
    // A model's mimeData hands over a new object. No drag takes it here, so the test has to delete
    // it.
    delete dragged;
}

// Deletes portfolios from the scrolled list by key and once directly in the table, checking each
// time that the selected row and the tag the commands act on still belong together.
TEST_F(LibraryLists, SelectionStaysOnItsPortfolioAfterADeletion)
{
    QStringList statements = {
        "INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), (2, 'XYZ', 'Xyz Inc')"};
    // Odd portfolios hold study 1 and even ones study 2, so a portfolio shows one row and the
    // library two. The row count below therefore tells which of them is on display.
    for (int i = 1; i <= 40; ++i)
        statements.append(
            QStringLiteral("INSERT INTO PortfolioList VALUES (%1, 'P%1', '%2')").arg(i).arg(i % 2 ? 1 : 2));
    open(statements);
    LibraryListbox *source = sourceList();
    source->ListScrollBar->setValue(12);
    selectSource(20);
    ASSERT_EQ(window->selectedSourceTag(), "20");
    // The answer is queued before the key press, because the question is put while the key is
    // being handled.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    QTest::keyClick(source->LibraryList, Qt::Key_Backspace);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList WHERE ID=20"), QStringList{"0"});
    EXPECT_EQ(source->SelectedIndex(), 0) << "the deleted row's place goes to the library";
    EXPECT_EQ(stockList()->model()->rowCount(), 2);

    // The next portfolio the user clicks is the one every command acts on.
    selectSource(source->ListScrollBar->value() + 3);
    const QString seen = source->List(source->SelectedIndex());
    // The portfolios are named P followed by their ID, so dropping the first letter of the name
    // gives the tag expected.
    EXPECT_EQ(window->selectedSourceTag(), seen.mid(1));
    app.prompts.answers.enqueue(QMessageBox::Yes);
    QTest::keyClick(source->LibraryList, Qt::Key_Backspace);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PortfolioList WHERE PortfolioName='%1'").arg(seen)),
              QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList"), QStringList{"38"});

    // A rebuild after a deletion above the selected row keeps the selection on its portfolio.
    selectSource(30);
    // With portfolio 20 gone, row 30 no longer holds ID 30, so the tag is read from the window
    // instead of being assumed.
    const QString tag = window->selectedSourceTag();
    // The row is deleted behind the window's back, and the rebuild moves the later portfolios up
    // by one. The selection has to follow the tag, since the old row number now belongs to the
    // next portfolio.
    QSqlQuery(App->libraryDb()).exec("DELETE FROM PortfolioList WHERE ID=1");
    window->UpdatePortfolioList();
    EXPECT_EQ(window->selectedSourceTag(), tag);
    EXPECT_EQ(source->List(source->SelectedIndex()), QStringLiteral("P") + tag);
}

// The same keys mean three things, depending on the list shown: delete a study from the library,
// take it out of a portfolio, or delete a holding. The question asked names which of them it is.
TEST_F(LibraryLists, DeleteKeysActOnTheSelectedRowOfTheListShown)
{
    open({"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), (2, 'XYZ', 'Xyz Inc'), (3, 'QRS', "
          "'Qrs Co')",
          "INSERT INTO PortfolioList VALUES (5, 'Growth', '1,2,')",
          "INSERT INTO Investments VALUES (7, 'ABC', 'Abc Corp', '1', '1', '1', '', '1')",
          "INSERT INTO InvestList VALUES (4, 'Retirement', '7,')"});
    StockList *stocks = stockList();

    // Nothing selected: no question, nothing deleted.
    stocks->setFocus();
    QTest::keyClick(stocks, Qt::Key_Delete);
    EXPECT_TRUE(app.prompts.questions.isEmpty());

    // The list is in ticker order, so QRS stands in row 1 between ABC and XYZ although it was
    // stored last with ID 3.
    clickCell(stocks, 1, StockList::Name);   // QRS
    QTest::keyClick(stocks, Qt::Key_Delete); // answered No
    EXPECT_EQ(app.prompts.questions.value(0),
              "Are you sure you want to delete the selected stock from your library?\n\nQRS");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"3"});
    clickCell(stocks, 1, StockList::Name);
    app.prompts.answers.enqueue(QMessageBox::Yes);
    QTest::keyClick(stocks, Qt::Key_Backspace);
    EXPECT_EQ(rows("SELECT StockTicker FROM Stocks ORDER BY ID"), QStringList({"ABC", "XYZ"}));

    // The source rows run library, portfolios, investment portfolios: row 1 is Growth and row 2,
    // used further down, is Retirement.
    selectSource(1);
    clickCell(stocks, 0, StockList::Name); // ABC
    app.prompts.answers.enqueue(QMessageBox::Yes);
    QTest::keyClick(stocks, Qt::Key_Backspace);
    EXPECT_EQ(app.prompts.questions.last(),
              "Are you sure you want to remove the selected stock from your portfolio?\n\nABC");
    // Only the ID is cut from the portfolio's text: "1,2," becomes "2," and keeps its closing
    // comma.
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList"), QStringList{"2,"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"2"}) << "the study stays in the library";
    EXPECT_EQ(column(stocks, 0), QStringList{"XYZ"});

    selectSource(2);
    HoldingsList *holdings = holdingsList();
    clickCell(holdings, 0, HoldingsList::Value);
    app.prompts.answers.enqueue(QMessageBox::Yes);
    // Unlike a portfolio, which merely refers to studies, an investment portfolio loses the
    // holding's own record, so the Investments table ends up empty.
    QTest::keyClick(holdings, Qt::Key_Delete);
    EXPECT_EQ(app.prompts.questions.last(),
              "Are you sure you want to remove the selected stock from your investment portfolio?\n\nABC");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Investments"), QStringList{"0"});
    EXPECT_EQ(holdings->rowCount(), 0);
}

// A save updates one row in place. The test checks that the row moves to its sorted place, that
// the user's marks and scroll position stay, and that a full refill would show the same texts.
TEST_F(LibraryLists, ASavedStudysRowShowsWhatWasStoredAndTheListKeepsTicksSelectionAndScroll)
{
    const QString text = QString::fromUtf8(readFile(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg")));
    writeLibrary([&](QSqlDatabase &db) {
        execAll(db, olderLibraryTables());
        QSqlQuery query(db);
        query.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                      "VALUES (?, ?, ?, '3/31/2024', ?, '4/2/2024', ?)");
        QStringList ids;
        // The two-digit padding gives T01 to T60, so ticker order matches ID order. The prices run
        // from 11 to 70, which leaves room below and above for the new prices in the cases.
        for (int id = 1; id <= 60; ++id) {
            // The study's own ticker and name, which a save writes into its row.
            const QString ticker = QStringLiteral("T%1").arg(id, 2, 10, QLatin1Char('0'));
            const QString name = QStringLiteral("Firm %1").arg(id);
            study::StudyLines lines;
            study::splitText(text, lines);
            lines[line::TickerSymbol] = ticker;
            lines[line::StudyCompanyName] = name;
            for (const QVariant &v : QVariantList{id, ticker, name, QString::number(10 + id), study::serialise(lines)})
                query.addBindValue(v);
            ASSERT_TRUE(query.exec());
            ids.append(QString::number(id));
        }
        // The portfolio lists all sixty studies, so both cases expect the same number of rows and
        // the same places.
        execAll(db, {QStringLiteral("INSERT INTO PortfolioList VALUES (1, 'Everything', '%1')").arg(ids.join(u','))});
    });
    start();
    StockList *list = stockList();
    // Each row's texts as the list shows them, in its order.
    const auto shown = [list] {
        // Joins the texts of all columns of a row into one string, so that a single comparison
        // covers the whole list and its order.
        QStringList out;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < StockList::ColumnCount; ++column)
                cells.append(list->model()->index(row, column).data().toString());
            out.append(cells.join(u'|'));
        }
        return out;
    };
    clickHeader(list, StockList::Price);
    // A price of 5 is below the lowest, 11, and takes the first place; 95 is above the highest,
    // 70, and takes the last, which is 59 counting from zero. The second case starts from the 5
    // the first one stored.
    const struct {
        const char *source;
        int row;
        const char *price;
        int place; // in the list sorted by price
    } cases[] = {{"the library", 0, "5", 0}, {"a portfolio", 1, "95", 59}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        selectSource(c.row);
        ASSERT_EQ(list->model()->rowCount(), 60);
        tick(list, "T03");
        tick(list, "T40");
        // Sorted by price, the row may lie below the rows in view: the user scrolls to it first.
        list->scrollTo(rowOf(list, "T45").index());
        doubleClick(list, "T45");
        ssWindow *study = nullptr;
        // The study opens in a window of its own, so it is looked for among the visible top-level
        // widgets. Closing it at the end of each case leaves one match for the next.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *shownStudy = qobject_cast<ssWindow *>(top); shownStudy && shownStudy->isVisible())
                study = shownStudy;
        }
        ASSERT_TRUE(study);
        // Half-way down, neither the first nor the last place is likely to be in view, so a list
        // that scrolled to the saved row would give itself away.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        const int scrolled = list->verticalScrollBar()->value();
        ASSERT_GT(scrolled, 0);

        // Qt matches shortcuts against the active window, so the study has to be active before
        // Ctrl+S is sent.
        QApplication::setActiveWindow(study);
        ASSERT_TRUE(QTest::qWaitForWindowActive(study));
        auto *price = study->findChild<QLineEdit *>("efCurrentPrice");
        ASSERT_TRUE(price);
        price->setFocus();
        price->selectAll();
        QTest::keyClicks(price, c.price);
        QTest::keyClick(price, Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(study->hasUnsavedChanges());

        // Looked up again by ticker, because the save has moved the row and an earlier row number
        // would point to another study.
        const StockListRow saved = rowOf(list, "T45");
        ASSERT_TRUE(saved);
        EXPECT_EQ(QStringList{saved.text(StockList::Price)}, rows("SELECT Price FROM Stocks WHERE ID=45"));
        EXPECT_EQ(saved.row, c.place);
        // The double-click selected the study at its old place; the selection has to move along
        // with the row.
        EXPECT_EQ(list->selectedRows(), QVector<int>{saved.row});
        EXPECT_EQ(window->tickedStocks(), QVector<qint64>({3, 40}));
        EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
        const QStringList afterSave = shown();
        const QString total = portfolioTotal()->text();
        EXPECT_EQ(portfolioTotal()->isVisible(), c.row == 1);

        // What a whole refresh would have shown.
        window->UpdateLibraryList();
        EXPECT_EQ(shown(), afterSave);
        EXPECT_EQ(portfolioTotal()->text(), total);
        study->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// The search goes on matching what the rows show: a study saved under another name is found by
// its new name, and no longer by its old one, in the library and in a portfolio.
TEST_F(LibraryLists, TheSearchFindsASavedStudyByItsNewName)
{
    const QString text = QString::fromUtf8(readFile(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg")));
    writeLibrary([&](QSqlDatabase &db) {
        execAll(db, olderLibraryTables());
        QSqlQuery query(db);
        query.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, SSG) VALUES (?, ?, ?, "
                      "'3/31/2024', '10', ?)");
        for (int id = 1; id <= 3; ++id) {
            study::StudyLines lines;
            study::splitText(text, lines);
            lines[line::TickerSymbol] = QStringLiteral("T%1").arg(id);
            lines[line::StudyCompanyName] = QStringLiteral("Firm %1").arg(id);
            for (const QVariant &v :
                 QVariantList{id, lines[line::TickerSymbol], lines[line::StudyCompanyName], study::serialise(lines)})
                query.addBindValue(v);
            ASSERT_TRUE(query.exec());
        }
        execAll(db, {"INSERT INTO PortfolioList VALUES (1, 'Everything', '1,2,3,')"});
    });
    start();
    StockList *list = stockList();
    QLineEdit *search = searchField();
    // Replaces whatever was typed before and returns the tickers left. With an empty text the
    // field just stays cleared and the whole source is shown.
    const auto found = [&](const char *typed) {
        search->setFocus();
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(search, Qt::Key_Backspace);
        QTest::keyClicks(search, typed);
        return column(list, StockList::Ticker);
    };
    const struct {
        int source;
        const char *ticker, *newName, *typed;
        // The cases build on each other. After the first, T1 and T3 are still called Firm; after
        // the second, T3 has been renamed as well and T1 alone is left.
        QStringList stillFirms;
    } cases[] = {{0, "T2", "Zebra Works", "zebra", {"T1", "T3"}}, {1, "T3", "Yak Farms", "yak", {"T1"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.newName);
        selectSource(c.source);
        ASSERT_EQ(found(c.typed), QStringList{}) << "the texts searched are made before the save";
        ASSERT_EQ(found(""), QStringList({"T1", "T2", "T3"}));
        doubleClick(list, c.ticker);
        ssWindow *study = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *shownStudy = qobject_cast<ssWindow *>(top); shownStudy && shownStudy->isVisible())
                study = shownStudy;
        }
        ASSERT_TRUE(study);
        // The search typed while the study is open hides its row until the save.
        ASSERT_EQ(found(c.typed), QStringList{});
        QApplication::setActiveWindow(study);
        ASSERT_TRUE(QTest::qWaitForWindowActive(study));
        auto *name = study->findChild<QLineEdit *>("efCompanyName");
        ASSERT_TRUE(name);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, c.newName);
        // The search is still in the field while this save runs, so the renamed row has to come
        // into the list without another key being typed there.
        QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(study->hasUnsavedChanges());
        EXPECT_EQ(column(list, StockList::Ticker), QStringList{c.ticker}) << "the saved row matches the search";
        study->close();
        QApplication::processEvents();

        EXPECT_EQ(found(c.typed), QStringList{c.ticker});
        // The old name must stop matching too: the renamed study is missing here although its
        // ticker is unchanged.
        EXPECT_EQ(found("firm"), c.stillFirms);
    }
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();
}

// The date count's diagnostic, which no command reaches: its sentence in a message box.
TEST_F(LibraryLists, TheDateCountReportsItsSpanInAMessage)
{
    open({});
    const QDate saturday(2026, 12, 12);
    // From 9:00 to 8:00 a week later is an hour short of seven full days, yet the count is 7, so
    // the dates are what count. Between the two Saturdays lie Monday to Friday, which makes 5
    // workdays.
    stockList()->DoDate({QDateTime(saturday, QTime(9, 0)), QDateTime(saturday.addDays(7), QTime(8, 0))});
    ASSERT_EQ(app.prompts.messages.size(), 1);
    const QString &said = app.prompts.messages[0];
    // The expected dates are written with the default locale's short format, so the check does not
    // depend on the machine's language. The time taken varies from run to run, which is why only
    // the start and the end of the sentence are compared.
    const QLocale locale;
    EXPECT_TRUE(said.startsWith("The total number of dates between " + locale.toString(saturday, QLocale::ShortFormat) +
                                " and " + locale.toString(saturday.addDays(7), QLocale::ShortFormat) +
                                " is 7. The number of workdays in between is 5 and the time taken to calculate was "))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(" seconds.")) << said.toStdString();
}

// A portfolio's studies, whatever the search, shown by what nothing in the program calls; the count
// and the averages under the list follow the selected source row.
TEST_F(LibraryLists, DisplayingAPortfolioShowsItsStudiesWhateverTheSearch)
{
    // The portfolio's text "3,,1,9,1" has an empty entry, an ID without a study and a repeated ID.
    // What remains is studies 1 and 3, each listed once.
    open({"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), (2, 'XYZ', 'Xyz Inc'), (3, "
          "'QRS', 'Qrs Ltd')",
          "INSERT INTO PortfolioList VALUES (5, 'Growth', '3,,1,9,1')",
          "INSERT INTO InvestList VALUES (4, 'Retirement', '')"});
    // The portfolio shown is the same in both cases; only the selected source row differs. On the
    // investment portfolio's row the count is the two studies listed, while on the library's row
    // it is the library's three.
    const struct {
        int source;
        const char *status;
        bool averages;
    } cases[] = {{2, "Displaying 2 stocks in portfolio", true}, {0, "3 stocks in the library", false}};
    for (const auto &c : cases) {
        selectSource(c.source);
        // Neither ABC nor QRS matches this text, so their appearance afterwards shows that the
        // search was not applied.
        QTest::keyClicks(searchField(), "xyz");
        LibraryWindowUnreached::displayPortfolio(*window, QStringLiteral("5"));
        EXPECT_TRUE(holdingsList()->isHidden()) << c.source;
        EXPECT_FALSE(stockList()->isHidden()) << c.source;
        EXPECT_EQ(column(stockList(), 0), QStringList({"ABC", "QRS"})) << c.source;
        EXPECT_EQ(bottomStatus()->text(), c.status) << c.source;
        EXPECT_EQ(portfolioTotal()->isHidden(), !c.averages) << c.source;
    }
    LibraryWindowUnreached::displayPortfolio(*window, QStringLiteral("99"));
    EXPECT_EQ(column(stockList(), 0), QStringList()) << "a portfolio that is gone lists no study";
    EXPECT_TRUE(app.prompts.messages.isEmpty());
}

// The source list's rows grow with the window as the study lists' rows do, and a click still
// lands on the row drawn under the pointer.
TEST_F(LibraryLists, SourceRowsGrowWithTheWindow)
{
    open({"INSERT INTO PortfolioList VALUES (1, 'Growth', ''), (2, 'Income', '')"});
    LibraryListbox *source = sourceList();
    const QSize before = window->contentSize();
    const int rowBefore = source->RowHeight();
    const double scaleBefore = window->textScale();
    // The factor applies to the content alone. The difference between the window and its content
    // is added unscaled, since the frame around the content does not grow with it.
    window->resize(before * 1.8 + (window->size() - window->contentSize()));
    QApplication::processEvents();
    ASSERT_GT(window->textScale(), scaleBefore);
    // Row heights are whole pixels while the scale is a fraction, so the margin allows for
    // rounding of both heights.
    EXPECT_NEAR(source->RowHeight(), rowBefore * window->textScale() / scaleBefore, 1.5);
    // The middle of row 2, two and a half rows below the header: the library is row 0, Growth is
    // row 1 and Income, whose ID is 2, is row 2.
    const QPoint second(30, source->HeaderHeight() + source->RowHeight() * 2 + source->RowHeight() / 2);
    // The point was worked out in the coordinates of the outer control, but the inner list gets
    // the click, so it is converted first.
    QTest::mouseClick(source->LibraryList, Qt::LeftButton, {}, source->LibraryList->mapFrom(source, second));
    EXPECT_EQ(window->selectedSourceTag(), "2");
}

// A fill puts its rows in the order the list's own sort gives them: letters compared without
// regard to case, also those outside ASCII that fold to ASCII letters, equal texts in stored order.
TEST_F(LibraryLists, AFillOrdersItsRowsAsTheListsSortDoes)
{
    // Holds pairs that differ in case alone, a long s and a Kelvin sign that fold to s and k, and
    // the characters [ and _, whose codes lie between the upper-case and lower-case letters. The
    // long names share their first eight letters, so a comparison has to look beyond those.
    const QStringList tickers =
        QStringLiteral(
            "b A a _X \u00C4 \u017FT st \u212Aa ka AB ab a1 Z z [ B LONGNAME_B longname_a longname LONGNAMEZ")
            .split(u' ');
    writeLibrary([&](QSqlDatabase &db) {
        execAll(db, olderLibraryTables());
        // Ticker and name get the same text, so one expected order serves for sorting by either
        // column.
        for (int i = 0; i < tickers.size(); ++i)
            insertStudy(db, i + 1, tickers[i], tickers[i], "12/1/2026", "1", "1");
    });
    const auto sorted = [&tickers](bool ascending) {
        QStringList order = tickers;
        std::stable_sort(order.begin(), order.end(), [ascending](const QString &a, const QString &b) {
            // The descending order swaps the two texts instead of reversing the finished list.
            // Equal texts then stay in stored order both ways: A comes before a in either
            // direction, where a reversal would turn them round.
            return (ascending ? a.compare(b, Qt::CaseInsensitive) : b.compare(a, Qt::CaseInsensitive)) < 0;
        });
        return order;
    };
    start();
    StockList *list = stockList();
    EXPECT_EQ(column(list, StockList::Ticker), sorted(true));
    // The list is already sorted by ticker, so the first click on that header turns the order to
    // descending.
    clickHeader(list, StockList::Ticker);
    ASSERT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column(list, StockList::Ticker), sorted(false)) << "the list's own sort";
    window->UpdateLibraryList();
    EXPECT_EQ(column(list, StockList::Ticker), sorted(false)) << "a fill in the order the user chose";
    // A click on a different column starts in ascending order again, and the refill has to take up
    // both the new column and the new direction.
    clickHeader(list, StockList::Name);
    window->UpdateLibraryList();
    EXPECT_EQ(column(list, StockList::Name), sorted(true));
}

// A refill replaces the rows under an open editor, so the text typed so far has to be stored first
// or it would be lost.
TEST_F(LibraryLists, AHoldingCellBeingTypedIsStoredWhenTheListIsRefilledUnderIt)
{
    open({"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp')",
          "INSERT INTO Investments VALUES (1, 'ABC', 'Abc Corp', '10', '12.5', '15', '3/5/2021', '1')",
          "INSERT INTO InvestList VALUES (4, 'Retirement', '1')"});
    selectSource(1);
    HoldingsList *list = holdingsList();
    ASSERT_EQ(list->rowCount(), 1);
    clickCell(list, 0, HoldingsList::Quantity);
    QLineEdit *editor = openEditor(list);
    ASSERT_TRUE(editor);
    editor->selectAll();
    // Neither Return nor Tab follows, so when the refill starts the new quantity exists only in
    // the editor.
    QTest::keyClicks(editor, "250");
    ASSERT_EQ(editor->text(), "250");
    // The end of Update Data and a Fetch SSG answer refill the list shown while the user types.
    window->UpdateLibraryList();
    // Runs the events the refill left queued before the table and the cell are read; both must
    // then hold the typed 250.
    QTest::qWait(0);
    EXPECT_EQ(rows("SELECT Shares FROM Investments WHERE ID=1"), QStringList{"250"});
    EXPECT_EQ(list->text(0, HoldingsList::Quantity), "250");
}
