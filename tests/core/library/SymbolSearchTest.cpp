/*
 * Checks the two type-ahead lookups over the symbol lists and the rules for which typed texts
 * start one. typeAheadMatches and libraryMatches both compare the text with the start of a symbol
 * and, when it is long enough, with any part of a company name; they cap the rows and sort them by
 * symbol. An empty list means nothing matched, while an empty optional means that the database did
 * not answer. The fixtures fill fresh databases with names picked to match in one way and not in
 * another.
 */
#include "library/SymbolSearch.h"
#include "SqlHelpers.h"
#include "library/SymbolsDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace symbols;

namespace {

// value() throws on an empty optional, so a failed query breaks the test and cannot pass for a
// list without matches.
QStringList symbolsOf(const std::optional<QVector<Match>> &matches)
{
    QStringList list;
    for (const Match &m : matches.value())
        list.append(m.symbol);
    return list;
}

} // namespace

// Of the texts with a colon, those that begin with AU in either case pass, while "CA:AB" and the
// bare "A:" do not.
TEST(TypeAhead, OnlyPlainAndAustralianTickersAreLookedUp)
{
    EXPECT_TRUE(isLookedUp(u"A"));
    EXPECT_TRUE(isLookedUp(u"AU:BH"));
    EXPECT_TRUE(isLookedUp(u"au:bh"));
    EXPECT_FALSE(isLookedUp(u""));
    EXPECT_FALSE(isLookedUp(u"CA:AB"));
    EXPECT_FALSE(isLookedUp(u"A:"));
}

// APPLE matches by its symbol but not by its name, MAPP by its name but not by its symbol, so a
// result tells which column was searched.
class TypeAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = openTestDatabase(dir.filePath("StockSymbols.rsd"), "typeahead-test");
        QSqlError error;
        ASSERT_TRUE(createTables(db, &error));
        // In an SQL literal two apostrophes stand for one. 'O''''Neil' therefore stores O''Neil,
        // the doubled form that the lists keep, while 'X''' stores a single one.
        execAll(db, {
                        "INSERT INTO SymbolsList VALUES ('AAPL', 'Apple Inc')",
                        "INSERT INTO SymbolsList VALUES ('APD', 'Air Products')",
                        "INSERT INTO SymbolsList VALUES ('MAPP', 'Pineapple Growers')",
                        "INSERT INTO SymbolsList VALUES ('APPLE', 'Not The Fruit')",
                        "INSERT INTO SymbolsList VALUES ('ON', 'O''''Neil Holdings')",
                        "INSERT INTO SymbolsList VALUES ('AU:BHP', 'BHP Group')",
                        "INSERT INTO SymbolsList VALUES ('X', 'X'' OR 1=1 -- Literal Co')",
                        "INSERT INTO VEXOSymbolsList VALUES ('AAPV', 'Apple Vexo', 'Tech', 'Hardware')",
                    });
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        closeTestDatabase("typeahead-test");
    }
    QTemporaryDir dir;
    QSqlDatabase db;
};

// "A" finds four symbols by their start; MAPP only contains the letter and stays out. With five
// characters "apple" finds AAPL and MAPP through their names and APPLE through its symbol.
TEST_F(TypeAheadTest, ShortTextsMatchSymbolsOnlyAndLongerOnesNamesToo)
{
    EXPECT_EQ(symbolsOf(typeAheadMatches(db, u"A", false)), QStringList({"AAPL", "APD", "APPLE", "AU:BHP"}));
    // Four characters: the names are not searched, so the pineapple stays out.
    EXPECT_EQ(symbolsOf(typeAheadMatches(db, u"appl", false)), QStringList({"APPLE"}));
    EXPECT_EQ(symbolsOf(typeAheadMatches(db, u"apple", false)), QStringList({"AAPL", "APPLE", "MAPP"}));
    EXPECT_EQ(symbolsOf(typeAheadMatches(db, u"AU:BH", false)), QStringList({"AU:BHP"}));
    EXPECT_TRUE(typeAheadMatches(db, u"ZZZ", false)->isEmpty());
}

