/*
 * Exercises the library window's commands for portfolios, stock deletion, batch quotes, news and
 * list order against a small library held in real tables. The tests take a snapshot of the tables
 * as lines of text, run a command and compare, so they show what must stay the same as well as
 * what must change. Prompts are answered from queues filled before the command runs, and an empty
 * queue means refusal. The quote tests put a local HTTP server in place of the service before they
 * ask, then wait for the reply or the message, because the request runs while the window stays
 * usable.
 */
#include "Controls.h"
#include "FixtureHttpServer.h"
#include "LibraryWindowFixture.h"
#include "LibraryWindowUnreached.h"
#include "SqlHelpers.h"
#include "app/Application.h"
#include "controls/LibraryListbox.h"
#include "feeds/ReaderWindow.h"
#include "library_window/LibraryWindow.h"
#include "library_window/PortfolioListWindow.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"
#include "services/Endpoints.h"
#include "services/HttpChannel.h"
#include "services/Reachability.h"
#include "services/RequestLimits.h"
#include "study/StudyText.h"
#include "text/ShownText.h"

#include <QApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A library of four studies, a portfolio of two and an investment portfolio of two holdings.
struct LibraryToolbarCommands : LibraryWindowFixture {
    // The rows are written before start(), so the window reads them as it would an existing
    // library. Growth holds studies 1 to 3 and Income holds just 4, which lets a test tell by MNO
    // which portfolio is shown. No order rows are written, so ListOrder and iListOrder begin
    // empty.
    void SetUp() override
    {
        writeLibrary(
            {"INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ABC', 'Abc Corp'), (2, 'XYZ', 'Xyz Inc'), "
             "(3, 'QRS', 'Qrs Co'), (4, 'MNO', 'Mno Ltd')",
             "INSERT INTO PortfolioList VALUES (5, 'Growth', '1,2,3,')",
             "INSERT INTO PortfolioList VALUES (6, 'Income', '4,')",
             "INSERT INTO Investments VALUES (7, 'ABC', 'Abc Corp', '1', '1', '1', '', '1')",
             "INSERT INTO Investments VALUES (8, 'XYZ', 'Xyz Inc', '1', '1', '1', '', '2')",
             "INSERT INTO InvestList VALUES (4, 'Retirement', '7,8,')"});
        start();
    }

    // Every table but the ones a step may change.
    QStringList everythingBut(const QStringList &tables) const
    {
        // An empty argument leaves nothing out and so gives a snapshot of all six tables. Ordering
        // by ID keeps the storage order of the rows out of the comparison.
        QStringList out;
        for (const char *table : {"Stocks", "PortfolioList", "ListOrder", "Investments", "InvestList", "iListOrder"}) {
            if (!tables.contains(QLatin1String(table)))
                out += rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        }
        return out;
    }

    bool enabled(const char *name) const
    {
        return libraryForm::toolbar(window)->item(QLatin1String(name))->isEnabled();
    }

    // LastIndex() is itself a valid row, hence the <=. Gives -1 when no row has the name, and the
    // first match when several do, as with two portfolios called Untitled.
    int sourceRowNamed(const QString &name) const
    {
        for (int row = 0; row <= sourceList()->LastIndex(); ++row) {
            if (sourceList()->List(row) == name)
                return row;
        }
        return -1;
    }
};

} // namespace

