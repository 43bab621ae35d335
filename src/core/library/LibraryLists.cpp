#include "library/LibraryLists.h"

#include "study/StudyLines.h"
#include "text/LineScan.h"
#include "text/NumberText.h"
#include "worksheet/Section4.h"
#include "worksheet/WorksheetBasics.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <system_error>
#include <utility>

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
const QString kMembers = QStringLiteral("ID IN (SELECT value FROM json_each(?)) AND ");

// The columns come as their stored UTF-8 bytes: the list wants a few short lines of each study, and
// turning every whole study into UTF-16 would cost more than all the rest; the short texts too,
// since the database's conversion of each is an allocation under its one lock. A library stored in
// UTF-16 gives its texts, which the reading turns into UTF-8.
QString stockColumns(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    const bool utf8 =
        query.exec(QStringLiteral("PRAGMA encoding")) && query.next() && query.value(0).toString() == u"UTF-8";
    QStringList columns;
    for (const char *column : {"StockTicker", "Name", "UpdateDate", "Price", "PriceDate", "SSG"})
        columns.append(utf8 ? QStringLiteral("CAST(%1 AS BLOB)").arg(QLatin1String(column)) : QLatin1String(column));
    return QStringLiteral("SELECT ID, %1 FROM Stocks WHERE ").arg(columns.join(u", "));
}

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

// A search reads every row of the table once, and with a study in each row that is most of the
// file: pages kept in the connection's cache meanwhile would only be memory for the start-up to
// make, so the cache stays small until the search ends.
class ScanPageCache {
public:
    explicit ScanPageCache(const QSqlDatabase &db) : m_db(db)
    {
        QSqlQuery query(m_db);
        if (query.exec(QStringLiteral("PRAGMA cache_size")) && query.next()) {
            m_size = query.value(0).toLongLong();
            query.exec(QStringLiteral("PRAGMA cache_size = 16"));
        }
    }
    ~ScanPageCache()
    {
        if (m_size)
            QSqlQuery(m_db).exec(QStringLiteral("PRAGMA cache_size = %1").arg(*m_size));
    }
    ScanPageCache(const ScanPageCache &) = delete;
    ScanPageCache &operator=(const ScanPageCache &) = delete;

private:
    QSqlDatabase m_db;
    std::optional<qint64> m_size;
};

bool readStocks(QSqlQuery &query, QVector<StockRow> &rows)
{
    if (!query.exec())
        return false;
    // A large library repeats its dates and figures in many rows: they share one string each, so a
    // list of thousands of studies takes a fraction of the memory.
    QSet<QString> texts;
    const auto shared = [&texts](QString &text) { text = *texts.insert(text); };
    while (query.next()) {
        StockRow row;
        row.id = query.value(0).toLongLong();
        row.ticker = listedText(query.value(1));
        row.tickerKey = textSortKey(row.ticker);
        row.name = listedText(query.value(2));
        row.updateDate = listedText(query.value(3));
        row.price = listedText(query.value(4));
        row.priceDate = listedText(query.value(5));
        fillStudyFigures(row, query.value(6).toByteArray());
        for (QString *text : {&row.updateDate, &row.priceDate, &row.upDown, &row.projReturn, &row.epsGrowth,
                              &row.analystGrowth, &row.yield})
            shared(*text);
        rows.append(std::move(row));
    }
    return true;
}

QVector<StockRow> readStocks(QSqlQuery &query)
{
    QVector<StockRow> rows;
    readStocks(query, rows);
    return rows;
}

// The library's rows matching a search, with IDs from `low` to `high` when given.
bool readLibraryStocks(const QSqlDatabase &db, const QString &search, QVector<StockRow> &rows,
                       std::optional<std::pair<qint64, qint64>> ids = std::nullopt)
{
    const ScanPageCache cache(db);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(stockColumns(db) + (ids ? QStringLiteral("ID BETWEEN ? AND ? AND ") : QString()) + kSearch);
    if (ids) {
        query.addBindValue(ids->first);
        query.addBindValue(ids->second);
    }
    query.addBindValue(tickerPattern(search));
    query.addBindValue(namePattern(search));
    if (ids)
        rows.reserve(qsizetype(std::min<quint64>(quint64(ids->second) - quint64(ids->first), 1 << 16) + 1));
    return readStocks(query, rows);
}