// Case is ignored and the ticker need only begin the symbol, so "aap" finds AAPL. Names are not
// searched: "X' OR 1=1 --" begins the name of X but no symbol, and gives nothing.
TEST_F(TypeAheadTest, ACompanyNameIsTheFirstSymbolsThatBeginsWithTheTicker)
{
    // The line break and the double blank each become one blank, and the outer blanks go.
    execAll(db, {"INSERT INTO SymbolsList VALUES ('NL', ' Line\r\nBreak  Corp ')"});
    const struct {
        const char16_t *ticker;
        std::optional<QString> name;
    } cases[] = {
        {u"AAPL", "Apple Inc"},          {u"aap", "Apple Inc"},
        {u"ON", "O'Neil Holdings"}, // stored doubled, shown single
        {u"X' OR 1=1 --", std::nullopt}, {u"NL", "Line Break Corp"},
        {u"ZZZ", std::nullopt},          {u"", "Apple Inc"}, // every symbol matches: the first the database gives
    };
    for (const auto &c : cases)
        EXPECT_EQ(companyName(db, c.ticker), c.name) << QString::fromUtf16(c.ticker).toStdString();
    // Seven rows from the fixture and NL from above: none of the ticker texts changed the table.
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM SymbolsList"), QStringList{"8"});
}

// In SymbolsList the same text would find AAPL. The flag sends the search to VEXOSymbolsList
// instead.
TEST_F(TypeAheadTest, TheVexoServiceHasItsOwnList)
{
    EXPECT_EQ(symbolsOf(typeAheadMatches(db, u"AA", true)), QStringList({"AAPV"}));
}

TEST_F(TypeAheadTest, NamesShowSingleApostrophes)
{
    const auto matches = typeAheadMatches(db, u"ON", false);
    // at(0) needs an element, so the test must stop here if there is none.
    ASSERT_EQ(matches->size(), 1);
    EXPECT_EQ(matches->at(0).name, "O'Neil Holdings");
}

TEST_F(TypeAheadTest, TypedSqlIsOnlyText)
{
    // An apostrophe counts twice towards the five characters that search the names.
    const auto injected = typeAheadMatches(db, u"X' OR 1=1 --", false);
    ASSERT_TRUE(injected.has_value());
    // The name of X contains this text, and no other does. Run as SQL, the OR would have matched
    // all seven rows.
    EXPECT_EQ(symbolsOf(injected), QStringList({"X"}));
    EXPECT_TRUE(typeAheadMatches(db, u"'); DROP TABLE SymbolsList; --", false)->isEmpty());
    // The table and its seven rows are still there: the DROP TABLE was looked for, not run.
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM SymbolsList"), QStringList({"7"}));
    // The wildcards of the pattern stay wildcards.
    EXPECT_EQ(symbolsOf(typeAheadMatches(db, u"_PD", false)), QStringList({"APD"}));
}

// All thirty symbols match. The database gives B30 first, so the twelve rows taken are B30 down to
// B19, and sorting then puts B19 on top.
TEST_F(TypeAheadTest, LargeResultsListTwelveRowsWithSymbols)
{
    execAll(db, {"DELETE FROM SymbolsList"});
    // Inserted in reverse, so the result order is not the symbol order.
    for (int i = 30; i >= 1; --i)
        execAll(db, {QStringLiteral("INSERT INTO SymbolsList VALUES ('B%1', 'Bee %1')").arg(i, 2, 10, QChar(u'0'))});
    const QStringList thirty = symbolsOf(typeAheadMatches(db, u"B", false));
    EXPECT_EQ(thirty,
              QStringList({"B19", "B20", "B21", "B22", "B23", "B24", "B25", "B26", "B27", "B28", "B29", "B30"}));

    // SUBSTR from position 2 drops the "B", so the numbers are compared and B01 to B09 remain.
    execAll(db, {"DELETE FROM SymbolsList WHERE CAST(SUBSTR(StockSymbol, 2) AS INTEGER) > 9"});
    EXPECT_EQ(typeAheadMatches(db, u"B", false)->size(), 9);

    // From ten rows on, a row without a symbol is left out but still counts.
    execAll(db, {"INSERT INTO SymbolsList VALUES ('', 'Bee Without A Symbol')",
                 "INSERT INTO SymbolsList VALUES ('B10', 'Bee 10')"});
    // "%" matches all eleven rows, the one with the empty symbol included. Ten are left once that
    // row is dropped.
    const auto withEmpty = typeAheadMatches(db, u"%", false);
    EXPECT_EQ(withEmpty->size(), 10);
    // In Qt an empty string equals a null QString, so this would catch either.
    EXPECT_FALSE(symbolsOf(withEmpty).contains(QString()));
}