// Creates one portfolio of each kind, then deletes one of each kind that existed before. The new
// ones stay to the end, so a deletion that reached too far would take them along and be noticed.
TEST_F(LibraryToolbarCommands, NewPortfoliosJoinTheSourceListAndDeletingOneAsksAndTakesOnlyIt)
{
    const QStringList stocksAndHoldings = everythingBut({"PortfolioList", "ListOrder", "InvestList", "iListOrder"});
    pressLibraryToolbar("NewPortfolio");
    EXPECT_EQ(rows("SELECT PortfolioName, IDlist FROM PortfolioList WHERE ID NOT IN (5, 6)"), QStringList{"Untitled|"});
    pressLibraryToolbar("Investment");
    EXPECT_EQ(rows("SELECT PortfolioName, IDlist FROM InvestList WHERE ID <> 4"), QStringList{"Untitled|"});
    EXPECT_EQ(everythingBut({"PortfolioList", "ListOrder", "InvestList", "iListOrder"}), stocksAndHoldings);
    EXPECT_TRUE(app.prompts.questions.isEmpty());
    int shown = 0;
    for (int row = 0; row <= sourceList()->LastIndex(); ++row)
        shown += sourceList()->List(row) == "Untitled";
    EXPECT_EQ(shown, 2);

    // The question names the portfolio; No keeps it.
    selectSource("Growth");
    ASSERT_TRUE(enabled("DeletePortfolio"));
    const QStringList before = everythingBut({});
    pressLibraryToolbar("DeletePortfolio");
    EXPECT_EQ(app.prompts.questions.value(0),
              "Are you sure you want to delete the selected portfolio from the list?\n\nGrowth");
    EXPECT_EQ(everythingBut({}), before);

    // A deletion may touch the portfolio's own row and its place in the order, so these two tables
    // are left out here. The PortfolioList rows that must survive are recorded separately and
    // compared whole.
    const QStringList others = everythingBut({"PortfolioList", "ListOrder"});
    const QStringList otherPortfolios = rows("SELECT * FROM PortfolioList WHERE ID <> 5 ORDER BY ID");
    app.prompts.answers.enqueue(QMessageBox::Yes);
    pressLibraryToolbar("DeletePortfolio");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList WHERE ID=5"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ListOrder WHERE ID=5"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT * FROM PortfolioList ORDER BY ID"), otherPortfolios);
    EXPECT_EQ(everythingBut({"PortfolioList", "ListOrder"}), others);
    EXPECT_EQ(sourceRowNamed("Growth"), -1);
    EXPECT_EQ(sourceList()->SelectedIndex(), 0) << "the list shows the library, not a neighbour";

    // The investment portfolio's question names it; its holdings go with it.
    selectSource("Retirement");
    ASSERT_TRUE(enabled("DeleteInvestments"));
    app.prompts.answers.enqueue(QMessageBox::Yes);
    pressLibraryToolbar("DeleteInvestments");
    EXPECT_EQ(app.prompts.questions.last(), "Do you want to delete this investment portfolio?\n\nRetirement");
    // Holdings 7 and 8 both belong to Retirement, so the table ends up empty, while the four
    // studies they refer to remain.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Investments"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT PortfolioName FROM InvestList"), QStringList{"Untitled"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"4"});
}

