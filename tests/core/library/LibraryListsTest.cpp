/*
 * Checks what the library's lists show: the rows a search or portfolio picks, the figures and
 * colours in the cells, and the order, totals and averages made from them. The fixture opens a
 * fresh SQLite library with seven seeded stocks for each of its tests. Results are compared with
 * fixed answers or with a second way to the same answer, such as a search over rows already held,
 * a read split over threads, or LIKE patterns. The figure tests pass studies through their
 * serialised text, because the list takes its figures from there.
 */
#include "library/LibraryLists.h"
#include "SqlHelpers.h"
#include "library/LibraryDatabase.h"
#include "library/ListFigures.h"
#include "study/StudyText.h"
#include "text/SqlLike.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace line = study::line;

namespace {

// Every column of each row, one text a row.
QStringList texts(const QVector<library::StockRow> &rows)
{
    // The rows keep the order they came in, so comparing two such lists also compares row order,
    // which tickers() below leaves out.
    QStringList out;
    for (const auto &r : rows)
        out.append(QStringList{QString::number(r.id), r.ticker, r.name, r.updateDate, r.price, r.priceDate, r.upDown,
                               r.projReturn, r.epsGrowth, r.analystGrowth, r.yield}
                       .join(u'|'));
    return out;
}

// Sorted, so a test compares which rows came and how many times, without depending on the order
// the query gives. A row listed twice still shows up twice.
QStringList tickers(const QVector<library::StockRow> &rows)
{
    QStringList out;
    for (const auto &row : rows)
        out.append(row.ticker);
    out.sort();
    return out;
}

// The seeds get their IDs from insertion order, and later tests rely on them: ABT 1, ABX 2, CAB 3,
// XYZ 4, ORL 5, PCT 6. The seventh row has neither ticker nor name and is there to show that lists
// leave it out.
class LibraryLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = openTestDatabase(dir.filePath("StockLibrary.rsd"), "lists-test");
        QSqlError error;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // library without tables.
        ASSERT_TRUE(library::createTables(db, &error)) << error.text().toStdString();
        // IDs 1 to 6
        execAll(
            db,
            {"INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('ABT', 'Abbott Labs', ''), ('ABX', 'Barrick', ''), "
             "('CAB', 'Cabot Corp', ''), ('XYZ', 'Fabric Co', ''), ('ORL', 'O''Reilly Auto', ''), "
             "('PCT', '100% Pure_Co', '')",
             "INSERT INTO Stocks (StockTicker, Name) VALUES (NULL, NULL)"});
    }
    void TearDown() override
    {
        // The fixture's handle goes first, because Qt complains when a connection is removed while
        // a QSqlDatabase still refers to it.
        db = QSqlDatabase();
        closeTestDatabase("lists-test");
    }
    QTemporaryDir dir;
    QSqlDatabase db;
};

} // namespace

// A ticker counts from its start, a name anywhere: "ab" finds ABT and ABX by ticker, CAB through
// "Cabot" and XYZ through "Fabric". The characters % and _ stand for themselves, so each finds
// just "100% Pure_Co".
TEST_F(LibraryLists, SearchMatchesTickerStartOrNameAnywhereWithTheTextBoundAsItIs)
{
    const struct {
        const char *search;
        QStringList expected;
    } cases[] = {
        {"", {"ABT", "ABX", "CAB", "ORL", "PCT", "XYZ"}}, // the row without ticker and name never shows
        {"ab", {"ABT", "ABX", "CAB", "XYZ"}},             // CAB through its name, not its ticker
        {"O'R", {"ORL"}},
        {"%", {"PCT"}},
        {"_", {"PCT"}},
        {"%'_", {}},
        {"'; DROP TABLE Stocks; --", {}},
    };
    // An unusual size, so that a search which changes the page cache and fails to put it back is
    // noticed below.
    execAll(db, {"PRAGMA cache_size = 300"});
    for (const auto &c : cases)
        EXPECT_EQ(tickers(library::stockRows(db, QString::fromUtf8(c.search))), c.expected) << c.search;
    // All seven seeds are still there, so the search text with DROP TABLE in it was compared as
    // text and not run.
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM Stocks"), QStringList{"7"});
    EXPECT_EQ(rowsOf(db, "PRAGMA cache_size"), QStringList{"300"}) << "the connection's page cache is as it was";
}