TEST_F(TypeAheadTest, ADatabaseThatDoesNotAnswerGivesNothing)
{
    // Without the table the statement itself fails, which stands in for a database that cannot be
    // read.
    execAll(db, {"DROP TABLE SymbolsList"});
    EXPECT_FALSE(typeAheadMatches(db, u"A", false).has_value());
    EXPECT_FALSE(companyName(db, u"A").has_value());
}

// The rows go in out of symbol order, IBMX before IBM, so that the expected lists also prove the
// sorting. AIBM contains "ibm" without beginning with it, and DAL is found for "apple" through its
// name alone.
class LibraryTypeAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = openTestDatabase(dir.filePath("StockSymbols.rsd"), "library-typeahead-test");
        QSqlError error;
        ASSERT_TRUE(createTables(db, &error));
        execAll(db, {
                        "INSERT INTO SymbolsList VALUES ('IBMX', 'Ibex Mining')",
                        "INSERT INTO SymbolsList VALUES ('IBM', 'International Business Machines')",
                        "INSERT INTO SymbolsList VALUES ('AIBM', 'A IBM Holder')",
                        "INSERT INTO SymbolsList VALUES ('MAPP', 'Pineapple Growers')",
                        "INSERT INTO SymbolsList VALUES ('AAPL', 'Apple Inc')",
                        "INSERT INTO SymbolsList VALUES ('APLE', 'Apple Hospitality')",
                        "INSERT INTO SymbolsList VALUES ('APPLE', 'Not The Fruit')",
                        "INSERT INTO SymbolsList VALUES ('APD', 'Air Products')",
                        "INSERT INTO SymbolsList VALUES ('DAL', 'O''''Apple Airlines')",
                        "INSERT INTO VEXOSymbolsList VALUES ('IBMV', 'IBM Vexo', 'Tech', 'Hardware')",
                    });
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        closeTestDatabase("library-typeahead-test");
    }
    // The symbols the list shows for the statement that the field's text makes.
    QStringList literalQuery(const QString &statement) const
    {
        QStringList symbols;
        // The row's columns are joined by "|", and the first of them is the symbol.
        for (const QString &row : rowsOf(db, statement))
            symbols.append(row.section(u'|', 0, 0));
        // The statements have no ORDER BY, so their rows are sorted here to compare with the
        // sorted matches.
        symbols.sort();
        return symbols;
    }
    QTemporaryDir dir;
    QSqlDatabase db;
};

// Each case is checked twice against the same symbols, once through the written-out statement and
// once through libraryMatches. If both agree, the lookup finds exactly what the plain SQL would.
TEST_F(LibraryTypeAheadTest, IbmAndAppleFindWhatTheirStatementsFind)
{
    const struct {
        const char16_t *typed;
        const char *statement;
        QStringList symbols;
    } cases[] = {
        {u"ibm", "SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE 'IBM%' ", {"IBM", "IBMX"}},
        {u"apple",
         "SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE 'APPLE%' OR UPPER(CompanyName) LIKE '%APPLE%'",
         {"AAPL", "APLE", "APPLE", "DAL", "MAPP"}},
        // Four characters search the symbols only.
        {u"appl", "SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE 'APPL%' ", {"APPLE"}},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(literalQuery(c.statement), c.symbols) << typed.toStdString();
        EXPECT_EQ(symbolsOf(libraryMatches(db, typed, false, 12)), c.symbols) << typed.toStdString();
    }
    EXPECT_EQ(symbolsOf(libraryMatches(db, u"ibm", true, 12)), QStringList({"IBMV"}));
    const auto dal = libraryMatches(db, u"DAL", false, 12);
    ASSERT_EQ(dal->size(), 1);
    EXPECT_EQ(dal->at(0).name, "O'Apple Airlines");
}