// Runs both commands with each of three kinds of source selected, six rounds in all. The new
// portfolio adds a row to the source list, and neither the selection, the rows shown nor the
// status line may move because of it.
TEST_F(LibraryToolbarCommands, ANewPortfolioLeavesTheSelectedRowAndItsListAsTheyWere)
{
    // Reads whichever of the two lists is visible. The tickers are sorted, so the check is about
    // which rows are shown and not about their order.
    const auto shownRows = [this] {
        const QAbstractItemModel *list = holdingsList()->isVisible() ? holdingsList()->model() : stockList()->model();
        QStringList tickers;
        for (int i = 0; i < list->rowCount(); ++i)
            tickers.append(list->index(i, 0).data().toString());
        tickers.sort();
        return tickers;
    };
    const struct {
        const char *source;
        QStringList shown;
    } sources[] = {
        {"Stock Library", {"ABC", "MNO", "QRS", "XYZ"}},
        {"Income", {"MNO"}},
        {"Retirement", {"ABC", "XYZ"}},
    };
    for (const char *command : {"Investment", "NewPortfolio"}) {
        for (const auto &source : sources) {
            SCOPED_TRACE(std::string(command) + " with " + source.source + " selected");
            selectSource(QLatin1String(source.source));
            ASSERT_EQ(shownRows(), source.shown);
            const QString status = bottomStatus()->text();
            const QStringList stocksAndHoldings =
                everythingBut({"PortfolioList", "ListOrder", "InvestList", "iListOrder"});

            pressLibraryToolbar(command);
            EXPECT_EQ(sourceList()->List(sourceList()->SelectedIndex()), QLatin1String(source.source));
            EXPECT_EQ(shownRows(), source.shown);
            EXPECT_EQ(bottomStatus()->text(), status);
            EXPECT_EQ(everythingBut({"PortfolioList", "ListOrder", "InvestList", "iListOrder"}), stocksAndHoldings);
        }
    }
    // NewPortfolio ran once for each of the three sources, hence 3. The last round had Retirement
    // selected, and the status line still counts its two holdings.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PortfolioList WHERE PortfolioName = 'Untitled'"), QStringList{"3"});
    EXPECT_EQ(bottomStatus()->text(), "Displaying 2 stocks in portfolio");

    // The rows the library shows after New Invest can be dragged onto a portfolio.
    selectSource(0);
    pressLibraryToolbar("Investment");
    StockList *stocks = stockList();
    ASSERT_EQ(stocks->model()->rowCount(), 4);
    EXPECT_EQ(bottomStatus()->text(), "4 stocks in the library");
    QModelIndexList dragged;
    for (const char *ticker : {"QRS", "MNO"})
        dragged.append(rowOf(stocks, QLatin1String(ticker)).index());
    // mimeData() hands its object to the caller, and the events below merely point to it, so it
    // has to live until the drop has been handled.
    std::unique_ptr<QMimeData> data(stocks->model()->mimeData(dragged));
    LibraryListbox *source = sourceList();
    // Aims inside Income's row: the header's height, plus one row height for each row above it,
    // plus 6 pixels to get clear of the row's upper edge.
    const QPoint at(30, source->HeaderHeight() + sourceRowNamed("Income") * source->RowHeight() + 6);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(source, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(source, &drop);
    // Income held 4, which is MNO. Dropping QRS (3) and MNO (4) adds just the 3, because a study
    // that is already in the portfolio is not entered twice.
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList WHERE ID = 6"), QStringList{"4,3"});
}

// The delete commands for portfolios depend on which list is in use and on the kind of source
// selected. Both conditions are tested, since Delete pressed with the stock list in use must not
// cost the user a portfolio.
TEST_F(LibraryToolbarCommands, PortfolioDeletionsWaitForTheSourceList)
{
    selectSource("Growth");
    // A click into the stock list makes it the list in use: the portfolio commands go quiet.
    clickListRow(stockList(), "ABC");
    EXPECT_FALSE(enabled("DeletePortfolio"));
    EXPECT_FALSE(enabled("DeleteInvestments"));
    const QStringList before = everythingBut({});
    // Triggers the action directly, because a click on a disabled button would get nowhere and
    // prove little. No question may appear even so.
    libraryForm::toolbar(window)->item(QStringLiteral("DeletePortfolio"))->trigger();
    EXPECT_TRUE(app.prompts.questions.isEmpty());

    // Delete Invest with a portfolio selected does nothing either.
    selectSource("Growth");
    libraryForm::toolbar(window)->item(QStringLiteral("DeleteInvestments"))->trigger();
    EXPECT_TRUE(app.prompts.questions.isEmpty());
    EXPECT_EQ(everythingBut({}), before);
}

// Follows one command through the library, a portfolio and an investment portfolio, where it
// removes different things: the studies themselves, entries in an ID list, or holdings. The parts
// build on each other, so the counts expected later include what was deleted earlier.
TEST_F(LibraryToolbarCommands, DeleteStockActsOnTheMarkedRowsOfTheListShown)
{
    StockList *stocks = stockList();
    EXPECT_FALSE(enabled("DeleteStock"));
    tick(stocks, "QRS");
    clickListRow(stocks, "ABC");
    EXPECT_TRUE(enabled("DeleteStock")) << "a ticked row enables it";

    // Cancelled: nothing changes.
    const QStringList before = everythingBut({});
    pressLibraryToolbar("DeleteStock");
    ASSERT_EQ(app.prompts.questions.size(), 1);
    // Ticked and selected rows count together: QRS was ticked and ABC merely clicked, and the
    // question names both.
    EXPECT_EQ(app.prompts.questions[0],
              "Are you sure you want to delete the selected 2 stocks from your library?\n\nABC, QRS");
    EXPECT_EQ(everythingBut({}), before);
    EXPECT_EQ(stocks->model()->rowCount(), 4);

    // Yes: one holding follows ABC, so the holdings question comes once; Yes deletes it too.
    tick(stocks, "QRS");
    // Two answers are queued because two questions follow, first about the studies and then about
    // the holding of ABC. With the cancelled question before them, the one about holdings is at
    // index 2.
    app.prompts.answers.enqueue(QMessageBox::Yes);
    app.prompts.answers.enqueue(QMessageBox::Yes);
    pressLibraryToolbar("DeleteStock");
    EXPECT_TRUE(app.prompts.questions.value(2).startsWith(
        "These studies are held in 1 investment portfolio holding: ABC in Retirement."));
    EXPECT_EQ(rows("SELECT StockTicker FROM Stocks ORDER BY ID"), QStringList({"XYZ", "MNO"}));
    // Growth held 1,2,3 and loses ABC and QRS, which leaves 2. Income never held either of them
    // and keeps its 4.
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList ORDER BY ID"), QStringList({"2,", "4,"}));
    EXPECT_EQ(rows("SELECT ID FROM Investments"), QStringList{"8"});
    QStringList shown;
    for (int i = 0; i < stocks->model()->rowCount(); ++i)
        shown.append(stocks->model()->index(i, 0).data().toString());
    shown.sort();
    EXPECT_EQ(shown, QStringList({"MNO", "XYZ"}));
    EXPECT_EQ(App->stockCount(), 2);

    // In a portfolio only its list changes; the question carries no count.
    selectSource("Income");
    clickListRow(stocks, "MNO");
    EXPECT_FALSE(enabled("DeleteStock")) << "a selected row alone does not enable it";
    tick(stocks, "MNO");
    app.prompts.answers.enqueue(QMessageBox::Yes);
    pressLibraryToolbar("DeleteStock");
    EXPECT_EQ(app.prompts.questions.last(),
              "Are you sure you want to remove the selected stocks from your portfolio?\n\nMNO");
    EXPECT_EQ(rows("SELECT IDlist FROM PortfolioList WHERE ID=6"), QStringList{""});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"2"});
    EXPECT_EQ(stocks->model()->rowCount(), 0);

    // In an investment portfolio the holdings go, never the studies.
    selectSource("Retirement");
    HoldingsList *holdings = holdingsList();
    // Retirement began with two holdings, but ABC's went together with its study above, so XYZ is
    // the one left.
    ASSERT_EQ(holdings->rowCount(), 1);
    tick(holdings, "XYZ");
    EXPECT_TRUE(enabled("DeleteStock"));
    app.prompts.answers.enqueue(QMessageBox::Yes);
    pressLibraryToolbar("DeleteStock");
    EXPECT_EQ(app.prompts.questions.last(),
              "Are you sure you want to remove the selected 1 stocks from your investment portfolio?\n\nXYZ");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Investments"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT IDlist FROM InvestList"), QStringList{""});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Stocks"), QStringList{"2"});
    EXPECT_EQ(holdings->rowCount(), 0);
}