// The list filters the rows it holds with RowSearch: it must pick exactly the rows the query picks.
TEST_F(LibraryLists, RowSearchPicksTheRowsTheQueryPicks)
{
    // These rows sit where two ways of matching could part. SQLite's LIKE folds case for ASCII
    // letters alone, while a Unicode fold would also join É with é or the Kelvin sign with k. The
    // others cover an empty ticker, a NULL name, the backslash that escapes patterns, a character
    // outside the basic plane, and repeated letters where a match must restart inside a failed
    // one.
    execAll(db, {"INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('ÉTé', 'Société Générale', ''), "
                 "('éta', 'ÉCOLE Straße', ''), ('K1', 'Kelvin \u212A Ltd', ''), ('EMJ', 'Smile 😀 Co', ''), "
                 "('', 'No Ticker', ''), ('NON', NULL, ''), ('A\\B', 'Back\\slash', ''), "
                 "('AAAB', 'aaab aab', ''), ('ZZ', 'Ends Aa', '')"});
    const char *searches[] = {"",     "a",    "AB",   "é",      "É",    "ét",     "ÉT",    "soc",  "SOCIÉTÉ", "société",
                              "ß",    "ss",   "k",    "\u212A", "😀",    "e 😀",    "_",     "%",    "%'_",     "o'r",
                              "\\",   "a\\",  "b%",   "_c",     "  ",   "ticker", "non",   "xyz'", "'",       "aab",
                              "aaab", "AAB ", "ab a", "aa",     "s aa", "ds aa",  "s aab", "aaa"};
    const auto all = library::stockRows(db, QString());
    // The same rows searched in one sweep of their texts folded once.
    library::RowSearchTexts texts;
    // The order of adding matters: the sweep's answers are looked up by the row's place in this
    // list.
    for (const auto &row : all)
        texts.add(row.ticker, row.name);
    for (const char *search : searches) {
        const QString text = QString::fromUtf8(search);
        const library::RowSearch rowSearch(text);
        QVector<library::StockRow> picked, swept;
        // One flag for each row added, so hit[i] speaks of all[i].
        const std::vector<char> hit = texts.matches(rowSearch);
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (rowSearch.matches(all[i].ticker, all[i].name))
                picked.append(all[i]);
            if (hit[size_t(i)])
                swept.append(all[i]);
        }
        // The tickers in this library are all different, so equal ticker lists mean equal rows.
        // The query is the reference, and the sweep is then held against the row-by-row answer.
        EXPECT_EQ(tickers(picked), tickers(library::stockRows(db, text))) << search;
        EXPECT_EQ(tickers(swept), tickers(picked)) << search;
    }
}

// A window keeps its reader while the library connection is closed and opened on another file,
// stored in another encoding: the reader reads that file's row.
TEST_F(LibraryLists, AKeptRowReaderFollowsTheConnectionToAnotherLibrary)
{
    library::StockRowReader reader;
    // Both reads go through the one reader, so whatever it keeps for this file is in place before
    // the connection moves to another.
    EXPECT_EQ(reader.read(db, 3, QString())->ticker, "CAB");
    EXPECT_EQ(reader.read(db, 1, "ab")->ticker, "ABT");
    EXPECT_FALSE(reader.read(db, 3, "xyz")) << "outside the search";
    db.close();
    db.setDatabaseName(dir.filePath("Other.rsd"));
    ASSERT_TRUE(db.open());
    execAll(db, {"PRAGMA encoding = 'UTF-16le'"});
    ASSERT_TRUE(library::createTables(db, nullptr));
    QSqlQuery insert(db);
    // The row takes ID 3, which was CAB in the first file. A reader still holding on to the old
    // library would be caught by the ticker.
    insert.prepare("INSERT INTO Stocks (ID, StockTicker, Name, SSG) VALUES (3, 'NEW', ?, '')");
    insert.addBindValue(QStringLiteral("Soci\u00e9t\u00e9 \u00c9nergie"));
    ASSERT_TRUE(insert.exec());
    const std::optional<library::StockRow> row = reader.read(db, 3, QString());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ticker, "NEW");
    EXPECT_EQ(row->name, QStringLiteral("Soci\u00e9t\u00e9 \u00c9nergie"));
}

