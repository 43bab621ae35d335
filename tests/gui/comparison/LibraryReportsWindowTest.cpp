/*
 * Checks the stock comparison window and the printing of the library window by driving them as a
 * user would, with ticks, toolbar and menu presses, clicks and keys. A fixture writes a small
 * library database, keeps the same studies in memory and starts the application on it; the tests
 * then tick rows, open a comparison and hold its table against those studies or against figures
 * worked out by hand. Two derived fixtures change chosen study lines first, so they fill their
 * maps before calling the base set-up. Printing goes to recording surfaces, whose texts and shapes
 * are read back, and prompts are answered from queues filled beforehand. Two plain tests build the
 * window directly, without a library.
 */
#include "Controls.h"
#include "LibraryWindowFixture.h"
#include "SqlHelpers.h"
#include "TempHome.h"
#include "app/Application.h"
#include "comparison/CARwindow.h"
#include "comparison/ComparisonTable.h"
#include "controls/LibraryListbox.h"
#include "dialogs/PrefsWindow.h"
#include "library_window/LibraryWindow.h"
#include "library_window/StockList.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "study/StudyText.h"
#include "study_window/ssWindow.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace line = study::line;

namespace {

// The comparison's table: one column a study, one row a criterion.
template <class Window>
FormList *comparisonTable(const Window &car)
{
    // A template because tests pass either a pointer to the window, from compare(), or a window
    // object of their own.
    return control<FormList>(car, "lbCAR");
}

// Reads a sample study from the test data directory. The macro must expand to a string literal,
// since it is joined to "/" while compiling.
QString sampleText(const char *name)
{
    return QString::fromUtf8(readFile(QStringLiteral(MERIVANE_TEST_DATA "/") + QLatin1String(name)));
}

// Handed out in turn by index modulo 5, so AAA and FFF start from the first sample and BBB and GGG
// from the second. Changing the order changes which ticker has a dividend or a loss year, and with
// it the expected figures below.
const char *const kSamples[] = {"steady-grower.ssg", "young-no-dividend.ssg", "cyclical-with-loss.ssg",
                                "northwind-complete.ssg", "stored-projection.ssg"};

// A library of seven studies made from the samples, each under its own ticker, a portfolio and
// an investment portfolio holding two of them.
struct LibraryReports : LibraryWindowFixture {
    // Holds the lines exactly as they were written to the database, so tests can work out the
    // expected column for a ticker without reading the database again.
    QHash<QString, study::StudyLines> studies;                   // by ticker
    // Read once, while SetUp writes the library, so a derived fixture has to fill it before
    // calling LibraryReports::SetUp. A ticker missing here gets the usual value.
    QHash<QString, QString> currentPE;                           // line 92 of a study by ticker, where not the usual
    // Pairs of line number and text, applied after the sample, the ticker and the current P/E, so
    // an entry here wins over all three. An empty text blanks a line that the sample fills.
    QHash<QString, QList<std::pair<int, QString>>> changedLines; // other lines of a study by ticker

    // Writes the library first and starts the application afterwards, so that the window finds the
    // seven stocks and both portfolios when it comes up.
    void SetUp() override
    {
        writeLibrary([this](QSqlDatabase &db) {
            execAll(db, olderLibraryTables());
            QSqlQuery query(db);
            query.prepare("INSERT INTO Stocks (ID, StockTicker, Name, SSG) VALUES (?,?,?,?)");
            const QStringList tickers = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG"};
            for (int i = 0; i < tickers.size(); ++i) {
                study::StudyLines lines;
                study::splitText(sampleText(kSamples[i % 5]), lines);
                // The samples are shared between tickers, so the ticker inside the study is
                // replaced as well as the one in the table's column; the comparison's headings are
                // checked against it.
                lines[line::TickerSymbol] = tickers[i];
                // A current P/E each, as a saved study holds it: the samples were never worked out.
                lines[line::ProjectedPERatio] =
                    currentPE.value(tickers[i], QString::number(20 - i) + QStringLiteral(".0"));
                for (const auto &[n, text] : changedLines.value(tickers[i]))
                    lines[n] = text;
                studies.insert(tickers[i], lines);
                // Values are bound by position, so their order must follow the column list of the
                // INSERT: ID, ticker, name, study text. IDs count from 1, which makes BBB 2 and
                // DDD 4.
                for (const QVariant &value :
                     QVariantList{i + 1, tickers[i], tickers[i] + " Corp", study::serialise(lines)})
                    query.addBindValue(value);
                ASSERT_TRUE(query.exec());
            }
            // The ID lists tie these rows together: '2,4,' names BBB and DDD by their stock IDs,
            // and '7,8,' names the two Investments rows. The last value of each investment, 3 and
            // 1, equals the stock ID of CCC and AAA.
            execAll(db, {"INSERT INTO PortfolioList VALUES (20, 'Growth', '2,4,')",
                         "INSERT INTO Investments VALUES (7, 'CCC', 'CCC Corp', '10', '100', '12', '', '3')",
                         "INSERT INTO Investments VALUES (8, 'AAA', 'AAA Corp', '5', '50', '11', '', '1')",
                         "INSERT INTO InvestList VALUES (4, 'Retirement', '7,8,')"});
        });
        start();
    }