// Where the line from `start` ends: at its CR+LF, else at `end`.
const char *lineEnd(const char *start, const char *end)
{
    const char *next = text::skipCrLfLines(start, end, 1);
    return next == end && (next - start < 2 || next[-2] != '\r' || next[-1] != '\n') ? end : next - 2;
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

namespace {

char16_t foldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Whether `text` holds `part` (its ASCII letters in lower case) at `at`, as LIKE compares
// characters: letters regardless of case for ASCII only, and never half of a surrogate pair, so
// the match must begin and end between characters.
bool holdsAt(QStringView text, QStringView part, qsizetype at)
{
    if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
        return false;
    for (qsizetype i = 0; i < part.size(); ++i)
        if (foldAscii(text[at + i].unicode()) != part[i].unicode())
            return false;
    const qsizetype end = at + part.size();
    return end == text.size() || !text[end].isLowSurrogate() || !text[end - 1].isHighSurrogate();
}

} // namespace

RowSearch::RowSearch(const QString &search) : m_text(search.toUpper())
{
    for (QChar &c : m_text)
        c = foldAscii(c.unicode());
}

bool RowSearch::matches(QStringView ticker, QStringView name) const
{
    if (m_text.isEmpty())
        return true;
    if (ticker.size() >= m_text.size() && holdsAt(ticker, m_text, 0))
        return true;
    const char16_t first = m_text.front().unicode();
    for (qsizetype at = 0; at + m_text.size() <= name.size(); ++at)
        if (foldAscii(name[at].unicode()) == first && holdsAt(name, m_text, at))
            return true;
    return false;
}

void RowSearchTexts::reserve(qsizetype rows, qsizetype characters)
{
    m_tickerEnds.reserve(rows);
    m_nameEnds.reserve(rows);
    m_names.reserve(characters);
}

void RowSearchTexts::clear()
{
    *this = RowSearchTexts();
}

void RowSearchTexts::add(QStringView ticker, QStringView name)
{
    for (QChar c : ticker)
        m_tickers += QChar(foldAscii(c.unicode()));
    m_tickerEnds.append(m_tickers.size());
    for (QChar c : name)
        m_names += QChar(foldAscii(c.unicode()));
    m_nameEnds.append(m_names.size());
}

std::vector<char> RowSearchTexts::matches(const RowSearch &search) const
{
    std::vector<char> hit;
    matches(search, hit);
    return hit;
}

void RowSearchTexts::matches(const RowSearch &search, std::vector<char> &hit) const
{
    const QStringView part(search.m_text);
    hit.assign(size_t(m_nameEnds.size()), part.isEmpty() ? 1 : 0);
    if (part.isEmpty())
        return;
    // Where the part stands whole in the text, as holdsAt asks, the text already folded.
    const auto whole = [&part](QStringView text, qsizetype at) {
        if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
            return false;
        const qsizetype end = at + part.size();
        return end == text.size() || !text[end].isLowSurrogate() || !text[end - 1].isHighSurrogate();
    };
    // Compared here, not by a call to Qt for each of a large library's texts.
    const auto startsWithPart = [&part](QStringView text) {
        return text.size() >= part.size() && std::equal(part.begin(), part.end(), text.begin());
    };
    qsizetype start = 0;
    for (qsizetype row = 0; row < m_tickerEnds.size(); ++row) {
        const QStringView ticker = QStringView(m_tickers).sliced(start, m_tickerEnds[row] - start);
        start = m_tickerEnds[row];
        if (startsWithPart(ticker) && whole(ticker, 0))
            hit[size_t(row)] = 1;
    }
    // One sweep of every name: each place the part stands is the row's whose name holds it whole.
    const QStringView names(m_names);
    // Where the part next stands from `from`: its first character found by Qt's vectorised search,
    // the rest compared there. Qt's search for a short text rolls a hash over every character,
    // several times the cost over a large library's names.
    const auto next = [&names, &part, &startsWithPart](qsizetype from) {
        for (qsizetype at = names.indexOf(part.front(), from); at >= 0; at = names.indexOf(part.front(), at + 1))
            if (startsWithPart(names.sliced(at)))
                return at;
        return qsizetype(-1);
    };
    qsizetype row = 0;
    for (qsizetype at = next(0); at >= 0; at = next(at + 1)) {
        while (m_nameEnds[row] <= at)
            ++row;
        const qsizetype nameStart = row == 0 ? 0 : m_nameEnds[row - 1], nameEnd = m_nameEnds[row];
        if (at + part.size() > nameEnd)
            continue; // runs on into the next name
        if (!hit[size_t(row)] && !whole(names.sliced(nameStart, nameEnd - nameStart), at - nameStart))
            continue;
        hit[size_t(row)] = 1;
        at = nameEnd - 1; // the rest of this name decides nothing
    }
}

QVector<StockRow> stockRows(const QSqlDatabase &db, const QString &search)
{
    QVector<StockRow> rows;
    readLibraryStocks(db, search, rows);
    return rows;
}

namespace {

// The parts read, in order, as one list; nothing when one could not be read (or `failed` already).
// Rows moved into memory the process has never written cost far more than the move itself: each
// fresh page is a fault, on some machines tens of microseconds. So while the parts are still
// reading, the list that joins them writes its `room` ahead, a little at a time, and each part is
// then moved into written memory. The writing ahead stops once every part is read, so a library of
// a few widely spread IDs never writes room it leaves unused.
std::optional<QVector<StockRow>> joined(std::vector<std::future<std::optional<QVector<StockRow>>>> &partsRead,
                                        bool failed, qsizetype room)
{
    QVector<StockRow> rows;
    rows.reserve(room);
    const auto allRead = [&partsRead] {
        return std::all_of(partsRead.begin(), partsRead.end(), [](const auto &part) {
            return part.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    };
    constexpr qsizetype kRowsAhead = 512;
    while (!failed && rows.size() < rows.capacity() && !allRead())
        rows.resize(std::min(rows.size() + kRowsAhead, rows.capacity()));
    qsizetype filled = 0;
    for (auto &part : partsRead) {
        std::optional<QVector<StockRow>> read = part.get();
        if (!read)
            failed = true;
        if (failed)
            continue;
        for (StockRow &row : *read) {
            if (filled < rows.size())
                rows[filled] = std::move(row);
            else
                rows.append(std::move(row));
            ++filled;
        }
    }
    partsRead.clear();
    if (failed)
        return std::nullopt;
    rows.resize(filled);
    // Room was reserved for every ID; widely spread IDs leave most of it unused.
    if (rows.capacity() > 2 * rows.size())
        rows.squeeze();
    return rows;
}

} // namespace

StockRowsReading::StockRowsReading(const QSqlDatabase &db, int parts)
{
    // Spans of IDs hold every row, in the order of one pass, only where the ID is the table's row
    // number: a whole number, distinct in every row. Any other ID (another program's table) may
    // repeat, be missing or be text, and its library is read in one pass.
    QSqlQuery rowNumber(db);
    if (!rowNumber.exec(QStringLiteral(
            "SELECT (SELECT count(*) FROM pragma_table_info('Stocks') WHERE pk > 0) = 1 "
            "AND EXISTS (SELECT 1 FROM pragma_table_info('Stocks') WHERE pk = 1 AND name = 'ID' COLLATE NOCASE) "
            "AND NOT EXISTS (SELECT 1 FROM pragma_index_list('Stocks') WHERE origin = 'pk')")) ||
        !rowNumber.next() || !rowNumber.value(0).toBool()) {
        m_failed = true;
        return;
    }
    // Apart, each is a step down the table's tree; together they would read every row.
    QSqlQuery lowest(db), highest(db);
    if (!lowest.exec(QStringLiteral("SELECT min(ID) FROM Stocks")) || !lowest.next() ||
        !highest.exec(QStringLiteral("SELECT max(ID) FROM Stocks")) || !highest.next()) {
        m_failed = true;
        return;
    }
    if (lowest.value(0).isNull())
        return; // no studies
    const qint64 first = lowest.value(0).toLongLong(), last = highest.value(0).toLongLong();
    // Equal spans of IDs, in ID order, so the parts joined are the rows of one pass; counted
    // unsigned, since IDs may take the whole 64-bit range.
    const quint64 width = quint64(last) - quint64(first);
    parts = std::max(parts, 1);
    if (width / quint64(parts) == 0)
        parts = 1;
    const quint64 step = width / quint64(parts);
    const QString path = db.databaseName();
    // As the library is opened: a "file:" URI of a library read as unchanging stays one.
    QString options = db.connectOptions();
    if (!options.contains(QStringLiteral("QSQLITE_OPEN_READONLY")))
        options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("QSQLITE_OPEN_READONLY");
    static std::atomic_int readers = 0;
    // Room for every ID, within bounds: a larger library grows its list as the later spans come.
    const qsizetype room = qsizetype(std::min<quint64>(width, 1 << 17) + 1);
    for (int part = 0; part < parts; ++part) {
        const qint64 low = qint64(quint64(first) + step * quint64(part));
        const qint64 high = part + 1 == parts ? last : qint64(quint64(first) + step * quint64(part + 1) - 1);
        const QString name = QStringLiteral("StockRowsReader%1").arg(++readers);
        // A process at its limit of threads or memory has no thread to give: the caller reads the
        // library itself, as when a part fails.
        try {
            m_parts.push_back(
                std::async(std::launch::async, [path, options, name, low, high]() -> std::optional<QVector<StockRow>> {
                    std::optional<QVector<StockRow>> rows;
                    {
                        // A connection is used only by the thread that opened it.
                        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                        reader.setDatabaseName(path);
                        reader.setConnectOptions(options);
                        QVector<StockRow> read;
                        if (reader.open() && readLibraryStocks(reader, QString(), read, std::pair(low, high)))
                            rows = std::move(read);
                        reader.close();
                    }
                    QSqlDatabase::removeDatabase(name);
                    return rows;
                }));
        } catch (const std::system_error &) {
            m_failed = true;
            return;
        }
    }
    // The list joining the parts is made on a thread of its own while they read, so it is ready by
    // the time the caller, making its window meanwhile, wants the rows.
    try {
        m_joined = std::async(std::launch::async,
                              [parts = std::move(m_parts), room]() mutable { return joined(parts, false, room); });
    } catch (const std::system_error &) {
        // The parts went with the task that could not start: the caller reads the library itself.
        m_failed = true;
    }
}

StockRowsReading::~StockRowsReading() = default;

std::optional<QVector<StockRow>> StockRowsReading::take()
{
    if (m_joined.valid())
        return m_joined.get();
    return joined(m_parts, m_failed, 0);
}

std::optional<StockRow> stockRow(const QSqlDatabase &db, qint64 id, const QString &search)
{
    return StockRowReader().read(db, id, search);
}

std::optional<StockRow> StockRowReader::read(const QSqlDatabase &db, qint64 id, const QString &search)
{
    QVector<StockRow> rows;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0 || !m_query || m_query->driver() != db.driver()) {
            m_query.emplace(db);
            m_query->setForwardOnly(true);
            m_query->prepare(stockColumns(db) + QStringLiteral("ID = ? AND ") + kSearch);
        }
        m_query->bindValue(0, id);
        m_query->bindValue(1, tickerPattern(search));
        m_query->bindValue(2, namePattern(search));
        const bool read = readStocks(*m_query, rows);
        // A statement left stepping keeps its read lock, which would hold off every writer.
        m_query->finish();
        if (read)
            break;
    }
    return rows.size() == 1 ? std::optional(std::move(rows.front())) : std::nullopt;
}

QVector<StockRow> portfolioStockRows(const QSqlDatabase &db, qint64 portfolioId, const QString &search)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(stockColumns(db) + kMembers + kSearch);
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
    query.prepare(
        QStringLiteral("SELECT ID, SSGid, StockTicker, Name, Shares, Cost, Price, PriceDate FROM Investments WHERE ") +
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
        row.value = marketValue({row.shares, {}, {}, row.price});
        rows.append(row);
    }
    return rows;
}