// The row search compares texts directly where the queries use LIKE patterns: it must decide as
// LIKE does, also where a search or a text holds half of a surrogate pair, which no query can be
// given as text.
TEST(RowSearch, DecidesAsTheLikePatternsOfTheQueries)
{
    // The emoji takes two UTF-16 units, so left(1) and right(1) cut it into a high and a low
    // surrogate, neither of which is a character by itself.
    const QString smile = QStringLiteral("😀"), high = smile.left(1), low = smile.right(1);
    const struct {
        QString ticker, name;
    } rows[] = {
        {"ABC", "Abc Corp"},
        {"", "x" + smile + "y"},
        {"X" + high, "lone " + high + " and " + low},
        {smile, smile + smile},
        {"A" + high + low, "a" + low + high},
    };
    // Besides whole texts, these hold each half alone, a half next to ordinary letters, and the
    // two halves in the wrong order, which occur that way round in the last row's name.
    const QString searches[] = {"",  "a", "abc",       "c c",      "x" + high,    high,       low,  smile,
                                "x", "y", smile + "y", "a" + high, high + " and", low + high, "ab", "corp"};
    library::RowSearchTexts texts;
    for (const auto &row : rows)
        texts.add(row.ticker, row.name);
    for (const QString &search : searches) {
        const std::vector<char> swept = texts.matches(library::RowSearch(search));
        for (size_t i = 0; i < std::size(rows); ++i) {
            const auto &row = rows[i];
            // The reference answer: the ticker pattern on the ticker or the name pattern on the
            // name, with backslash as the escape character, as the queries do it.
            const bool expected = text::sqlLike(row.ticker, library::tickerPattern(search), u'\\') ||
                                  text::sqlLike(row.name, library::namePattern(search), u'\\');
            const std::string what = (row.ticker + u'|' + row.name + QStringLiteral(" ~ ") + search).toStdString();
            EXPECT_EQ(library::RowSearch(search).matches(row.ticker, row.name), expected) << what;
            EXPECT_EQ(bool(swept[i]), expected) << what << " (in one sweep)";
        }
    }
}

// Read in parts on other threads, the whole library must come as one pass on the caller's
// connection gives it: every row once, in the same order, with the same figures.
TEST_F(LibraryLists, ReadingInPartsGivesTheRowsOfOnePass)
{
    study::StudyLines lines;
    lines[line::UpDownRatio] = "3.2";
    lines[line::CurrentYield] = "0.0185";
    QSqlQuery insert(db);
    insert.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, SSG) VALUES (?, ?, 'Firm', "
                   "'1/2/2025', '9.50', ?)");
    // The IDs are spread unevenly on purpose: one below zero, neighbours, wide gaps, 2^62 and the
    // largest 64-bit value. Dividing such a range leaves some parts nearly empty and brings the
    // arithmetic on its bounds close to overflow.
    for (qint64 id : {-40LL, 9LL, 10LL, 11LL, 500LL, 501LL, 90000LL, 4611686018427387904LL, 9223372036854775807LL}) {
        insert.addBindValue(id);
        insert.addBindValue(QStringLiteral("T%1").arg(id));
        insert.addBindValue(study::serialise(lines));
        ASSERT_TRUE(insert.exec());
    }
    const QStringList onePass = texts(library::stockRows(db, QString()));
    // Six seeds and nine new rows. The seed without ticker and name is not listed.
    ASSERT_EQ(onePass.size(), 15);
    // The counts include none at all and far more parts than there are rows; the result must not
    // depend on the number.
    for (int parts : {0, 1, 2, 3, 7, 100}) {
        library::StockRowsReading reading(db, parts);
        const auto read = reading.take();
        ASSERT_TRUE(read) << parts;
        EXPECT_EQ(texts(*read), onePass) << parts << " parts";
    }

    execAll(db, {"DELETE FROM Stocks"});
    library::StockRowsReading empty(db, 2);
    const auto none = empty.take();
    ASSERT_TRUE(none) << "an empty library is read, not failed";
    EXPECT_TRUE(none->isEmpty());
}

// A file the reading threads cannot open is said as a failure, so the caller reads it itself.
TEST_F(LibraryLists, ReadingInPartsSaysWhenItCannotReadTheFile)
{
    ASSERT_TRUE(QFile::remove(dir.filePath("StockLibrary.rsd"))); // the caller's connection still reads it
    library::StockRowsReading reading(db, 2);
    // No value, as opposed to an empty list, which would look like a library without stocks.
    EXPECT_FALSE(reading.take());
    EXPECT_EQ(tickers(library::stockRows(db, QString())), QStringList({"ABT", "ABX", "CAB", "ORL", "PCT", "XYZ"}));
}