namespace {

// A stored study whose price figures the quote reply works out again.
QString quotedStudy(const QString &ticker)
{
    // Fills every line with its own number, from L1 on, so that no line is empty and each can be
    // told apart; the lines set below then replace the filler where a real figure is needed. Lines
    // are numbered from 1.
    study::StudyLines lines;
    for (int n = 1; n <= study::kLineCount; ++n)
        lines[n] = QStringLiteral("L%1").arg(n);
    lines[study::line::TickerSymbol] = ticker;
    lines[study::line::CurrentPrice] = QStringLiteral("10.00");
    lines[study::line::CurrentDividend] = QStringLiteral("2.00");
    // The prices of the row's columns, which the ratio and the return rest on.
    lines[study::line::ProjectedHighPrice] = QStringLiteral("80.0");
    lines[study::line::SelectedLowPrice] = QStringLiteral("20.0");
    // The ratio does not follow from the prices set here; it is a starting value that a new quote
    // has to replace. A row that got no quote keeps showing 5.0.
    lines[study::line::UpDownRatio] = QStringLiteral("5.0");
    lines[study::line::ProjectedAnnualReturn] = QStringLiteral("20.00");
    lines[study::line::DataSourceCode] = QStringLiteral("N");
    lines[study::line::CurrentYield] = QStringLiteral(".200");
    return study::serialise(lines);
}

} // namespace

// Checks the way of a ticker out and back. BRK.B is asked for as BRK-B and AU:BHP as BHP.AX, and
// the reply uses those forms, so each line has to be matched to the row that asked and not to a
// row whose stored ticker is spelled the same.
TEST_F(LibraryToolbarCommands, BatchQuotesAskForAndReachExactlyTheTickedRows)
{
    execAll(App->libraryDb(),
            {"UPDATE Stocks SET StockTicker='BRK.B' WHERE ID=1", "UPDATE Stocks SET StockTicker='AU:BHP' WHERE ID=2",
             "UPDATE Stocks SET StockTicker='T' WHERE ID=3",
             "UPDATE Stocks SET Price='10.00', PriceDate='1/2/2026', HighPrice='80', LowPrice='20', Yield='1.5'"});
    for (int id = 1; id <= 4; ++id) {
        QSqlQuery study(App->libraryDb());
        study.prepare("UPDATE Stocks SET SSG=? WHERE ID=?");
        study.addBindValue(
            quotedStudy(rows(QStringLiteral("SELECT StockTicker FROM Stocks WHERE ID=%1").arg(id)).value(0)));
        study.addBindValue(id);
        ASSERT_TRUE(study.exec());
    }
    window->UpdateLibraryList();
    FixtureHttpServer server;
    // Points the service addresses at the local server for as long as this object lives, so it has
    // to exist before the request is made.
    const endpoints::ScopedEndpoints local(server.origin());
    // The list's own order is the tickers' sorted order.
    const QString asked = "/d/quotes.csv?f=sl1d1&s=BHP.AX+BRK-B+T&r";
    // The reply mixes quoted and bare fields and adds two lines nobody asked for. MNO is in the
    // library but not ticked and ZZZ is unknown; neither may change anything.
    server.serve(asked, {200,
                         "\"BHP.AX\",40.00,\"6/1/2026\"\r\nBRK-B,412.5,6/1/2026\r\nT,17.25,12/5/2026\r\n"
                         "MNO,99,6/1/2026\r\nZZZ,1,6/1/2026\r\n",
                         {}});
    for (const char *ticker : {"BRK.B", "AU:BHP", "T"})
        tick(stockList(), ticker);
    clickListRow(stockList(), "MNO"); // selected, not ticked: no part of it
    const QStringList untouched = everythingBut({"Stocks"}) + rows("SELECT * FROM Stocks WHERE ID=4");

    // The spy is set up before the request, so a quick reply cannot slip past it.
    QSignalSpy pages(control<HttpChannel>(window, "QuoteUpdateSocket"), &HttpChannel::pageReceived);
    // No toolbar item or menu command asks for batch quotes yet.
    LibraryWindowUnreached::requestQuotes(*window);
    EXPECT_TRUE(progressWheel()->isVisible());
    ASSERT_TRUE(pages.wait(5000));
    EXPECT_FALSE(progressWheel()->isVisible());
    EXPECT_EQ(server.requested, QStringList{asked});
    EXPECT_TRUE(app.prompts.messages.isEmpty()) << app.prompts.messages.join(u'|').toStdString();

    EXPECT_EQ(
        rows("SELECT StockTicker, Price, PriceDate FROM Stocks ORDER BY ID"),
        QStringList({"BRK.B|412.5|06/01/2026", "AU:BHP|40.00|06/01/2026", "T|17.25|12/05/2026", "MNO|10.00|1/2/2026"}));
    study::StudyLines bhp;
    study::splitText(rows("SELECT SSG FROM Stocks WHERE ID=2").value(0), bhp);
    EXPECT_EQ(bhp[study::line::CurrentPrice], "40.00");
    // Worked out from the new price of 40.00: (80 - 40) / (40 - 20) gives the ratio 2.0, and the
    // dividend of 2.00 / 40.00 gives the yield .050. The list shows that same yield as 5.0%.
    EXPECT_EQ(bhp[study::line::UpDownRatio], "2.0");
    EXPECT_EQ(bhp[study::line::CurrentYield], ".050");
    EXPECT_EQ(everythingBut({"Stocks"}) + rows("SELECT * FROM Stocks WHERE ID=4"), untouched);

    // The rows show what was stored, as a refill would.
    const StockListRow shown = rowOf(stockList(), "AU:BHP");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown.text(StockList::Price), "40.00");
    EXPECT_EQ(shown.text(StockList::QuoteDate), "06/01/2026");
    EXPECT_EQ(shown.text(StockList::UpDown), "2.0");
    EXPECT_EQ(shown.text(StockList::Yield), "5.0%");
    EXPECT_EQ(rowOf(stockList(), "MNO").text(StockList::Price), "10.00");
    EXPECT_EQ(rowOf(stockList(), "MNO").text(StockList::UpDown), "5.0");
}

