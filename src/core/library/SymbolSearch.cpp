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

std::optional<QVector<Match>> typeAheadMatches(const QSqlDatabase &db, QStringView ticker, bool vexo)
{
    const QString pattern = ticker.toString().toUpper();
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

    QVector<Match> rows;
    while (rows.size() < kListed && query.next())
        rows.append(
            {query.value(0).toString(), query.value(1).toString().replace(QLatin1String("''"), QLatin1String("'"))});
    if (rows.size() >= kSmallResult)
        rows.removeIf([](const Match &m) { return m.symbol.isEmpty(); });
    std::stable_sort(rows.begin(), rows.end(), [](const Match &a, const Match &b) {
        return a.symbol.compare(b.symbol, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

} // namespace symbols
