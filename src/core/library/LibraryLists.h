#pragma once

#include "library/ListFigures.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVector>
#include <future>
#include <optional>
#include <vector>

// What the library window lists: its source rows and the studies or holdings of one source row,
// each read by one query into plain rows.
namespace library {

struct SourceRow {
    QString text;
    QString tag; // "" for "Stock Library", a PortfolioList ID, or an InvestList ID followed by "i"
};

// One stored study as the stock list shows it: the columns as stored, the five study figures
// already written as the list shows them (empty where the study has none).
struct StockRow {
    qint64 id = 0;
    QString ticker;
    QString name;
    QString updateDate;
    QString price;
    QString priceDate;
    QString upDown;        // line 133 as stored
    QString projReturn;    // line 197, "-#.0"
    QString epsGrowth;     // line 126, "-#.0%"
    QString analystGrowth; // line 229, "-#.0%"
    QString yield;         // line 354, "-#.0%" (a percent figure when line 239 is "M")
    // The ticker's sort key, made as the row is read, where the text is at hand: the list's first
    // order then need not reach 50,000 texts spread over memory. Make it again after changing the
    // ticker; a row without one has it made by the list.
    TextSortKey tickerKey;
};

} // namespace library

Q_DECLARE_TYPEINFO(library::StockRow, Q_RELOCATABLE_TYPE);

namespace library {

// One holding as stored; the list works out its figures (HoldingFigures).
struct HoldingRow {
    qint64 id = 0;    // Investments ID
    qint64 ssgId = 0; // Stocks ID of its study; 0 when it has none
    QString ticker;
    QString name;
    QString shares;
    QString cost;
    QString price;
    QString priceDate;
    // The quantity times the price (marketValue), worked out as the row is read, where the texts
    // are at hand: a portfolio's total then need not parse every holding's texts again. Worked
    // out again by whoever changes the quantity or the price; a row without one has it worked out
    // by the list.
    std::optional<double> value;
};

// IDs of an IDlist text ("3,5,,9,"); empty or non-numeric fields match no row and are dropped.
QVector<qint64> parseIdList(const QString &idList);

QVector<SourceRow> sourceRows(const QSqlDatabase &db);

// The search matches rows whose upper-cased ticker begins with, or whose upper-cased name contains,
// the upper-cased search text; "%" and "_" match themselves. An empty search matches every row
// with a ticker or a name.
QVector<StockRow> stockRows(const QSqlDatabase &db, const QString &search);
// The whole library's rows, as stockRows with an empty search gives them, read in `parts` spans of
// IDs on other threads, each through a read-only connection of its own, so that the caller can go
// on meanwhile. take() waits for them: nothing when one could not be read, or when the IDs are not
// the table's row numbers, which spans of IDs might not hold whole.
class StockRowsReading {
public:
    StockRowsReading(const QSqlDatabase &db, int parts);
    ~StockRowsReading();
    StockRowsReading(const StockRowsReading &) = delete;
    StockRowsReading &operator=(const StockRowsReading &) = delete;
    std::optional<QVector<StockRow>> take();

private:
    std::vector<std::future<std::optional<QVector<StockRow>>>> m_parts;
    std::future<std::optional<QVector<StockRow>>> m_joined;
    bool m_failed = false;
};
// The one row of that ID as stockRows gives it, while it matches the search.
std::optional<StockRow> stockRow(const QSqlDatabase &db, qint64 id, const QString &search);
// stockRow for a window that reads a row after each save: its statement is prepared once for the
// connection. Closing the connection finalizes it; it then fails once and is prepared again.
class StockRowReader {
public:
    std::optional<StockRow> read(const QSqlDatabase &db, qint64 id, const QString &search);

private:
    std::optional<QSqlQuery> m_query;
};
QVector<StockRow> portfolioStockRows(const QSqlDatabase &db, qint64 portfolioId, const QString &search);
QVector<HoldingRow> holdingRows(const QSqlDatabase &db, qint64 investListId, const QString &search);

// A listed column as the list reads it: its stored UTF-8 bytes (a UTF-8 library's columns are read
// as blobs), or the text a UTF-16 library gives.
QString listedText(const QVariant &value);

// The study figures of a stock row, from the stored study text in UTF-8; reads only the lines it needs.
void fillStudyFigures(StockRow &row, QByteArrayView studyText);

// The LIKE patterns of a search text (ticker prefix, name substring), escaped with "\".
QString tickerPattern(const QString &search);
QString namePattern(const QString &search);

// The lists' search worked out on rows already read: a ticker and name match as the queries above
// would choose their row (the texts are never both NULL, as such a row is never listed). The
// patterns hold no wildcard, so a match is a plain comparison of the texts as LIKE compares them,
// quick enough to run over every row of a large library at each key.
class RowSearch {
public:
    explicit RowSearch(const QString &search);
    bool matches(QStringView ticker, QStringView name) const;
    bool matchesEveryRow() const { return m_text.isEmpty(); }

private:
    friend class RowSearchTexts;
    QString m_text; // upper-cased, as the patterns hold it, then its ASCII letters lower-cased
};

// The tickers and names of many rows folded once as a search folds its text, so that a search
// sweeps them all at once and decides each row as RowSearch::matches does. Rows are numbered in
// the order they are added.
class RowSearchTexts {
public:
    void reserve(qsizetype rows, qsizetype characters);
    void add(QStringView ticker, QStringView name);
    bool isEmpty() const { return m_tickerEnds.isEmpty(); }
    void clear();
    // One flag a row: whether the search matches it.
    std::vector<char> matches(const RowSearch &search) const;
    // The same into `hit`, whose room is reused: a search at each key over a large library would
    // otherwise fault in fresh pages at every key.
    void matches(const RowSearch &search, std::vector<char> &hit) const;

private:
    QString m_tickers, m_names;                  // one after another
    QVector<qsizetype> m_tickerEnds, m_nameEnds; // where each row's text ends
};

} // namespace library