// With an investment portfolio shown, the quotes go to its holdings. XYZ is also a study in the
// library, but that row must stay as it is, and ABC was not ticked, so the line sent for it is
// ignored.
TEST_F(LibraryToolbarCommands, QuotesForAnInvestmentPortfolioReachItsTickedHoldings)
{
    selectSource("Retirement");
    ASSERT_TRUE(holdingsList()->isVisible());
    tick(holdingsList(), "XYZ");
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    server.serve("/d/quotes.csv?f=sl1d1&s=XYZ&r", {200, "XYZ,2.5,7/4/2026\r\nABC,3,7/4/2026\r\n", {}});
    const QStringList stocks = rows("SELECT * FROM Stocks ORDER BY ID");

    QSignalSpy pages(control<HttpChannel>(window, "QuoteUpdateSocket"), &HttpChannel::pageReceived);
    // No toolbar item or menu command asks for batch quotes yet.
    LibraryWindowUnreached::requestQuotes(*window);
    ASSERT_TRUE(pages.wait(5000));
    EXPECT_EQ(rows("SELECT ID, Price, PriceDate FROM Investments ORDER BY ID"),
              QStringList({"7|1|", "8|2.5|07/04/2026"}));
    EXPECT_EQ(rows("SELECT * FROM Stocks ORDER BY ID"), stocks);
    ASSERT_TRUE(indexOf(holdingsList(), "XYZ").isValid());
    EXPECT_EQ(cellOf(holdingsList(), "XYZ", HoldingsList::SharePrice), "2.5");
    EXPECT_EQ(cellOf(holdingsList(), "XYZ", HoldingsList::Date), "07/04/2026");
    // One share at 2.5 makes 2.50. Together with ABC's one share at its old price of 1, the total
    // comes to 3.50.
    EXPECT_EQ(cellOf(holdingsList(), "XYZ", HoldingsList::Value), "2.50");
    EXPECT_EQ(cellOf(holdingsList(), "ABC", HoldingsList::SharePrice), "1");
    EXPECT_EQ(portfolioTotal()->text(), "Total: $3.50");
}