// A process that can start no more threads (its memory or thread limit reached) still lists the
// library: the reading says it failed and the caller reads it itself.
TEST_F(LibraryLists, ReadingInPartsSaysWhenNoThreadCanStart)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's own reservations leave no address-space limit to set";
#endif
    // The limit is set in a child process, because lowering it here would starve the tests that
    // follow.
    const pid_t child = fork();
    if (child == 0) {
        // Room for the reading's memory, none for another thread's stack; the threads kept
        // waiting take the stacks that earlier threads left for reuse.
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // The first number in statm is the address space in pages, so the limit becomes what the
        // process already uses plus 4 MiB.
        const rlim_t room = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (4 << 20);
        const rlimit limit{room, room};
        setrlimit(RLIMIT_AS, &limit);
        // One promise holds back the filler threads; each has its own copy of the shared future
        // and waits until the value is set.
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        std::vector<std::thread> waiting;
        // Threads are started until the system refuses one, which std::thread reports as a
        // system_error. From then on the reading below can start none either.
        try {
            for (;;)
                waiting.emplace_back([released] { released.wait(); });
        } catch (const std::system_error &) {
        }
        // The result starts as the worst case and is replaced only when the whole try block has
        // run through, so an exception leaves 3 standing.
        int result = 3; // the reading threw, which ends the program
        try {
            library::StockRowsReading reading(db, 2);
            const bool failed = !reading.take();
            const bool listed =
                tickers(library::stockRows(db, QString())) == QStringList({"ABT", "ABX", "CAB", "ORL", "PCT", "XYZ"});
            result = !failed ? 1 : !listed ? 2 : 0;
        } catch (...) {
        }
        // The fillers must be let go before they are joined, or the joins would wait for ever. A
        // std::thread destroyed while still joinable would end the process.
        release.set_value();
        for (std::thread &thread : waiting)
            thread.join();
        // Leaves at once, without exit handlers and without going on into the test runner that the
        // child copied from its parent.
        _exit(result);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit code means something only if the child ended by itself, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: the reading said it read; 2: the caller could not read; 3: the reading threw";
}

// The stored list may have empty entries, repeats, unknown IDs or words in it. The search narrows
// the members and adds nobody: "or" on "1,2,5" finds ORL, while CAB, whose "Corp" would match, is
// no member and stays out.
TEST_F(LibraryLists, PortfolioMembersComeFromOneListWhateverItsShape)
{
    const struct {
        const char *idList;
        const char *search;
        QStringList expected;
    } cases[] = {
        {"1,,3,", "", {"ABT", "CAB"}},
        {"3,3,1", "", {"ABT", "CAB"}},    // listed twice, shown once
        {"2,99,x,4", "", {"ABX", "XYZ"}}, // gone and non-numeric members show nothing
        {"", "", {}},
        {"1,2,3,4", "ab", {"ABT", "ABX", "CAB", "XYZ"}},
        {"1,2,5", "or", {"ORL"}},
    };
    // The portfolio row is replaced for each case, so ID 7 has just the list under test.
    for (const auto &c : cases) {
        execAll(db,
                {"DELETE FROM PortfolioList", QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) "
                                                             "VALUES (7, 'Growth', '%1')")
                                                  .arg(QLatin1String(c.idList))});
        EXPECT_EQ(tickers(library::portfolioStockRows(db, 7, QString::fromUtf8(c.search))), c.expected)
            << c.idList << " / " << c.search;
    }
    EXPECT_TRUE(library::portfolioStockRows(db, 8, QString()).isEmpty()) << "no such portfolio";
}

// An older library's portfolios have no order rows; the first new one must not hide them.
TEST_F(LibraryLists, EveryPortfolioShowsInTheSourceListOrderedOnesFirst)
{
    // Four situations at once: 9 and 6 have places 1 and 3, place 2 belongs to portfolio 12, which
    // has no row and must not show, and 5 has no place and comes after the placed ones. The
    // investment portfolio follows with an "i" after its ID.
    execAll(db, {"INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (5, 'Growth', ''), (6, 'Income', ''), "
                 "(9, 'Untitled', '')",
                 "INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (9, 'Untitled', 1), (12, 'Gone', 2), "
                 "(6, 'Income', 3)",
                 "INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (4, 'Retirement', '')"});
    QStringList shown;
    for (const auto &row : library::sourceRows(db))
        shown.append(row.text + u'|' + row.tag);
    EXPECT_EQ(shown, QStringList({"Stock Library|", "Untitled|9", "Income|6", "Growth|5", "Retirement|4i"}));
}