// "_" stands for one character, so "A_PL" fits AAPL and APPLE but not APLE. A leading "%" turns a
// match at the start into one anywhere, which lets "%BM" find AIBM.
TEST_F(LibraryTypeAheadTest, TheTextIsBoundAndItsWildcardsStayWildcards)
{
    EXPECT_TRUE(libraryMatches(db, u"'); DROP TABLE SymbolsList; --", false, 12)->isEmpty());
    EXPECT_TRUE(libraryMatches(db, u"X' OR '1'='1", false, 12)->isEmpty());
    EXPECT_EQ(rowsOf(db, "SELECT COUNT(*) FROM SymbolsList"), QStringList({"9"}));
    EXPECT_EQ(symbolsOf(libraryMatches(db, u"A_PL", false, 12)), QStringList({"AAPL", "APPLE"}));
    EXPECT_EQ(symbolsOf(libraryMatches(db, u"%BM", false, 12)), QStringList({"AIBM", "IBM", "IBMX"}));
}

TEST_F(LibraryTypeAheadTest, TheListShowsTheFirstRowsItHoldsSortedBySymbol)
{
    // The count rises by one every 15: 144 to 158 give 12, 159 gives 13 and 174 gives 14. At 0
    // there are still 2 rows, and far below zero the count stops at 0.
    EXPECT_EQ(matchListRows(150), 12);
    EXPECT_EQ(matchListRows(158), 12);
    EXPECT_EQ(matchListRows(159), 13);
    EXPECT_EQ(matchListRows(174), 14);
    EXPECT_EQ(matchListRows(144), 12);
    EXPECT_EQ(matchListRows(143), 11);
    EXPECT_EQ(matchListRows(0), 2);
    EXPECT_EQ(matchListRows(-1000), 0);

    execAll(db, {"DELETE FROM SymbolsList"});
    // Inserted in reverse: the rows shown are the database's first ones, then sorted.
    for (int i = 20; i >= 1; --i)
        execAll(db, {QStringLiteral("INSERT INTO SymbolsList VALUES ('B%1', 'Bee %1')").arg(i, 2, 10, QChar(u'0'))});
    // Counting down from B20, twelve rows end at B09 and thirteen at B08, so the cap decides which
    // symbols appear and not only how many.
    const struct {
        int rows;
        QStringList symbols;
    } cases[] = {
        {12, {"B09", "B10", "B11", "B12", "B13", "B14", "B15", "B16", "B17", "B18", "B19", "B20"}},
        {13, {"B08", "B09", "B10", "B11", "B12", "B13", "B14", "B15", "B16", "B17", "B18", "B19", "B20"}},
        {matchListRows(159),
         {"B08", "B09", "B10", "B11", "B12", "B13", "B14", "B15", "B16", "B17", "B18", "B19", "B20"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(symbolsOf(libraryMatches(db, u"b", false, c.rows)), c.symbols) << c.rows;
    // Fewer matches than rows: all of them.
    EXPECT_EQ(libraryMatches(db, u"b", false, 30)->size(), 20);
}

// Stricter than isLookedUp: even the AU prefix is refused once it has its colon. A single blank
// does count as a text.
TEST_F(LibraryTypeAheadTest, OnlyATextWithoutAColonIsLookedUp)
{
    EXPECT_TRUE(isLibraryLookedUp(u"A"));
    EXPECT_TRUE(isLibraryLookedUp(u" "));
    EXPECT_FALSE(isLibraryLookedUp(u""));
    EXPECT_FALSE(isLibraryLookedUp(u"AU:B"));
    EXPECT_FALSE(isLibraryLookedUp(u":"));
    execAll(db, {"DROP TABLE SymbolsList"});
    EXPECT_FALSE(libraryMatches(db, u"A", false, 12).has_value());
}