// A price that is no number above 0 is refused as a typed one is: nothing of it is stored, the
// other rows take theirs, and the message names what was not taken.
TEST_F(LibraryToolbarCommands, BatchQuotesStoreNoPriceThatIsNoNumberAboveZeroAndSayWhich)
{
    execAll(App->libraryDb(), {"UPDATE Stocks SET Price='10.00', PriceDate='1/2/2026'"});
    for (int id = 1; id <= 4; ++id) {
        QSqlQuery study(App->libraryDb());
        study.prepare("UPDATE Stocks SET SSG=? WHERE ID=?");
        study.addBindValue(
            quotedStudy(rows(QStringLiteral("SELECT StockTicker FROM Stocks WHERE ID=%1").arg(id)).value(0)));
        study.addBindValue(id);
        ASSERT_TRUE(study.exec());
    }
    window->UpdateLibraryList();
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    // A 1 followed by 401 zeros is far beyond the largest double, about 1.8e308, so it looks like
    // a plain number but overflows when it is converted.
    const QString huge = QStringLiteral("1") + QString(401, u'0');
    // Sorted, the tickers are ABC, MNO, QRS and XYZ. The first three get 0.00, inf and the huge
    // price, and XYZ gets 12.5, so one good line comes after three bad ones. At least three rows
    // are needed or a bad price would go untested.
    const QStringList tickers = rows("SELECT StockTicker FROM Stocks ORDER BY StockTicker");
    ASSERT_GE(tickers.size(), 3);
    // Each ticked row, in the list's order, with its own reply line.
    const QStringList prices = {QStringLiteral("0.00"), QStringLiteral("inf"), huge};
    QStringList asked, reply, told;
    for (qsizetype i = 0; i < tickers.size(); ++i) {
        const QString price = i < prices.size() ? prices[i] : QStringLiteral("12.5");
        tick(stockList(), tickers[i]);
        asked << tickers[i];
        reply << tickers[i] + u',' + price + QStringLiteral(",6/1/2026");
        // The expected message cuts the price down with the same function and limit as the window,
        // since the huge one would otherwise fill the box with zeros.
        if (i < prices.size())
            told << QStringLiteral("%1 (\"%2\")").arg(tickers[i], text::shownInLine(price, text::kShownInMessage));
    }
    server.serve(QStringLiteral("/d/quotes.csv?f=sl1d1&s=") + asked.join(u'+') + QStringLiteral("&r"),
                 {200, (reply.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), {}});
    const QStringList before = rows("SELECT StockTicker, Price, PriceDate FROM Stocks ORDER BY StockTicker");

    QSignalSpy pages(control<HttpChannel>(window, "QuoteUpdateSocket"), &HttpChannel::pageReceived);
    LibraryWindowUnreached::requestQuotes(*window);
    ASSERT_TRUE(pages.wait(5000)) << server.requested.join(u' ').toStdString();
    EXPECT_EQ(app.prompts.messages,
              QStringList{QStringLiteral("These prices from the quote service are not numbers above 0, so they were "
                                         "not stored:\n\n") +
                          told.join(QStringLiteral(", "))});
    const QStringList after = rows("SELECT StockTicker, Price, PriceDate FROM Stocks ORDER BY StockTicker");
    // A refused row keeps its old price and its old date alike; a new date beside an old price
    // would pass it off as a fresh quote.
    for (qsizetype i = 0; i < tickers.size(); ++i)
        EXPECT_EQ(after.value(i), i < prices.size() ? before.value(i) : tickers[i] + QStringLiteral("|12.5|06/01/2026"))
            << tickers[i].toStdString();
}