TEST_F(LibraryLists, HoldingsOfAnInvestmentPortfolioWithTheirStudies)
{
    // Three holdings are stored but the portfolio lists 1 and 2, so CAB must stay out. The study
    // ID is stored as text, and an empty one reads as 0.
    execAll(db, {"INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES "
                 "(1, 'ABT', 'Abbott Labs', '100', '12.5', '15', '3/5/2021', '1'), "
                 "(2, 'XYZ', 'Fabric Co', '10', '1', '2', '', ''), (3, 'CAB', 'Cabot Corp', '1', '1', '1', '', '3')",
                 "INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (4, 'Retirement', '1,2,')"});
    const auto rows = library::holdingRows(db, 4, QString());
    ASSERT_EQ(rows.size(), 2);
    // Looks the rows up by ticker, since no order is promised here.
    const auto &abt = rows[0].ticker == "ABT" ? rows[0] : rows[1];
    const auto &xyz = rows[0].ticker == "ABT" ? rows[1] : rows[0];
    EXPECT_EQ(abt.id, 1);
    EXPECT_EQ(abt.ssgId, 1);
    EXPECT_EQ(abt.shares, "100");
    EXPECT_EQ(abt.priceDate, "3/5/2021");
    EXPECT_EQ(xyz.ssgId, 0) << "a holding without a study";
    EXPECT_EQ(library::holdingRows(db, 4, "fab").size(), 1);
}

// Growth is stored as a fraction and shown in percent: 0.125 becomes "12.5%". The yield 0.0185 is
// shown as "1.9%", but with source "M" it already is a percentage, so 2.4 stays "2.4%". A high
// price that is missing or not above 0 drops both ratio and return; a low of 0 drops the ratio
// alone, and an empty low drops neither.
TEST(StockFigures, TheFiveFiguresComeFromTheirStudyLines)
{
    const struct {
        const char *high, *low, *eps, *upDown, *projected, *analyst, *source, *yield;
        const char *expEps, *expUpDown, *expProjected, *expAnalyst, *expYield;
    } cases[] = {
        {"90", "30", "0.125", "3.2", "14.96", "0.1", "", "0.0185", "12.5%", "3.2", "15.0", "10.0%", "1.9%"},
        {"90", "30", "0", "99.9+", "abc", "", "M", "2.4", "", "99.9+", ".0", "", "2.4%"}, // "M" yields are percents
        {"90", "30", "", "", "", "0", "m", "0", "", "", "", "", ""},
        {"90", "30", "-0.05", "0.4", "-3", "0.2", "V", "", "-5.0%", "0.4", "-3.0", "20.0%", ""},
        // A return without meaning is no figure of 0.
        {"90", "30", "", "3.2", "NMF", "", "", "", "", "3.2", "NMF", "", ""},
        // What rests on a high or low price at or below 0, or none, is none: a ratio and a return
        // from a projected loss are not listed.
        {"-15.7", "47.0", "0.1", "-2.2", "NMF", "", "", "", "10.0%", "", "", "", ""},
        {"-15.7", "47.0", "0.1", "99.9+", "-12.0", "", "", "", "10.0%", "", "", "", ""},
        {"", "30", "0.1", "3.2", "14.96", "", "", "", "10.0%", "", "", "", ""},
        {"90", "0", "0.1", "3.2", "14.96", "", "", "", "10.0%", "", "15.0", "", ""},
        {"90", "", "0.1", "3.2", "14.96", "", "", "", "10.0%", "3.2", "15.0", "", ""},
    };
    for (const auto &c : cases) {
        study::StudyLines lines;
        lines[line::ProjectedHighPrice] = c.high;
        lines[line::SelectedLowPrice] = c.low;
        lines[line::EstimatedEPSGrowth] = c.eps;
        lines[line::UpDownRatio] = c.upDown;
        lines[line::ProjectedAnnualReturn] = c.projected;
        lines[line::AnalystEPSGrowth] = c.analyst;
        lines[line::DataSourceCode] = c.source;
        lines[line::CurrentYield] = c.yield;
        // A new row for each case, so no figure can be left over from the case before.
        library::StockRow row;
        library::fillStudyFigures(row, study::serialise(lines).toUtf8());
        const std::string what = std::string(c.high) + ", " + c.low + ", " + c.upDown + ", " + c.projected;
        EXPECT_EQ(row.epsGrowth, c.expEps) << what;
        EXPECT_EQ(row.upDown, c.expUpDown) << what;
        EXPECT_EQ(row.projReturn, c.expProjected) << what;
        EXPECT_EQ(row.analystGrowth, c.expAnalyst) << what;
        EXPECT_EQ(row.yield, c.expYield) << what;
    }
    // A text with other line ends is one line: no figures.
    study::StudyLines lines;
    lines[line::ProjectedHighPrice] = "90";
    lines[line::SelectedLowPrice] = "30";
    lines[line::UpDownRatio] = "3.2";
    library::StockRow row;
    // The figures are found by "\r\n" line ends. With bare "\n" there is a single line and nothing
    // to pick, though the prices and the ratio are in the text.
    library::fillStudyFigures(row, study::serialise(lines).replace("\r\n", "\n").toUtf8());
    EXPECT_TRUE(row.upDown.isEmpty());
    // A byte-order mark starting a line is the line's own, as the study window reads it.
    lines[line::UpDownRatio] = QStringLiteral("\uFEFF3.2");
    library::fillStudyFigures(row, study::serialise(lines).toUtf8());
    EXPECT_EQ(row.upDown, lines[line::UpDownRatio]);
}

