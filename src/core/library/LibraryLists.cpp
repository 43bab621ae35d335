#include "library/LibraryLists.h"

#include "study/StudyLines.h"
#include "text/NumberText.h"

#include <QSqlQuery>
#include <QVariant>
#include <array>

namespace library {

namespace {

QVector<SourceRow> portfolioRows(const QSqlDatabase &db, const QString &orderTable, const QString &listTable,
                                 const QString &tagSuffix)
{
    // Table names come from the fixed pairs below, never from outside text.
    // Every portfolio shows: those with an order row in that order, then those without (as an older
    // library's are until reordered) by ID; an order row whose portfolio is gone shows nothing.
    QVector<SourceRow> rows;
    QSqlQuery query(db);
    const QString sql = QStringLiteral("SELECT l.ID, COALESCE(o.PortfolioName, l.PortfolioName) FROM %1 l "
                                       "LEFT JOIN %2 o ON o.ID = l.ID ORDER BY o.SortOrder IS NULL, o.SortOrder, l.ID")
                            .arg(listTable, orderTable);
    if (!query.exec(sql))
        return rows;
    while (query.next())
        rows.append({query.value(1).toString(), query.value(0).toString() + tagSuffix});
    return rows;
}

QString idListOf(const QSqlDatabase &db, const QString &table, qint64 id)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT IDlist FROM %1 WHERE ID=?").arg(table));
    query.addBindValue(id);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

// The members go to SQLite as one bound JSON array, so a list of any length is one query.
QString jsonIds(const QVector<qint64> &ids)
{
    QString json = QStringLiteral("[");
    for (qint64 id : ids) {
        if (json.size() > 1)
            json += u',';
        json += QString::number(id);
    }
    return json + u']';
}

const QString kSearch = QStringLiteral("(UPPER(StockTicker) LIKE ? ESCAPE '\\' OR UPPER(Name) LIKE ? ESCAPE '\\')");
const QString kStockColumns = QStringLiteral("SELECT ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG FROM Stocks WHERE ");
const QString kMembers = QStringLiteral("ID IN (SELECT value FROM json_each(?)) AND ");

QString escapedUpper(const QString &search)
{
    QString escaped;
    for (QChar c : search.toUpper()) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QVector<StockRow> readStocks(QSqlQuery &query)
{
    QVector<StockRow> rows;
    if (!query.exec())
        return rows;
    while (query.next()) {
        StockRow row;
        row.id = query.value(0).toLongLong();
        row.ticker = query.value(1).toString();
        row.name = query.value(2).toString();
        row.updateDate = query.value(3).toString();
        row.price = query.value(4).toString();
        row.priceDate = query.value(5).toString();
        fillStudyFigures(row, query.value(6).toString());
        rows.append(row);
    }
    return rows;
}

QString percentUnlessZero(QStringView line, double scale = 1)
{
    if (line.isEmpty())
        return {};
    const double value = text::toNumber(line);
    return value == 0 ? QString() : text::format(value / scale, u"-#.0%");
}

} // namespace

QVector<qint64> parseIdList(const QString &idList)
{
    QVector<qint64> ids;
    for (const QString &field : idList.split(u',')) {
        bool ok = false;
        const qint64 id = field.trimmed().toLongLong(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

QVector<SourceRow> sourceRows(const QSqlDatabase &db)
{
    QVector<SourceRow> rows = {{QStringLiteral("Stock Library"), QString()}};
    rows += portfolioRows(db, QStringLiteral("ListOrder"), QStringLiteral("PortfolioList"), QString());
    rows += portfolioRows(db, QStringLiteral("iListOrder"), QStringLiteral("InvestList"), QStringLiteral("i"));
    return rows;
}

QString tickerPattern(const QString &search)
{
    return escapedUpper(search) + u'%';
}

QString namePattern(const QString &search)
{
    return u'%' + escapedUpper(search) + u'%';
}

QVector<StockRow> stockRows(const QSqlDatabase &db, const QString &search)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(kStockColumns + kSearch);
    query.addBindValue(tickerPattern(search));
    query.addBindValue(namePattern(search));
    return readStocks(query);
}

QVector<StockRow> portfolioStockRows(const QSqlDatabase &db, qint64 portfolioId, const QString &search)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(kStockColumns + kMembers + kSearch);
    query.addBindValue(jsonIds(parseIdList(idListOf(db, QStringLiteral("PortfolioList"), portfolioId))));
    query.addBindValue(tickerPattern(search));
    query.addBindValue(namePattern(search));
    return readStocks(query);
}

QVector<HoldingRow> holdingRows(const QSqlDatabase &db, qint64 investListId, const QString &search)
{
    QVector<HoldingRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ID, SSGid, StockTicker, Name, Shares, Cost, Price, PriceDate FROM Investments WHERE ") +
                  kMembers + kSearch);
    query.addBindValue(jsonIds(parseIdList(idListOf(db, QStringLiteral("InvestList"), investListId))));
    query.addBindValue(tickerPattern(search));
    query.addBindValue(namePattern(search));
    if (!query.exec())
        return rows;
    while (query.next()) {
        HoldingRow row;
        row.id = query.value(0).toLongLong();
        bool ok = false;
        row.ssgId = query.value(1).toString().trimmed().toLongLong(&ok);
        if (!ok)
            row.ssgId = 0;
        row.ticker = query.value(2).toString();
        row.name = query.value(3).toString();
        row.shares = query.value(4).toString();
        row.cost = query.value(5).toString();
        row.price = query.value(6).toString();
        row.priceDate = query.value(7).toString();
        rows.append(row);
    }
    return rows;
}

void fillStudyFigures(StockRow &row, QStringView studyText)
{
    namespace line = study::line;
    // Lines are cut at CR+LF only; the walk stops at the last line wanted.
    constexpr std::array wanted = {line::EstimatedEPSGrowth, line::UpDownRatio, line::ProjectedAnnualReturn,
                                   line::AnalystEPSGrowth, line::DataSourceCode, line::CurrentYield};
    std::array<QStringView, wanted.size()> found;
    qsizetype start = 0;
    size_t next = 0;
    for (int number = 1; next < wanted.size() && start <= studyText.size(); ++number) {
        qsizetype end = studyText.indexOf(u"\r\n", start);
        const bool last = end < 0;
        if (last)
            end = studyText.size();
        if (number == wanted[next])
            found[next++] = studyText.mid(start, end - start);
        if (last)
            break;
        start = end + 2;
    }
    const QStringView eps = found[0], upDown = found[1], projected = found[2], analyst = found[3], source = found[4],
                      yield = found[5];
    row.upDown = upDown.toString();
    row.projReturn = projected.isEmpty() ? QString() : text::format(text::toNumber(projected), u"-#.0");
    row.epsGrowth = percentUnlessZero(eps);
    row.analystGrowth = percentUnlessZero(analyst);
    row.yield = percentUnlessZero(yield, text::sameWord(source, u"M") ? 100 : 1);
}

} // namespace library
