#include "library/SymbolSearch.h"

#include <QSqlQuery>

#include <algorithm>

namespace symbols {

namespace {

constexpr int kSmallResult = 10; // below this every row is listed
constexpr int kListed = 12;
constexpr int kNameSearchLength = 5;

} // namespace

bool isLookedUp(QStringView ticker)
{
    if (ticker.isEmpty())
        return false;
    return !ticker.contains(u':') || ticker.startsWith(u"AU:", Qt::CaseInsensitive);
}

namespace {

// Symbols that begin with the text and, from five characters on, names that contain it; a query
// ready to step through, or nothing when the database does not answer.
std::optional<QSqlQuery> matchQuery(const QSqlDatabase &db, QStringView text, bool vexo)
{
    const QString pattern = text.toString().toUpper();
    // The stored names double their apostrophes, and so the length that decides whether names
    // are searched counts an apostrophe twice.
    const bool searchNames = pattern.size() + pattern.count(u'\'') >= kNameSearchLength;
    const QString table = vexo ? QStringLiteral("VEXOSymbolsList") : QStringLiteral("SymbolsList");
    QString statement =
        QStringLiteral("SELECT StockSymbol, CompanyName FROM %1 WHERE UPPER(StockSymbol) LIKE ?").arg(table);
    if (searchNames)
        statement += QStringLiteral(" OR UPPER(CompanyName) LIKE ?");

    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return std::nullopt;
    query.addBindValue(pattern + u'%');
    if (searchNames)
        query.addBindValue(u'%' + pattern + u'%');
    if (!query.exec())
        return std::nullopt;
    return query;
}

QVector<Match> firstRows(QSqlQuery &query, int count)
{
    QVector<Match> rows;
    while (rows.size() < count && query.next())
        rows.append(
            {query.value(0).toString(), query.value(1).toString().replace(QLatin1String("''"), QLatin1String("'"))});
    return rows;
}

void sortBySymbol(QVector<Match> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Match &a, const Match &b) {
        return a.symbol.compare(b.symbol, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

std::optional<QVector<Match>> typeAheadMatches(const QSqlDatabase &db, QStringView ticker, bool vexo)
{
    std::optional<QSqlQuery> query = matchQuery(db, ticker, vexo);
    if (!query)
        return std::nullopt;
    QVector<Match> rows = firstRows(*query, kListed);
    if (rows.size() >= kSmallResult)
        rows.removeIf([](const Match &m) { return m.symbol.isEmpty(); });
    sortBySymbol(rows);
    return rows;
}

bool isLibraryLookedUp(QStringView text)
{
    return !text.isEmpty() && !text.contains(u':');
}

int matchListRows(int height)
{
    constexpr int kFormRows = 12;
    constexpr int kFormHeight = 144; // the height that just holds the form's 12 rows
    constexpr int kRowHeight = 15;
    const int extra = height - kFormHeight;
    // Floor division, so that a list lower than the form's holds fewer rows.
    const int rows = kFormRows + (extra >= 0 ? extra / kRowHeight : -((-extra + kRowHeight - 1) / kRowHeight));
    return std::max(rows, 0);
}

std::optional<QVector<Match>> libraryMatches(const QSqlDatabase &db, QStringView text, bool vexo, int rows)
{
    std::optional<QSqlQuery> query = matchQuery(db, text, vexo);
    if (!query)
        return std::nullopt;
    QVector<Match> matches = firstRows(*query, rows);
    sortBySymbol(matches);
    return matches;
}

std::optional<QString> companyName(const QSqlDatabase &db, QStringView ticker)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT CompanyName FROM SymbolsList WHERE UPPER(StockSymbol) LIKE ?")))
        return std::nullopt;
    query.addBindValue(ticker.toString().toUpper() + u'%');
    if (!query.exec() || !query.next())
        return std::nullopt;
    QString name = query.value(0).toString().replace(QLatin1String("''"), QLatin1String("'"));
    for (const QChar c : {u'\r', u'\n', u'\t'})
        name.replace(c, u' ');
    return name.simplified();
}

} // namespace symbols