// The list reads the stored bytes without turning whole studies into text; a library stored in
// UTF-16 must show the same names and figures as one in UTF-8.
TEST(StockFigures, StoredStudiesShowTheSameFiguresInEveryTextEncoding)
{
    // The "±" after the ratio is not ASCII, so the figure comes out right only if its bytes are
    // read in the library's own encoding.
    study::StudyLines lines;
    lines[line::SelectedLowPrice] = "30";
    lines[line::EstimatedEPSGrowth] = "0.125";
    lines[line::UpDownRatio] = QStringLiteral("3.2 \u00b1");
    lines[line::ProjectedHighPrice] = "90";
    lines[line::ProjectedAnnualReturn] = "14.96";
    lines[line::DataSourceCode] = "M";
    lines[line::CurrentYield] = "2.4";
    for (const char *encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        QTemporaryDir dir;
        QSqlDatabase db = openTestDatabase(dir.filePath("StockLibrary.rsd"), "encoding-test");
        execAll(db, {QStringLiteral("PRAGMA encoding = '%1'").arg(QLatin1String(encoding))});
        ASSERT_TRUE(library::createTables(db, nullptr));
        QSqlQuery insert(db);
        insert.prepare("INSERT INTO Stocks (StockTicker, Name, UpdateDate, SSG) VALUES ('ABT', ?, '1/2/2025', ?), "
                       "('XYZ', 'Fabric Co', NULL, NULL)");
        // The name ends in a character that needs two UTF-16 units or four UTF-8 bytes, the
        // hardest case for turning stored bytes into text.
        insert.addBindValue(QStringLiteral("Soci\u00e9t\u00e9 \u00c9nergie \u2013 \U0001F4C8"));
        insert.addBindValue(study::serialise(lines));
        ASSERT_TRUE(insert.exec()) << encoding;
        auto rows = library::stockRows(db, QString());
        ASSERT_EQ(rows.size(), 2) << encoding;
        {
            // Read in parts at start, on connections of their own, in whichever way the encoding asks.
            library::StockRowsReading reading(db, 2);
            const auto read = reading.take();
            ASSERT_TRUE(read) << encoding;
            EXPECT_EQ(texts(*read), texts(rows)) << encoding;
        }
        // The swap waits until the reading in parts has been compared, as that comparison depends
        // on the order the query gave.
        if (rows[0].ticker != "ABT")
            std::swap(rows[0], rows[1]);
        EXPECT_EQ(rows[0].name, QStringLiteral("Soci\u00e9t\u00e9 \u00c9nergie \u2013 \U0001F4C8")) << encoding;
        EXPECT_EQ(rows[0].updateDate, "1/2/2025") << encoding;
        EXPECT_TRUE(rows[1].updateDate.isEmpty()) << encoding;
        EXPECT_EQ(rows[0].upDown, QStringLiteral("3.2 \u00b1")) << encoding;
        EXPECT_EQ(rows[0].epsGrowth, "12.5%") << encoding;
        EXPECT_EQ(rows[0].projReturn, "15.0") << encoding;
        EXPECT_EQ(rows[0].analystGrowth, "") << encoding;
        EXPECT_EQ(rows[0].yield, "2.4%") << encoding;
        EXPECT_EQ(QStringList({rows[1].upDown, rows[1].epsGrowth, rows[1].projReturn, rows[1].yield}).join(""), "")
            << encoding << ": a row without a study";
        // The connection name is used again in the next round, so it has to be given back here.
        db = QSqlDatabase();
        closeTestDatabase("encoding-test");
    }
}