// UTF-8 bytes turned straight into text: the variant's own conversion costs a third more, at five
// texts a row.
QString listedText(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

void fillStudyFigures(StockRow &row, QByteArrayView studyText)
{
    namespace line = study::line;
    // Lines are cut at CR+LF only; the walk stops at the last line wanted.
    constexpr std::array wanted = {line::SelectedLowPrice,   line::EstimatedEPSGrowth,    line::UpDownRatio,
                                   line::ProjectedHighPrice, line::ProjectedAnnualReturn, line::AnalystEPSGrowth,
                                   line::DataSourceCode,     line::CurrentYield};
    std::array<QString, wanted.size()> found;
    const char *const end = studyText.data() + studyText.size();
    const char *start = studyText.data();
    // A byte-order mark starting a line stays, as decoding the whole text keeps it.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    int number = 1;
    for (size_t next = 0; next < wanted.size() && start != end; ++next) {
        start = text::skipCrLfLines(start, end, wanted[next] - number);
        number = wanted[next];
        found[next] = utf8.decode(QByteArrayView(start, lineEnd(start, end) - start));
    }
    const QString &low = found[0], &eps = found[1], &upDown = found[2], &high = found[3], &projected = found[4],
                  &analyst = found[5], &source = found[6], &yield = found[7];
    // Neither the ratio nor the return of a high or low price at or below 0; a return without
    // meaning is shown as such.
    const worksheet::StoredZoning zoning = worksheet::storedZoning(high, low, upDown, projected);
    row.upDown = zoning.upDown.toString();
    if (text::sameWord(zoning.annualReturn.trimmed(), worksheet::kNmf))
        row.projReturn = worksheet::kNmf;
    else if (!zoning.annualReturn.isEmpty())
        row.projReturn = text::format(text::toNumber(zoning.annualReturn), u"-#.0");
    row.epsGrowth = percentUnlessZero(eps);
    row.analystGrowth = percentUnlessZero(analyst);
    row.yield = percentUnlessZero(yield, text::sameWord(source, u"M") ? 100 : 1);
}

} // namespace library