    // Closes the windows a test left open, then flushes deletions. The last call is needed because
    // processEvents() does not carry out deletions requested through deleteLater() at this level;
    // sending the DeferredDelete events does.
    void TearDown() override
    {
        for (CARwindow *shown : comparisons())
            shown->close();
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<PrefsWindow *>(widget))
                widget->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Visible windows only: one that has been closed but not yet deleted is still a top-level
    // widget and would otherwise be counted as open.
    static QList<CARwindow *> comparisons()
    {
        QList<CARwindow *> out;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *shown = qobject_cast<CARwindow *>(widget); shown && shown->isVisible())
                out.append(shown);
        }
        return out;
    }

    // Ticks rows of the list shown, by ticker; returns the tickers in list order.
    QStringList tick(QAbstractItemView *list, const QStringList &tickers)
    {
        // Rows are walked in the list's order, so the result can differ from the order of the
        // argument. Tests use the result to know which study belongs in which column. Rows already
        // ticked stay ticked, so a test that wants a new selection calls untickAll() first.
        QStringList ordered;
        QAbstractItemModel *model = list->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex cell = model->index(i, 0);
            if (tickers.contains(cell.data().toString())) {
                model->setData(cell, Qt::Checked, Qt::CheckStateRole);
                ordered.append(cell.data().toString());
            }
        }
        QApplication::processEvents();
        return ordered;
    }

    void untickAll(QAbstractItemView *list)
    {
        QAbstractItemModel *model = list->model();
        for (int i = 0; i < model->rowCount(); ++i)
            model->setData(model->index(i, 0), Qt::Unchecked, Qt::CheckStateRole);
    }

    // The same in the stock list, through its model.
    QStringList tick(StockList *list, const QStringList &tickers)
    {
        QStringList ordered;
        for (int i = 0; i < list->rows()->rowCount(); ++i) {
            const QModelIndex box = list->rows()->index(i, StockList::Ticker);
            if (tickers.contains(box.data().toString())) {
                list->rows()->setData(box, Qt::Checked, Qt::CheckStateRole);
                ordered.append(box.data().toString());
            }
        }
        // Lets the window react to the new ticks before the test presses anything that depends on
        // them.
        QApplication::processEvents();
        return ordered;
    }

    void untickAll(StockList *list)
    {
        for (int i = 0; i < list->rows()->rowCount(); ++i)
            list->rows()->setData(list->rows()->index(i, StockList::Ticker), Qt::Unchecked, Qt::CheckStateRole);
    }

    // Presses the library toolbar's comparison item; the window it opened.
    CARwindow *compare()
    {
        const QList<CARwindow *> before = comparisons();
        pressLibraryToolbar(QStringLiteral("CAR"));
        for (CARwindow *shown : comparisons())
            if (!before.contains(shown))
                return shown;
        return nullptr;
    }

    // The five study columns only; column 0 holds the captions.
    static QStringList headings(const CARwindow *car)
    {
        QStringList out;
        for (int c = 1; c <= 5; ++c)
            out.append(comparisonTable(car)->horizontalHeaderItem(c)->text());
        return out;
    }

    // Expects column c to show the study exactly as the comparison works it out.
    void expectColumnShows(const CARwindow *car, int c, const QString &ticker)
    {
        // The expected cells come from the same studyColumn() function, so this proves that the
        // right study reached the right column, not that its arithmetic is right. The arithmetic
        // is covered by the literal figures in the tests on losses and on years given.
        const comparison::StudyColumn expected = comparison::studyColumn(studies.value(ticker));
        EXPECT_EQ(comparisonTable(car)->horizontalHeaderItem(c)->text(), "   " + ticker);
        for (int row = 0; row < comparison::kRows; ++row)
            EXPECT_EQ(comparisonTable(car)->cell(row, c), expected.cells[size_t(row)])
                << ticker.toStdString() << " row " << row;
    }

    static QPoint cellCentre(CARwindow *car, int row, int column)
    {
        const QModelIndex index = comparisonTable(car)->model()->index(row, column);
        // Scrolling comes first because visualRect() is measured in the viewport: the centre of a
        // row scrolled out of sight would lie outside it, and the click would miss the cell.
        comparisonTable(car)->scrollTo(index);
        return comparisonTable(car)->visualRect(index).center();
    }

    static void clickCell(CARwindow *car, int row, int column)
    {
        // The click goes to the viewport, the widget that receives mouse events in a Qt item view
        // and the one whose coordinates cellCentre() returns.
        QTest::mouseClick(comparisonTable(car)->viewport(), Qt::LeftButton, {}, cellCentre(car, row, column));
        QApplication::processEvents();
    }

    // Clicks the button that the toolbar shows for the action instead of triggering the action, so
    // the path from the mouse to the window is tested too.
    static void press(CARwindow *car, const char *name)
    {
        QTest::mouseClick(car->CARtoolbar1->widgetForAction(car->CARtoolbar1->item(QLatin1String(name))),
                          Qt::LeftButton);
        QApplication::processEvents();
    }

    // Needed before key presses: shortcuts and the focus widget depend on which window is active.
    // The assertion inside leaves only this helper, not the calling test, though the test is still
    // marked as failed.
    static void activate(QWidget *shown)
    {
        QApplication::setActiveWindow(shown);
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    }
};

} // namespace