// Cells are judged by number, with a trailing "%" or "+" passed over. The ratio is red up to 0.5,
// blue below 2 and green from 2. Growth is red below 10, plain below 15 and green from 15, so
// "9.9" is red although it sorts after "10.0" as text.
TEST(ListFigures, ColoursFollowTheValues)
{
    using library::Tint;
    const struct {
        const char *cell;
        Tint upDown, growth;
    } cases[] = {
        {"0.5", Tint::Red, Tint::Red},
        {"0.51", Tint::Blue, Tint::Red},
        {"1.99", Tint::Blue, Tint::Red},
        {"2", Tint::Green, Tint::Red},
        {"99.9+", Tint::Green, Tint::Green},
        {"9.9", Tint::Green, Tint::Red},
        {"10.0", Tint::Green, Tint::Default},
        {"14.9", Tint::Green, Tint::Default},
        {"12.5%", Tint::Green, Tint::Default},
        {"15.0", Tint::Green, Tint::Green},
        {"-3.0", Tint::Red, Tint::Red},
        // No figure, no colour.
        {"", Tint::Default, Tint::Default},
        {"NMF", Tint::Default, Tint::Default},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(library::upDownTint(c.cell), c.upDown) << c.cell;
        EXPECT_EQ(library::growthTint(c.cell), c.growth) << c.cell;
    }
    // A fixed day, so the age limits do not depend on when the test runs.
    const QDate today(2026, 3, 1);
    auto dated = [](const QDate &d) { return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()); };
    // The limit itself still counts as recent: 120 days old is black and 121 is red. A date in the
    // future is black too.
    EXPECT_EQ(library::studyDateTint(dated(today.addDays(-120)), today), Tint::Black);
    EXPECT_EQ(library::studyDateTint(dated(today.addDays(-121)), today), Tint::Red);
    EXPECT_EQ(library::studyDateTint(dated(today.addDays(30)), today), Tint::Black);
    EXPECT_EQ(library::studyDateTint("3/1", today), Tint::Red) << "no year";
    // A loss of one cent is red even where the second text has rounded to "-.00".
    EXPECT_EQ(library::gainTint("-0.01", "-.00"), Tint::Red);
    EXPECT_EQ(library::gainTint(".00", ".00"), Tint::Black);
    EXPECT_EQ(library::gainTint("-1,250.00", ""), Tint::Red);
}

TEST(ListFigures, OrderComparesValuesNotTexts)
{
    EXPECT_TRUE(library::numberLess("9.50", "10.25"));
    EXPECT_TRUE(library::numberLess("900.00", "1,500.00"));
    EXPECT_TRUE(library::numberLess("99", "99.9+"));
    EXPECT_FALSE(library::numberLess("2", "2.0")) << "equal values keep their order";
    EXPECT_TRUE(library::numberLess("", "0.1"));
    EXPECT_TRUE(library::dateLess("12/1/2020", "3/5/2021"));
    // As texts "12/1/2021" would come before "3/5/2021"; by date, March comes first.
    EXPECT_TRUE(library::dateLess("3/5/2021", "12/1/2021"));
    EXPECT_FALSE(library::dateLess("12/1/2021", "12/1/2021"));
    EXPECT_TRUE(library::dateLess("", "1/1/1990"));
    // Month and day are not padded, so sorting these keys as text would put "2021-12-1" before
    // "2021-3-5". Use dateLess for order.
    EXPECT_EQ(library::dateKey("3/5/2021"), "2021-3-5");
    EXPECT_EQ(library::dateKey(""), "--");
}