// Whatever goes wrong, no price is half-written, the wheel stops and the user is told why.
TEST_F(LibraryToolbarCommands, AQuoteReplyThatCannotBeStoredChangesNothing)
{
    using Ending = FixtureHttpServer::Ending;
    // Both lines are good quotes, so where a case stores nothing the cause is the way the reply
    // ends or the refusal by the library, not the prices.
    const QByteArray both = "ABC,3,7/4/2026\r\nXYZ,4,7/4/2026\r\n";
    // Each case names a failure, the reply that causes it, whether the library itself refuses the
    // write, and how the message begins. A declared length of both.size() + 40, for example,
    // promises 40 bytes that never come, and the reply counts as incomplete although its two lines
    // could be read.
    const struct {
        const char *what;
        FixtureHttpServer::Reply reply;
        bool refuseWrite;
        const char *message;
    } cases[] = {
        {"the library refuses a row", {200, both, {}}, true, "Database Error: "},
        {"the service fails", {500, both, {}}, false, "The quote service could not be used: HTTP 500."},
        {"no reply",
         {200, "", {}, 0, true},
         false,
         "The quote service could not be used: connection closed by the server."},
        {"a reply declared huge",
         {200, both, {}, 0, false, 300'000'000, 0, Ending::Silent},
         false,
         "The quote service could not be used: reply too large."},
        {"a huge reply sent without its length",
         {200, both, {}, 0, false, -2, 300'000'000},
         false,
         "The quote service could not be used: reply too large."},
        {"a server silent after its headers",
         {200, both, {}, 0, false, 1000, 0, Ending::Silent},
         false,
         "The quote service could not be used: timed out."},
        {"a body shorter than its Content-Length",
         {200, both, {}, 0, false, both.size() + 40},
         false,
         "The quote service could not be used: incomplete reply."},
        {"a connection dropped mid-body",
         {200, both, {}, 0, false, both.size() + 40, 0, Ending::Reset},
         false,
         "The quote service could not be used: incomplete reply."},
        {"a redirect to a file", FixtureHttpServer::redirect("file:///etc/passwd"), false,
         "The quote service could not be used: redirect refused."},
        {"a redirect to ftp", FixtureHttpServer::redirect("ftp://127.0.0.1/d/quotes.csv"), false,
         "The quote service could not be used: redirect refused."},
    };
    // Shortened time-outs let the silent servers give up well within the 10 seconds the loop waits
    // for a message.
    const ScopedRequestTimeouts quick(5000, 1500);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        execAll(App->libraryDb(), {"DROP TRIGGER IF EXISTS refuse"});
        // The trigger refuses row 2, which is XYZ, and lets ABC through. If the two rows were not
        // written as one unit, ABC's new price would be left behind and the comparison at the end
        // would find it.
        if (c.refuseWrite)
            execAll(App->libraryDb(), {"CREATE TRIGGER refuse BEFORE UPDATE ON Stocks WHEN NEW.ID = 2 BEGIN SELECT "
                                       "RAISE(ABORT, 'refused'); END"});
        window->UpdateLibraryList();
        for (const char *ticker : {"ABC", "XYZ"})
            tick(stockList(), ticker);
        FixtureHttpServer server;
        const endpoints::ScopedEndpoints local(server.origin());
        server.serve("/d/quotes.csv?f=sl1d1&s=ABC+XYZ&r", c.reply);
        const QStringList before = everythingBut({});
        app.prompts.messages.clear();

        // No toolbar item or menu command asks for batch quotes yet.
        LibraryWindowUnreached::requestQuotes(*window);
        EXPECT_TRUE(progressWheel()->isVisible());
        // Waits for the message and not for pageReceived, because a failed request still has to
        // end by telling the user something.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
        EXPECT_FALSE(progressWheel()->isVisible());
        EXPECT_FALSE(control<HttpChannel>(window, "QuoteUpdateSocket")->busy());
        ASSERT_EQ(app.prompts.messages.size(), 1);
        const QString &message = app.prompts.messages[0];
        EXPECT_TRUE(message.startsWith(QLatin1String(c.message))) << message.toStdString();
        // An error from the library has no address to show. The others end with the address, its
        // values replaced by dots, so that the tickers asked for do not appear in the message.
        if (!c.refuseWrite) {
            EXPECT_TRUE(message.endsWith(server.url("/d/quotes.csv?f=...&s=...&r").toString()))
                << message.toStdString();
            EXPECT_FALSE(message.contains(QLatin1String("ABC"))) << "no query value is shown";
        }
        // The huge replies run to 300 million bytes. Fewer than 100 million sent means that the
        // window broke off early and did not discard the data after reading it all.
        EXPECT_LT(server.bodyBytesSent, 100'000'000) << "a huge reply is never read whole";
        EXPECT_EQ(everythingBut({}), before);
        EXPECT_EQ(rowOf(stockList(), "ABC").text(StockList::Price), "");
    }
    execAll(App->libraryDb(), {"DROP TRIGGER IF EXISTS refuse"});
}

// The server sends part of a reply and then falls silent, which holds the request open while the
// test clicks about. Changing the list shown must neither cancel the request nor hide the wheel,
// and the time-out must still be reported afterwards.
TEST_F(LibraryToolbarCommands, TheWindowAnswersClicksWhileTheQuotesAreAwaited)
{
    FixtureHttpServer server;
    const endpoints::ScopedEndpoints local(server.origin());
    // Headers, then silence until the time-out.
    server.serve("/d/quotes.csv", {200, "ABC,3,7/4/2026\r\n", {}, 0, false, 500, 0, FixtureHttpServer::Ending::Silent});
    const ScopedRequestTimeouts quick(10'000, 1500);
    tick(stockList(), "ABC");
    const QStringList before = everythingBut({});

    LibraryWindowUnreached::requestQuotes(*window);
    // Waits until the request has reached the server, so that the clicks below really fall into
    // the time of waiting and not before it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requested.isEmpty(); }, 5000));
    ASSERT_TRUE(control<HttpChannel>(window, "QuoteUpdateSocket")->busy());
    clickListRow(stockList(), "MNO");
    EXPECT_TRUE(rowOf(stockList(), "MNO").isCurrent());
    selectSource("Growth");
    EXPECT_FALSE(rowOf(stockList(), "MNO")) << "the list shows the portfolio";
    EXPECT_TRUE(control<HttpChannel>(window, "QuoteUpdateSocket")->busy()) << "the request still waits";
    EXPECT_TRUE(progressWheel()->isVisible());
    EXPECT_TRUE(app.prompts.messages.isEmpty());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.prompts.messages.isEmpty(); }, 10000));
    EXPECT_TRUE(app.prompts.messages[0].startsWith("The quote service could not be used: timed out."))
        << app.prompts.messages[0].toStdString();
    EXPECT_FALSE(progressWheel()->isVisible());
    EXPECT_EQ(everythingBut({}), before);
}