// Ticks more stocks than there are columns. The window must take the first five in list order,
// tell the user once and count five studies, not seven.
TEST_F(LibraryReports, SevenTickedStudiesOpenTheFirstFiveWithAWord)
{
    const QStringList ordered = tick(stockList(), {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG"});
    CARwindow *car = compare();
    ASSERT_TRUE(car);
    EXPECT_EQ(app.prompts.messages, QStringList{"Only the first 5 selected stocks will be opened in the comparison."});
    EXPECT_EQ(car->windowTitle(), "Stock Comparison");
    EXPECT_EQ(car->Filecount, 5);
    for (int c = 1; c <= 5; ++c)
        expectColumnShows(car, c, ordered[c - 1]);
    EXPECT_EQ(comparisonTable(car)->cell(10, 1), QString());
    EXPECT_EQ(comparisonTable(car)->cell(2, 0), "(1) Historical Sales Growth %");
}

// Covers the other side of the limit: three studies without a message, then none at all, where the
// window still opens with its captions. An unused column has a single space as its heading, empty
// cells and no marks.
TEST_F(LibraryReports, FiveOrFewerTickedSayNothingAndLeaveTheOtherColumnsBlank)
{
    tick(stockList(), {"BBB", "DDD", "FFF"});
    CARwindow *car = compare();
    ASSERT_TRUE(car);
    EXPECT_TRUE(app.prompts.messages.isEmpty());
    EXPECT_EQ(headings(car), (QStringList{"   BBB", "   DDD", "   FFF", " ", " "}));
    for (int row = 0; row < comparison::kRows; ++row) {
        EXPECT_EQ(comparisonTable(car)->cell(row, 4), QString());
        EXPECT_FALSE(comparisonTable(car)->cellTag(row, 5).toBool());
    }
    // The lowest current P/E of the three is marked, though the empty columns read 0.
    int marked = 0;
    // With the fixture's usual values BBB reads 19.0, DDD 17.0 and FFF 15.0, so one mark is due.
    // Counting the empty columns as 0 would leave these three with none.
    for (int c = 1; c <= 3; ++c)
        marked += comparisonTable(car)->cellTag(24, c).toBool();
    EXPECT_EQ(marked, 1);

    untickAll(stockList());
    CARwindow *empty = compare();
    ASSERT_TRUE(empty);
    EXPECT_EQ(headings(empty), (QStringList{" ", " ", " ", " ", " "}));
    EXPECT_EQ(comparisonTable(empty)->cell(2, 1), QString());
    EXPECT_EQ(comparisonTable(empty)->cell(35, 0), "Other Comparisons");
}

namespace {

// A loss ahead (a P/E below zero) and no next year's EPS ("NMF") among P/Es worth comparing;
// losses among the five latest years of one study, and only losses in another's.
struct ComparisonOfLosses : LibraryReports {
    void SetUp() override
    {
        // The P/E of AAA is the smallest number of all but a negative one, and the one of EEE is
        // no number. Both must be passed over when the lowest is marked. GGG is left out and keeps
        // its usual 14.0.
        currentPE = {{"AAA", "-95.2"}, {"BBB", "14.1"}, {"CCC", "19.4"},
                     {"DDD", "28.2"},  {"EEE", "NMF"},  {"FFF", "19.4"}};
        // One row a year: high price, low price, EPS. Just two years show a profit, giving P/Es of
        // 30/2 = 15 and 10/2 = 5, then 30/2.5 = 12 and 10/2.5 = 4, so the highest is 15.00 and the
        // lowest 4.00. The two losses and the blank EPS give none.
        const char *const aaa[][3] = {
            {"30", "10", "-1"}, {"30", "10", "2"}, {"30", "10", "-0.5"}, {"30", "10", ""}, {"30", "10", "2.5"}};
        for (int i = 0; i < 5; ++i) {
            // The offset 5 + i reaches the sixth to tenth lines of a block, which hold the five
            // latest years; the five before them keep the sample's values.
            changedLines["AAA"] += {{line::AnnualHighPrice + 5 + i, QString::fromLatin1(aaa[i][0])},
                                    {line::AnnualLowPrice + 5 + i, QString::fromLatin1(aaa[i][1])},
                                    {line::AnnualEPS + 5 + i, QString::fromLatin1(aaa[i][2])}};
            changedLines["EEE"] += {{line::AnnualEPS + 5 + i, QStringLiteral("-0.4")}};
        }
        // Comes last because the base set-up reads both maps while it writes the library.
        LibraryReports::SetUp();
    }
};

} // namespace

// Opens one comparison for each case. Row 24 holds the current P/E and its mark, rows 18 and 22
// the highest and lowest P/E of five years, row 37 the dilution and row 38 the payout.
TEST_F(ComparisonOfLosses, ALossOrAPEWithoutMeaningWinsNoMarkAndEmptyLinesShowNothing)
{
    struct Case {
        QStringList tickers;
        QStringList shown; // (16) Current PE Ratio, in the order ticked
        QString lowest;
    };
    // The highest and lowest P/E of the five years, of the profitable years alone.
    const QHash<QString, QStringList> fiveYearPEs = {{"AAA", {"15.00", "4.00"}}, {"EEE", {"", ""}}};
    const QHash<QString, QString> payouts = {{"AAA", "36.7"}, {"BBB", "0.0"}, {"CCC", "35.0"},
                                             {"DDD", "25.0"}, {"EEE", ""},    {"FFF", "25.0"}};
    // In the first case -95.20 is below 14.10, yet BBB must get the mark. In the second only FFF
    // has a P/E that can be compared, so it wins with nothing to beat.
    const Case cases[] = {
        {{"AAA", "BBB", "CCC", "DDD"}, {"-95.20", "14.10", "19.40", "28.20"}, "BBB"},
        {{"EEE", "FFF"}, {"NMF", "19.40"}, "FFF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tickers.join(' ').toStdString());
        untickAll(stockList());
        const QStringList ordered = tick(stockList(), c.tickers);
        // Expected values are listed by ticker in the order given, so the list must hold the
        // stocks in that same order for column k + 1 to belong to ticker k.
        ASSERT_EQ(ordered, c.tickers);
        CARwindow *car = compare();
        ASSERT_TRUE(car);
        FormList *table = comparisonTable(car);
        for (int k = 0; k < c.tickers.size(); ++k) {
            const int column = k + 1;
            const QString &ticker = c.tickers[k];
            EXPECT_EQ(table->cell(24, column), c.shown[k]) << ticker.toStdString();
            EXPECT_EQ(table->cellTag(24, column).toBool(), ticker == c.lowest) << ticker.toStdString();
            if (fiveYearPEs.contains(ticker)) {
                EXPECT_EQ(table->cell(18, column), fiveYearPEs[ticker][0]) << ticker.toStdString();
                EXPECT_EQ(table->cell(22, column), fiveYearPEs[ticker][1]) << ticker.toStdString();
            }
            // The samples give no dilution, and only one of them a dividend. The payout is the one
            // the study's Analysis page shows: none from losses alone, "0.0" where nothing is paid.
            EXPECT_EQ(table->cell(37, column), QString()) << ticker.toStdString();
            EXPECT_EQ(table->cell(38, column), payouts.value(ticker)) << ticker.toStdString();
            // Opens the same study in a study window and compares the two texts, so the comparison
            // and the Analysis page cannot drift apart even if the literal payouts above are
            // changed.
            const ssWindow shown(study::serialise(studies.value(ticker)));
            EXPECT_EQ(table->cell(38, column), control<QLineEdit>(shown, "efAvePayout")->text())
                << ticker.toStdString();
            // Without a current dividend, row 32 must be blank and unmarked, instead of showing a
            // zero that could take part in the marking.
            if (studies.value(ticker)[line::CurrentDividend].isEmpty()) {
                EXPECT_EQ(table->cell(32, column), QString()) << ticker.toStdString();
                EXPECT_FALSE(table->cellTag(32, column).toBool()) << ticker.toStdString();
            }
        }
        car->close();
    }
}

namespace {

// The five latest years of prices, EPS, sales, pretax profit and book value of four studies: one
// year given, years with gaps, no prices at all, and a loss year.
struct ComparisonOfYearsGiven : LibraryReports {
    // The order has to match the six lists given for each study below, since the loop pairs them
    // by index: high, low, EPS, sales, pretax profit, book value.
    static constexpr int kBlocks[] = {line::AnnualHighPrice, line::AnnualLowPrice,     line::AnnualEPS,
                                      line::AnnualSales,     line::AnnualPretaxProfit, line::AnnualBookValue};
    void SetUp() override
    {
        // Blanks are part of the test. For BBB the margin can use only the first and fourth years,
        // which have both sales and profit: 10% and 15%, averaging 12.50. Its return on book value
        // uses four years, 20, 20, 40 and 40%, averaging 30.00.
        const QHash<QString, std::array<QStringList, 6>> years = {
            {"AAA",
             {{{"", "", "", "", "60"},
               {"", "", "", "", "40"},
               {"", "", "", "", "4"},
               {"", "", "", "", "1000"},
               {"", "", "", "", "120"},
               {"", "", "", "", "20"}}}},
            {"BBB",
             {{{"50", "", "45", "", "60"},
               {"30", "", "", "20", "40"},
               {"2", "2", "", "4", "4"},
               {"1000", "", "1000", "1000", ""},
               {"100", "50", "", "150", "80"},
               {"10", "10", "", "10", "10"}}}},
            {"CCC",
             {{{"", "", "", "", ""},
               {"", "", "", "", ""},
               {"2", "2", "2", "2", "2"},
               {"", "", "", "", ""},
               {"", "", "", "", ""},
               {"", "", "", "", ""}}}},
            {"DDD",
             {{{"30", "40", "20", "50", "60"},
               {"5", "20", "10", "25", "30"},
               {"-1", "2", "2", "", "2"},
               {"1000", "1000", "1000", "1000", "1000"},
               {"-50", "100", "", "100", "100"},
               {"10", "10", "10", "10", "10"}}}},
        };
        for (auto study = years.begin(); study != years.end(); ++study) {
            for (size_t b = 0; b < std::size(kBlocks); ++b) {
                for (int i = 0; i < 5; ++i)
                    changedLines[study.key()] += {{kBlocks[b] + 5 + i, study.value()[b][i]}};
            }
        }
        LibraryReports::SetUp();
    }
};

} // namespace

// Checks the arithmetic against figures worked out by hand, so a change to the rules for missing
// years shows up here even where expectColumnShows() would still agree with itself.
TEST_F(ComparisonOfYearsGiven, FiveYearFiguresShowOnlyTheYearsGivenAndNothingWithoutAny)
{
    // Per study in the order ticked: the price range, the highest and lowest P/E, the average
    // pretax margin and the return on book value.
    const QStringList rows[] = {
        {"$40.00 - $60.00", "15.00", "10.00", "   12.00", "   20.00"},
        {"$20.00 - $60.00", "25.00", "5.00", "   12.50", "   30.00"},
        {"", "", "", "", ""},
        {"$5.00 - $60.00", "30.00", "5.00", "   6.25", "   12.50"},
    };
    // Table rows in the order of the figures in each line above; the two arrays are read with the
    // same index.
    const int shownRows[] = {14, 18, 22, 8, 9};
    const QStringList tickers = {"AAA", "BBB", "CCC", "DDD"};
    ASSERT_EQ(tick(stockList(), tickers), tickers);
    CARwindow *car = compare();
    ASSERT_TRUE(car);
    FormList *table = comparisonTable(car);
    for (int k = 0; k < tickers.size(); ++k) {
        for (size_t r = 0; r < std::size(shownRows); ++r)
            EXPECT_EQ(table->cell(shownRows[r], k + 1), rows[k][qsizetype(r)])
                << tickers[k].toStdString() << " row " << shownRows[r];
    }
    // The study with the years given wins the averages; the one without a figure takes no part.
    for (const int row : {8, 9}) {
        for (int k = 0; k < tickers.size(); ++k)
            EXPECT_EQ(table->cellTag(row, k + 1).toBool(), tickers[k] == "BBB")
                << tickers[k].toStdString() << " row " << row;
    }
}

// Here the ticks are made in the holdings list, and the studies must be found from the holdings'
// tickers. The columns follow the order of that list, whichever way round the tickers are passed
// to tick().
TEST_F(LibraryReports, AnInvestmentPortfolioComparesItsHoldingsStudies)
{
    selectSource("Retirement");
    ASSERT_TRUE(holdingsList()->isVisible());
    const QStringList ordered = tick(holdingsList(), {"CCC", "AAA"});
    ASSERT_EQ(ordered.size(), 2);
    CARwindow *car = compare();
    ASSERT_TRUE(car);
    expectColumnShows(car, 1, ordered[0]);
    expectColumnShows(car, 2, ordered[1]);
}

// Opens a second comparison while the first stays up. Neither the new selection nor the lines that
// the second study leaves empty may change what the first window shows.
TEST_F(LibraryReports, EachWindowKeepsWhatItWasOpenedWith)
{
    const QStringList first = tick(stockList(), {"AAA", "CCC"});
    CARwindow *one = compare();
    ASSERT_TRUE(one);
    // One cell from each of the first window's two columns, kept as text so that the later check
    // does not depend on working the studies out again.
    const QString before = comparisonTable(one)->cell(8, 1) + comparisonTable(one)->cell(13, 2);
    untickAll(stockList());
    // The young study leaves lines empty that the first comparison's studies fill.
    const QStringList second = tick(stockList(), {"BBB"});
    CARwindow *two = compare();
    ASSERT_TRUE(two);
    expectColumnShows(two, 1, "BBB");
    expectColumnShows(one, 1, first[0]);
    expectColumnShows(one, 2, first[1]);
    EXPECT_EQ(comparisonTable(one)->cell(8, 1) + comparisonTable(one)->cell(13, 2), before);
    EXPECT_EQ(two->Filecount, 1);
}

// Walks through both modes in one window. In edit mode a click selects a cell and records its row
// and column; in colour mode it toggles the cell's mark. Marks made in colour mode survive the
// return to edit mode.
TEST_F(LibraryReports, CellClicksSelectInEditModeAndToggleMarksInColourMode)
{
    tick(stockList(), {"AAA", "BBB", "CCC"});
    CARwindow *car = compare();
    ASSERT_TRUE(car);
    FormList *list = comparisonTable(car);

    EXPECT_TRUE(car->CARtoolbar1->item(0)->isChecked());
    EXPECT_FALSE(car->isSelected);
    clickCell(car, 15, 2);
    EXPECT_TRUE(car->isSelected);
    EXPECT_EQ(car->clickedrow, 15);
    EXPECT_EQ(car->ClickedColumn, 2);
    EXPECT_FALSE(list->cellTag(15, 2).toBool()) << "edit mode marks nothing";

    press(car, "PaintButton");
    EXPECT_TRUE(car->HighlightCells);
    // Three studies fill columns 1 to 3. Colour mode closes those and the captions to typing,
    // while the two unused columns stay open; edit mode opens the filled ones again.
    for (int c : {0, 1, 2, 3})
        EXPECT_FALSE(list->isColumnEditable(c)) << c;
    for (int c : {4, 5})
        EXPECT_TRUE(list->isColumnEditable(c)) << c;
    clickCell(car, 15, 1);
    EXPECT_TRUE(list->cellTag(15, 1).toBool());
    clickCell(car, 15, 1);
    EXPECT_FALSE(list->cellTag(15, 1).toBool());
    clickCell(car, 18, 0);
    EXPECT_TRUE(list->cellTag(18, 0).toBool()) << "a caption can be marked too";

    press(car, "EditButton");
    EXPECT_FALSE(car->HighlightCells);
    for (int c : {0, 1, 2, 3})
        EXPECT_TRUE(list->isColumnEditable(c)) << c;
    clickCell(car, 18, 0);
    EXPECT_TRUE(list->cellTag(18, 0).toBool()) << "edit mode leaves marks alone";

    // A heading click never sorts.
    const QString top = list->cell(2, 0);
    // The click lands 20 pixels into the first heading, clear of its left edge. The caption in row
    // 2 would be expected to move if the rows were sorted.
    QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(list->horizontalHeader()->sectionViewportPosition(0) + 20, 5));
    EXPECT_EQ(list->cell(2, 0), top);
}

// Prints while the cell editor still has the focus. The typed text has to reach the table before
// the page is drawn, or the printout would lack it.
TEST_F(LibraryReports, TypedManagementOwnershipIsPrintedEvenWhileStillBeingTyped)
{
    tick(stockList(), {"AAA", "BBB"});
    CARwindow *car = compare();
    ASSERT_TRUE(car);
    activate(car);
    press(car, "PaintButton");
    // One click opens the cell for typing, in colour mode as well, and toggles its mark.
    clickCell(car, comparison::kManagementRow, 2);
    ASSERT_TRUE(comparisonTable(car)->isEditing());
    EXPECT_TRUE(comparisonTable(car)->cellTag(comparison::kManagementRow, 2).toBool());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, "12.5");

    // The queued entry is the answer to the print prompt. With nothing queued the prompt counts as
    // cancelled, which the printing tests below rely on.
    app.prompts.printTo.enqueue(QString());
    QTest::keyClick(editor, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    EXPECT_EQ(comparisonTable(car)->cell(comparison::kManagementRow, 2), "12.5");
    EXPECT_TRUE(app.prompts.recordings[0]->find("12.5"));
    EXPECT_TRUE(app.prompts.recordings[0]->find("(7) % of Common Owned by Mgt"));
}

// Follows the page set-up through a cancelled print, a change to landscape and a real print. The
// prompts record the settings they are given, which shows that each step starts from the result of
// the one before.
TEST_F(LibraryReports, PrintKeepsItsPageSetUpAndPrintsTheTableOnOnePage)
{
    // Set before the window is opened, and chosen so that the filled rectangles on the page can be
    // told apart by colour.
    App->settings().CARcolor = 0x88CCFF;
    tick(stockList(), {"AAA", "BBB", "CCC", "DDD", "EEE"});
    CARwindow *car = compare();
    ASSERT_TRUE(car);
    activate(car);

    // Cancelled: nothing printed, the default set-up kept.
    press(car, "PrintButton");
    EXPECT_TRUE(app.prompts.recordings.isEmpty());
    ASSERT_FALSE(car->PrinterSettings.isEmpty());
    const QString defaults = car->PrinterSettings;

    PrinterSetup landscape = PrinterSetup::fromText(defaults);
    landscape.layout.setOrientation(QPageLayout::Landscape);
    app.prompts.pageSetups.enqueue(landscape.toText());
    MenuBar::of(car)->item(QStringLiteral("FilePageSetup"))->trigger();
    // The page set-up prompt must be offered the defaults, and the window must then keep the
    // queued landscape answer for the next print.
    EXPECT_EQ(app.prompts.printSettings.last(), defaults);
    EXPECT_EQ(car->PrinterSettings, landscape.toText());

    app.prompts.printTo.enqueue(QString());
    QTest::keyClick(car, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(app.prompts.printSettings.last(), landscape.toText());
    ASSERT_EQ(app.prompts.recordings.size(), 1);
    const RecordingSurface &page = *app.prompts.recordings[0];
    EXPECT_EQ(page.pages, 1);
    EXPECT_TRUE(page.find("Stock Comparison"));
    EXPECT_TRUE(page.find("   AAA"));
    EXPECT_TRUE(page.find("(30) Where Traded"));
    // Every marked cell of the table, and only those, is filled in the highlight colour.
    int marked = 0;
    // Counts columns 0 to 5, since a caption can be marked as well as a study's cell.
    for (int row = 0; row < comparison::kRows; ++row)
        for (int c = 0; c <= 5; ++c)
            marked += comparisonTable(car)->cellTag(row, c).toBool();
    int filled = 0;
    for (const auto &m : page.marksOf(RecordingSurface::Shape::FilledRect))
        filled += m.colour == QColor(0x88, 0xCC, 0xFF);
    // Without this check a table with no marks and a page with no fills would pass as 0 equals 0.
    EXPECT_GT(marked, 0);
    EXPECT_EQ(filled, marked);
    App->settings().CARcolor = 0;
}

// With no size and no colour stored, the window falls back to 800 by 580 and to the colour FFFF88;
// otherwise it takes both from the settings. Each window is then closed by keyboard, and no
// question may be asked.
TEST_F(LibraryReports, OpensAtTheRecordedSizeInTheHighlightColourAndClosesWithoutAsking)
{
    struct Case {
        qint64 width, height;
        Rgb stored;
        QSize content;
        QColor colour;
    };
    const Case cases[] = {
        {0, 0, 0, {800, 580}, QColor(0xFF, 0xFF, 0x88)},
        {1000, 700, 0x123456, {1000, 700}, QColor(0x12, 0x34, 0x56)},
    };
    for (const Case &c : cases) {
        App->setRememberedWindowSize({c.width, c.height});
        App->settings().CARcolor = c.stored;
        CARwindow *car = compare();
        ASSERT_TRUE(car);
        EXPECT_EQ(car->centralWidget()->size(), c.content);
        EXPECT_EQ(car->MyColor, c.colour);
        activate(car);
        // A QPointer turns null when its object is deleted, so it tells a window that was merely
        // hidden from one that is really gone. The deferred deletion has to be delivered before it
        // is read.
        const QPointer<CARwindow> closing(car);
        QTest::keyClick(car, Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(closing) << "closed and gone";
        EXPECT_TRUE(app.prompts.questions.isEmpty());
    }
    App->setRememberedWindowSize({});
    App->settings().CARcolor = 0;
}

// Drives the printing methods directly, without a library or a visible window. Filecount is set
// before FillTable(), and both come before the print calls, which draw the form first and the
// report lines over it.
TEST(ComparisonReportPage, LinesGoIntoTheFormThirteenToAPage)
{
    FreshApp app;
    CARwindow car;
    car.Filecount = 3;
    car.FillTable();
    ASSERT_EQ(car.numpages, 1);
    // The first text has 29 characters and is looked for below by its first 22; the second has 25
    // and is looked for whole.
    comparisonTable(car)->setCell(1, 1, QStringLiteral("A column-one text of thirty c"));
    comparisonTable(car)->setCell(2, 1, QStringLiteral("Twenty-five characters ok"));

    RecordingSurface page(576, 756);
    car.PrintForm(page);
    car.PrintReport(page);
    EXPECT_EQ(page.pages, 1);
    EXPECT_EQ(car.TT[4], 190);
    EXPECT_EQ(car.TT[17], 693);
    EXPECT_EQ(car.TT[18], 0);
    const auto *date = page.find(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    ASSERT_TRUE(date);
    // The date is aligned to the right: its start plus its width must come to 566, ten short of
    // the page width of 576, within half a unit.
    EXPECT_NEAR(date->x + page.textWidth(date->text), 576 - 10, 0.5);
    EXPECT_TRUE(page.find(QStringLiteral("Qtr         %")));

    // List rows 0 to Filecount, 35 apart from 105, all in grey: the list has no fourteenth column.
    const auto *caption = page.find(QStringLiteral("Comparison of Growth"));
    ASSERT_TRUE(caption);
    // List row r lies at 105 + 35 * r. Row 1 gives 140, row 2 gives 175 and row 3 gives 210. With
    // a Filecount of 3 the next caption, in row 4, is not printed.
    EXPECT_EQ(caption->y, 140);
    EXPECT_EQ(caption->colour, QColor(0x55, 0x55, 0x55));
    EXPECT_FALSE(caption->italic);
    EXPECT_EQ(page.find(QStringLiteral("(1) Historical Sales Growth %"))->y, 175);
    EXPECT_EQ(page.find(QStringLiteral("(2) Projected Sales Growth %"))->y, 210);
    EXPECT_EQ(page.find(QStringLiteral("(3) Historical EPS Growth %")), nullptr);
    EXPECT_TRUE(page.find(QStringLiteral("A column-one text of t")));
    EXPECT_EQ(page.find(QStringLiteral("A column-one text of t"))->wrapWidth, 59);
    EXPECT_TRUE(page.find(QStringLiteral("Twenty-five characters ok")));

    // A second page starts with the form of its own and holds no line of five studies or fewer.
    car.numpages = 2;
    RecordingSurface two(576, 756);
    car.PrintForm(two);
    car.PrintReport(two);
    EXPECT_EQ(two.pages, 2);
    int titles = 0;
    for (const auto &t : two.textsOnPage(2)) {
        titles += t.text == QStringLiteral("Stock Comparison");
        EXPECT_LT(t.y, 105) << t.text.toStdString();
    }
    EXPECT_EQ(titles, 1);
}

// Show Key is answered by name alone: the bar this window shows has no such item.
TEST(ComparisonShowKey, MovesTheListDownAndBackKeepingItsBottomEdge)
{
    FreshApp app;
    CARwindow car;
    car.show();
    QApplication::processEvents();
    EXPECT_FALSE(MenuBar::of(&car)->item(QStringLiteral("ViewShowKey")));
    ASSERT_EQ(comparisonTable(car)->geometry(), QRect(0, 0, 800, 580));
    // Top and height always add up to 573: 8 + 565 and 25 + 548. The first command moves the list
    // from 0 to 8, not to 25, and later ones switch between the two positions without returning to
    // 0.
    const struct {
        int top, height;
    } steps[] = {{8, 565}, {25, 548}, {8, 565}};
    for (const auto &step : steps) {
        EXPECT_FALSE(car.handleMenu(QStringLiteral("ViewShowKey")));
        EXPECT_EQ(comparisonTable(car)->geometry(), QRect(0, step.top, 800, step.height));
    }
}

// Prints the library, a portfolio and an investment portfolio from the same window. Each print
// must be offered the defaults recorded at the first, cancelled one, and must carry the title and
// stock count of the source selected.
TEST_F(LibraryReports, FilePrintPrintsTheListShownUnderItsSourcesTitle)
{
    activate(window);
    // Cancelled: nothing printed, the default set-up kept for the next time.
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(app.prompts.recordings.isEmpty());
    ASSERT_EQ(app.prompts.printSettings.size(), 1);
    ASSERT_FALSE(app.prompts.printSettings[0].isEmpty());
    const QString defaults = app.prompts.printSettings[0];

    struct Case {
        const char *source;
        QString title;
        int rows;
        bool total;
    };
    const Case cases[] = {
        {"Stock Library", "Stock Library", 7, false},
        {"Growth", "Portfolio: Growth", 2, false},
        {"Retirement", "Portfolio: Retirement", 2, true},
    };
    for (const Case &c : cases) {
        selectSource(c.source);
        activate(window);
        app.prompts.printTo.enqueue(QString());
        QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(app.prompts.printSettings.last(), defaults);
        ASSERT_FALSE(app.prompts.recordings.isEmpty());
        const RecordingSurface &page = *app.prompts.recordings.last();
        EXPECT_TRUE(page.find(c.title)) << c.source;
        EXPECT_TRUE(page.find("Total Number of Stocks: " + QString::number(c.rows))) << c.source;
        EXPECT_TRUE(page.find("Ticker")) << c.source;
        const QString total = portfolioTotal()->text();
        // The total is expected on the page for the investment portfolio alone. The emptiness test
        // comes first so that an empty label counts as no total and is not searched for.
        EXPECT_EQ(c.total, !total.isEmpty() && page.find(total)) << c.source;
        // Hidden columns (the sort keys) print nothing: every row's tick box and ticker, no more.
        int boxes = 0;
        // Tick boxes are told from other rectangles by an x2 of 6, so their number must equal the
        // number of stocks listed: 7, 2 and 2.
        for (const auto &m : page.marksOf(RecordingSurface::Shape::Rect))
            boxes += m.x2 == 6;
        EXPECT_EQ(boxes, c.rows) << c.source;
    }
}

// Opened with nothing ticked, so the states checked are those of a comparison without studies.
// prepare() is called before the items are read.
TEST_F(LibraryReports, ComparisonMenusOfferWhatTheyAnswer)
{
    CARwindow *car = compare();
    ASSERT_TRUE(car);
    MenuBar *bar = MenuBar::of(car);
    bar->prepare();
    for (const char *name : {"FileClose", "FilePageSetup", "FilePrintPage", "Preferences", "FileQuit"})
        EXPECT_TRUE(bar->item(QLatin1String(name))->isEnabled()) << name;
    for (const char *name :
         {"NewPortfolio", "FileExportDatabase", "EditReorder", "HelpStockQuote", "HelpEmailQuolmSoftware"})
        EXPECT_FALSE(bar->item(QLatin1String(name))->isEnabled()) << name;

    // Preferences opens one preferences window, not one of the window's and one of the application's.
    bar->item(QStringLiteral("Preferences"))->trigger();
    QApplication::processEvents();
    int shown = 0;
    // Counts visible preferences windows among all top-level widgets, so a second one opened by
    // another handler would be found. TearDown closes the one left open here.
    for (QWidget *widget : QApplication::topLevelWidgets())
        shown += qobject_cast<PrefsWindow *>(widget) && widget->isVisible();
    EXPECT_EQ(shown, 1);
}

// The table's text sizes are the form's; the menu bar and toolbar are drawn as on every window.
TEST_F(LibraryReports, ComparisonBarsKeepTheDesktopsTextSize)
{
    tick(stockList(), {"AAA", "BBB"});
    CARwindow *car = compare();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->menuBar()->font().pointSizeF(), window->menuBar()->font().pointSizeF());
    EXPECT_EQ(car->menuBar()->font().family(), window->menuBar()->font().family());
    EXPECT_EQ(car->CARtoolbar1->font().pointSizeF(), libraryForm::toolbar(window)->font().pointSizeF());
    EXPECT_LT(comparisonTable(car)->font().pointSizeF(), 12) << "the table's 12 form points are fewer screen points";
}