TEST(ListFigures, HoldingFiguresAndTotals)
{
    // The amounts are shares, cost a share, total cost and price. 100 × 12.5 gives a cost of 1,250
    // and 100 × 15 a value of 1,500; the gain of 250 is 20% of the cost, and the value is half of
    // the 3,000 portfolio.
    const auto figures = library::holdingFigures({"100", "12.5", "", "15"}, 3000);
    EXPECT_EQ(figures.totalCost, "1,250.00");
    EXPECT_EQ(figures.value, "1,500.00");
    EXPECT_EQ(figures.gain, "250.00");
    EXPECT_EQ(figures.percentGain, "20.00");
    EXPECT_EQ(figures.portfolioPct, "50.00");

    // 3 × 333.3333 would give 999.9999. The total already shown is used instead, so the gain is
    // exactly 1,200 less 1,000.
    const auto kept = library::holdingFigures({"3", "333.3333", "1,000", "400"}, 1200);
    EXPECT_EQ(kept.totalCost, "1,000") << "a shown total cost is kept";
    EXPECT_EQ(kept.gain, "200.00");

    // Cost and portfolio value are both 0 here, and each would be a divisor; the percentages stay
    // empty while the gain is still given.
    const auto free = library::holdingFigures({"10", "0", "", "2"}, 0);
    EXPECT_EQ(free.gain, "20.00");
    EXPECT_TRUE(free.percentGain.isEmpty()) << "no percentage of a zero cost";
    EXPECT_TRUE(free.portfolioPct.isEmpty()) << "no share of a portfolio worth nothing";

    EXPECT_EQ(library::portfolioTotalText(4000), "Total: $4,000.00");
    EXPECT_TRUE(library::portfolioTotalText(0).isEmpty());
    EXPECT_DOUBLE_EQ(library::marketValue({"1,000", "1", "", "2"}), 2000) << "separators are read through";
}

TEST(ListFigures, TypedHoldingAmounts)
{
    // Each later figure reads the stored text: what it would read otherwise is refused.
    const std::string pastTheRange = "1" + std::string(401, '0');
    // The last case points into pastTheRange, a 1 with 401 zeros and so beyond what a double can
    // hold; that string has to outlive the table.
    const struct {
        const char *typed;
        bool ok;
        double value;
    } cases[] = {{"100", true, 100},
                 {"1,000.5", true, 1000.5},
                 {" 12.5 ", true, 12.5},
                 {"0", true, 0},
                 {"-1", false, 0},
                 {"abc", false, 0},
                 {"", false, 0},
                 {"12abc", false, 0},
                 {"inf", false, 0},
                 {"nan", false, 0},
                 {"1e5", false, 0},
                 {"$5", false, 0},
                 {pastTheRange.c_str(), false, 0}};
    for (const auto &c : cases) {
        // Preset to a value no case expects, so an accepted amount must really have been written.
        double value = -7;
        EXPECT_EQ(library::readHoldingAmount(c.typed, &value), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.typed;
        }
    }
    // Blanks and thousands separators are dropped before storing.
    EXPECT_EQ(library::storedAmount(" 1,000 "), "1000");
}

// An average is over the figures a column gives: an empty cell or a marker is none, and a column
// without a figure shows no average, nor its "%".
TEST(ListFigures, PortfolioAveragesCountOnlyFigures)
{
    // The columns come in the order of the text: ratio, return, EPS, ACE, yield. In the first case
    // 99.9 and 0.1 average to 50.0 because the empty cell is not counted, and 10 and 20 give 15.0.
    // For ACE, -.5 and 1.5 give .5. The last case has no columns at all and must still give the
    // full line.
    const struct {
        const char *what;
        QVector<QStringList> columns;
        const char *shown;
    } cases[] = {
        {"figures and empty cells",
         {{"99.9+", "0.1", ""}, {"10", "", "20"}, {"12.5%", "", ""}, {"-.5", "1.5"}, {"2"}},
         "AVG: Up/Down:50.0   Rtn:15.0%   EPS:12.5%   ACE:.5%   Yield:2.0%"},
        {"markers",
         {{"NMF", "3"}, {"10", "NMF (L)"}, {"x", "12"}, {"NMF"}, {" ", "4"}},
         "AVG: Up/Down:3.0   Rtn:10.0%   EPS:12.0%   ACE:   Yield:4.0%"},
        {"no figures", {{}, {""}, {"NMF"}, {" "}, {}}, "AVG: Up/Down:   Rtn:   EPS:   ACE:   Yield:"},
        {"no rows", {}, "AVG: Up/Down:   Rtn:   EPS:   ACE:   Yield:"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(library::portfolioAverages(c.columns), QString::fromLatin1(c.shown)) << c.what;
}