// The position is the screen's width less the reader's own width and 20 pixels: on a screen 1280
// wide, a reader 400 wide would stand at x = 860.
TEST_F(LibraryToolbarCommands, NewsOpensTheFeedReaderTwentyPixelsFromTheScreensRightEdge)
{
    // Offline, the reader asks for no feed.
    const reachability::ScopedReachability offline(false);
    // No toolbar item bears the name.
    LibraryWindowUnreached::toolbarCommand(*window, QStringLiteral("News"));
    // The command hands no window back, so the reader is looked up among the top-level windows.
    // QPointers are used because a window may be destroyed when it closes.
    QList<QPointer<ReaderWindow>> readers;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *reader = qobject_cast<ReaderWindow *>(top); reader && reader->isVisible())
            readers.append(reader);
    }
    ASSERT_EQ(readers.size(), 1);
    const QPointer<ReaderWindow> reader = readers.first();
    EXPECT_EQ(reader->x(), QApplication::primaryScreen()->geometry().width() - reader->width() - 20);
    // The empty list means something just after the reader has finished its round; looked at too
    // early, it would be empty in any case.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reader->fetched(); }, 5000));
    EXPECT_EQ(reader->FeedListBox->count(), 0);
    reader->close();
}

// Opens the order window three times: to cancel, to save, and to save while the library refuses.
// Both lists are saved together, so a refusal on the investment side must also undo what was
// written for the portfolios.
TEST_F(LibraryToolbarCommands, TheOrderWindowSavesEveryPositionAtOnceOrNone)
{
    // Looks for a visible window, as a closed one may still exist for a while. The pointer has to
    // be fetched again after each opening, because the earlier window may be gone.
    const auto orderWindow = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<PortfolioListWindow *>(widget); found && found->isVisible())
                return found;
        }
        // The cast gives both return statements the same type; a bare nullptr would keep the
        // compiler from deducing what the lambda returns.
        return static_cast<PortfolioListWindow *>(nullptr);
    };
    const auto names = [](const QListWidget *list) {
        QStringList out;
        for (int row = 0; row < list->count(); ++row)
            out.append(list->item(row)->text());
        return out;
    };
    const QStringList studies = everythingBut({"ListOrder", "iListOrder"});
    MenuBar *bar = MenuBar::of(window);
    bar->prepare();
    bar->item("EditReorder")->trigger();
    PortfolioListWindow *order = orderWindow();
    ASSERT_TRUE(order);
    // An older library's portfolios have no order rows yet; they are listed all the same.
    EXPECT_EQ(names(order->PortfolioList), QStringList({"Growth", "Income"}));
    EXPECT_EQ(names(order->InvestmentList), QStringList{"Retirement"});

    // Cancel writes nothing.
    QTest::mouseClick(order->CancelButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(orderWindow());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ListOrder"), QStringList{"0"});

    // The user drags Income to the top and saves: both orders are written and the source list follows.
    bar->item("EditReorder")->trigger();
    order = orderWindow();
    ASSERT_TRUE(order);
    // takeItem() hands the item over and insertItem() takes it back into the list, so nothing is
    // copied or leaked. The order goes from Growth, Income to Income, Growth.
    order->PortfolioList->insertItem(0, order->PortfolioList->takeItem(1));
    QTest::mouseClick(order->SaveButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(orderWindow());
    EXPECT_EQ(rows("SELECT ID, PortfolioName, SortOrder FROM ListOrder ORDER BY SortOrder"),
              QStringList({"6|Income|1", "5|Growth|2"}));
    // The investment list was not rearranged, yet its position is written as well: a save stores
    // both lists in full, counting from 1.
    EXPECT_EQ(rows("SELECT ID, SortOrder FROM iListOrder"), QStringList{"4|1"});
    // Row 0 of the source list is the library itself, so the portfolios begin at row 1.
    EXPECT_EQ(sourceList()->List(1), "Income");
    EXPECT_EQ(sourceList()->List(2), "Growth");
    EXPECT_EQ(everythingBut({"ListOrder", "iListOrder"}), studies);

    // A save that fails part-way writes no position and keeps the window as arranged.
    execAll(App->libraryDb(),
            {"CREATE TRIGGER locked BEFORE INSERT ON iListOrder BEGIN SELECT RAISE(ABORT, 'locked'); END"});
    bar->item("EditReorder")->trigger();
    order = orderWindow();
    ASSERT_TRUE(order);
    const QStringList before = everythingBut({});
    // Swaps the two back to Growth, Income and saves with Return this time. The trigger sits on
    // iListOrder alone, so new positions in ListOrder would remain if the save were not undone as
    // a whole.
    order->PortfolioList->insertItem(0, order->PortfolioList->takeItem(1));
    QTest::keyClick(order, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(everythingBut({}), before);
    EXPECT_TRUE(orderWindow()) << "the window stays open";
    EXPECT_EQ(names(order->PortfolioList), QStringList({"Growth", "Income"}));
    // The source list keeps the order last saved, with Income first, although the window still
    // shows the arrangement that could not be stored.
    EXPECT_EQ(sourceList()->List(1), "Income");
    order->close();
    QApplication::processEvents();
}
