#include "library_window/StockList.h"

#include "controls/FixedColours.h"
#include "dialogs/Prompts.h"
#include "library_window/HoldingsList.h"
#include "text/ShownText.h"

#include <QCoreApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <utility>

const char *const kStockIdsMimeType = "application/x-merivane-stock-ids";

namespace {

const QVector<int> kWidths = {9, 25, 10, 9, 10, 7, 7, 8, 8, 8, 0, 0};
// About as many rows as the view's own measure of a column takes.
constexpr int kRowsMeasured = 1000;

// Which kind of value a column of either list holds, by its list.
StockList::Kind columnKind(const QTreeWidget *list, int column);

// The shown columns' texts, in column order; the hidden key columns mirror the dates.
constexpr QString library::StockRow::*kFields[] = {
    &library::StockRow::ticker,     &library::StockRow::name,       &library::StockRow::updateDate,
    &library::StockRow::price,      &library::StockRow::priceDate,  &library::StockRow::upDown,
    &library::StockRow::projReturn, &library::StockRow::epsGrowth,  &library::StockRow::analystGrowth,
    &library::StockRow::yield,      &library::StockRow::updateDate, &library::StockRow::priceDate};
static_assert(std::size(kFields) == StockList::ColumnCount);

QString cellText(const library::StockRow &row, int column)
{
    if (column == StockList::StudyDateKey || column == StockList::QuoteDateKey)
        return library::dateKey(row.*kFields[column]);
    return row.*kFields[column];
}

} // namespace

QColor tintColour(library::Tint tint)
{
    switch (tint) {
    case library::Tint::Black:
        return QColor(0, 0, 0);
    case library::Tint::Red:
        return QColor(0xFF, 0, 0);
    case library::Tint::Blue:
        return QColor(0, 0, 0xFF);
    case library::Tint::Green:
        return QColor(0, 0x99, 0);
    case library::Tint::Default:
        break;
    }
    return {};
}

namespace {

bool cellLess(StockList::Kind kind, const QString &a, const QString &b)
{
    switch (kind) {
    case StockList::Kind::Number:
        return library::numberLess(a, b);
    case StockList::Kind::Date:
        return library::dateLess(a, b);
    case StockList::Kind::Text:
        break;
    }
    // Letters of plain ASCII fold as the toolkit folds them; a text with any other character is
    // left to the toolkit whole, as some of those fold to ASCII letters.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) < 0;
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

template <class T>
int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

// Sorts `order` by keys made once for its rows: `makeKey` makes a row's, `compare` compares two
// (negative, zero or positive). Rows that compare equal keep the order they had.
template <class Key, class MakeKey, class Compare>
void sortByKeys(QVector<int> &order, MakeKey makeKey, Compare compare, bool ascending)
{
    struct Keyed {
        Key key;
        int place;
        int row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(order.size()));
    for (qsizetype place = 0; place < order.size(); ++place)
        keyed.push_back({makeKey(order[place]), int(place), order[place]});
    std::sort(keyed.begin(), keyed.end(), [&compare, ascending](const Keyed &a, const Keyed &b) {
        const int c = compare(a, b);
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        return a.place < b.place;
    });
    std::transform(keyed.begin(), keyed.end(), order.begin(), [](const Keyed &k) { return k.row; });
}

// Sorts the items (a row and its key as unsigned words, the most significant first) by key, items of equal keys in the
// order they had; `spare` is room for as many. Why it is fast: a least-significant-digit radix sort, one byte a pass
// over items that hold their keys, is a few sequential sweeps where a comparison sort of a large library makes hundreds
// of thousands of unpredictable comparisons; a byte every key shares (the tail of a short ticker, the high bytes of a
// year) costs no pass.
template <class Item>
void stableRadixSort(std::vector<Item> &items, std::vector<Item> &spare)
{
    const size_t n = items.size();
    if (n < 256) {
        std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.key < b.key; });
        return;
    }
    spare.resize(n);
    for (size_t word = std::tuple_size_v<decltype(Item::key)>; word-- > 0;) {
        std::array<std::array<quint32, 256>, 8> counts{};
        for (const Item &item : items)
            for (size_t byte = 0; byte < 8; ++byte)
                ++counts[byte][(item.key[word] >> (8 * byte)) & 0xFF];
        for (size_t byte = 0; byte < 8; ++byte) {
            auto &count = counts[byte];
            if (count[(items.front().key[word] >> (8 * byte)) & 0xFF] == n)
                continue;
            quint32 sum = 0;
            for (quint32 &c : count)
                sum += std::exchange(c, sum);
            for (const Item &item : items)
                spare[count[(item.key[word] >> (8 * byte)) & 0xFF]++] = item;
            items.swap(spare);
        }
    }
}

// Unsigned words in the order of the signed numbers and of the doubles they stand for.
quint64 orderedWord(qint64 value)
{
    return quint64(value) ^ (quint64(1) << 63);
}

quint64 orderedWord(double value)
{
    const quint64 bits = std::bit_cast<quint64>(value == 0 ? 0.0 : value); // -0 and 0 are equal
    return bits & (quint64(1) << 63) ? ~bits : bits | (quint64(1) << 63);
}

// The rows of `order` with the keys `keyOf` makes from `rows`, put in `items`, descending keys
// turned round so that an ascending sort gives their order. Why the rows are fetched ahead: a large
// library's rows fill megabytes, each key is a few bytes of its row, and waiting for each row from
// memory in turn was most of a fill's sort.
template <class Item, class KeyOf>
void makeItems(std::vector<Item> &items, const QVector<int> &order, KeyOf keyOf, bool ascending,
               const library::StockRow *rows)
{
    items.resize(size_t(order.size()));
    constexpr size_t kAhead = 8;
    for (size_t place = 0; place < items.size(); ++place) {
#if defined(__GNUC__)
        if (place + kAhead < items.size())
            __builtin_prefetch(rows + order[qsizetype(place + kAhead)]);
#endif
        Item &item = items[place];
        item.row = order[qsizetype(place)];
        item.whole = true;
        keyOf(item);
        if (!ascending)
            for (quint64 &word : item.key)
                word = ~word;
    }
}

} // namespace

// ---- The model

StockListModel::StockListModel(QObject *parent) : QAbstractTableModel(parent) {}

int StockListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int StockListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(StockList::ColumnCount);
}

QVariant StockListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text::shownInLine(cellText(shownRow(index.row()), column));
    case Qt::EditRole:
        return cellText(shownRow(index.row()), column);
    case Qt::CheckStateRole:
        if (column == StockList::Ticker)
            return int(m_ticked[size_t(m_shown[index.row()])] ? Qt::Checked : Qt::Unchecked);
        return {};
    case Qt::UserRole:
        if (column == StockList::Ticker)
            return shownRow(index.row()).id;
        return {};
    default:
        return {};
    }
}

bool StockListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != StockList::Ticker ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    m_ticked[size_t(m_shown[index.row()])] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit tickChanged();
    return true;
}

Qt::ItemFlags StockListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == StockList::Ticker)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant StockListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList headings = {QStringLiteral("Ticker"),
                                         QStringLiteral("Name"),
                                         QStringLiteral("MRV Date"),
                                         QStringLiteral("Price  "),
                                         QStringLiteral("Quote Date"),
                                         QStringLiteral("Up/Down"),
                                         QStringLiteral("Proj. Rtn"),
                                         QStringLiteral("MRV EPS % "),
                                         QStringLiteral("ACE  % "),
                                         QStringLiteral("Yield  "),
                                         QString(),
                                         QString()};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headings.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headings[section];
}

QStringList StockListModel::mimeTypes() const
{
    return {QLatin1String(kStockIdsMimeType)};
}

QMimeData *StockListModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList ids;
    QVector<int> rows;
    for (const QModelIndex &index : indexes) {
        if (!index.isValid() || rows.contains(index.row()))
            continue;
        rows.append(index.row());
        ids.append(QString::number(stockId(index.row())));
    }
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kStockIdsMimeType), ids.join(u'\n').toLatin1());
    return mime;
}

QVector<int> StockListModel::sorted(int column, Qt::SortOrder order, const QVector<int> &from) const
{
    QVector<int> out = from;
    sortRows(column, order, out);
    return out;
}

void StockListModel::sortRows(int column, Qt::SortOrder order, QVector<int> &out) const
{
    if (column < 0 || column >= StockList::ColumnCount)
        return;
    const bool ascending = order == Qt::AscendingOrder;
    const auto store = [&out](const auto &items) {
        std::transform(items.begin(), items.end(), out.begin(), [](const auto &item) { return item.row; });
    };
    switch (StockList::kindOf(column)) {
    case StockList::Kind::Number:
        makeItems(
            m_sortItems, out,
            [&](SortItem &item) {
                item.key[0] = orderedWord(library::numberSortKey(m_rows[item.row].*kFields[column]));
            },
            ascending, m_rows.constData());
        stableRadixSort(m_sortItems, m_sortSpare);
        store(m_sortItems);
        break;
    case StockList::Kind::Date: {
        makeItems(
            m_dateItems, out,
            [&](DateSortItem &item) {
                const std::array<qint64, 3> date = library::dateSortKey(m_rows[item.row].*kFields[column]);
                std::transform(date.begin(), date.end(), item.key.begin(), [](qint64 f) { return orderedWord(f); });
            },
            ascending, m_rows.constData());
        stableRadixSort(m_dateItems, m_dateSpare);
        store(m_dateItems);
        break;
    }
    case StockList::Kind::Text: {
        // The hidden key columns' texts are made here once; the others are the rows' own.
        QVector<QString> made;
        if (column == StockList::StudyDateKey || column == StockList::QuoteDateKey) {
            made.resize(m_rows.size());
            for (int row : out)
                made[row] = cellText(m_rows[row], column);
        }
        const auto text = [&](int row) -> const QString & {
            return made.isEmpty() ? m_rows[row].*kFields[column] : made[row];
        };
        const auto keyOf = [&](int row) {
            const library::StockRow &held = m_rows[row];
            return column == StockList::Ticker && held.tickerKey.made ? held.tickerKey
                                                                      : library::textSortKey(text(row));
        };
        const auto fullCompare = [&text](int a, int b) {
            const QString &x = text(a), &y = text(b);
            return cellLess(StockList::Kind::Text, x, y) ? -1 : cellLess(StockList::Kind::Text, y, x) ? 1 : 0;
        };
        // Most texts are plain ASCII and differ in their first letters: sorted on the packed keys
        // alone, and only rows whose packs are equal but not whole compared on their texts.
        bool plain = true;
        makeItems(
            m_sortItems, out,
            [&](SortItem &item) {
                if (!plain)
                    return; // sorted below on the texts
                const library::TextSortKey key = keyOf(item.row);
                plain = key.plain;
                item.key[0] = key.packed;
                item.whole = key.whole;
            },
            ascending, m_rows.constData());
        if (plain) {
            stableRadixSort(m_sortItems, m_sortSpare);
            for (auto first = m_sortItems.begin(); first != m_sortItems.end();) {
                auto end = first + 1;
                bool whole = first->whole;
                for (; end != m_sortItems.end() && end->key == first->key; ++end)
                    whole = whole && end->whole;
                if (!whole)
                    std::stable_sort(first, end, [&](const SortItem &a, const SortItem &b) {
                        const int c = fullCompare(a.row, b.row);
                        return ascending ? c < 0 : c > 0;
                    });
                first = end;
            }
            store(m_sortItems);
            break;
        }
        sortByKeys<library::TextSortKey>(
            out, keyOf,
            [&](const auto &a, const auto &b) {
                if (a.key.plain && b.key.plain && (a.key.packed != b.key.packed || (a.key.whole && b.key.whole)))
                    return threeWay(a.key.packed, b.key.packed);
                return fullCompare(a.row, b.row);
            },
            ascending);
        break;
    }
    }
}

void StockListModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    if (m_rows.isEmpty())
        return;
    m_spareOrder.resize(m_order.size());
    std::copy(m_order.cbegin(), m_order.cend(), m_spareOrder.begin());
    sortRows(column, order, m_spareOrder);
    reorder(m_spareOrder);
}

void StockListModel::reorder(QVector<int> &order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QVector<int> rowsBefore;
    rowsBefore.reserve(before.size());
    for (const QModelIndex &index : before)
        rowsBefore.append(m_shown.value(index.row(), -1));
    // Each row shown is marked first, then given its place in the new order.
    m_places.assign(size_t(m_rows.size()), -1);
    for (int row : std::as_const(m_shown))
        m_places[size_t(row)] = 0;
    m_order.swap(order);
    m_shown.clear();
    for (int row : std::as_const(m_order)) {
        if (m_places[size_t(row)] >= 0) {
            m_places[size_t(row)] = int(m_shown.size());
            m_shown.append(row);
        }
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = rowsBefore[i] < 0 ? -1 : m_places[size_t(rowsBefore[i])];
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void StockListModel::fill(const QVector<library::StockRow> &rows, const QString &search)
{
    beginResetModel();
    m_rows = rows;
    m_idsAscending.reset();
    m_ticked.assign(size_t(rows.size()), 0);
    m_searchTexts.clear();
    // The last order's room is reused: a large library's lists in fresh memory cost more than
    // their sort.
    m_order.resize(rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    sortRows(m_sortColumn, m_sortOrder, m_order);
    m_search = search;
    matching(library::RowSearch(search), m_order, m_shown);
    endResetModel();
}

void StockListModel::matching(const library::RowSearch &search, const QVector<int> &from, QVector<int> &into)
{
    if (search.matchesEveryRow()) {
        into.resize(from.size());
        std::copy(from.cbegin(), from.cend(), into.begin());
        return;
    }
    if (m_searchTexts.isEmpty()) {
        m_searchTexts.reserve(m_rows.size(), 24 * m_rows.size());
        for (const library::StockRow &row : std::as_const(m_rows))
            m_searchTexts.add(row.ticker, row.name);
    }
    m_searchTexts.matches(search, m_hit);
    into.clear();
    into.reserve(from.size());
    for (int row : from)
        if (m_hit[size_t(row)])
            into.append(row);
}

bool StockListModel::setSearch(const QString &search)
{
    // A longer text matches no row the shorter one missed.
    const bool narrower = !m_search.isEmpty() && search.startsWith(m_search);
    QVector<int> &rows = m_spareShown;
    matching(library::RowSearch(search), narrower ? m_shown : m_order, rows);
    m_search = search;
    // std::equal, not ==: Qt's compare hands memcmp a null pointer for an empty list.
    if (std::equal(rows.begin(), rows.end(), m_shown.begin(), m_shown.end())) {
        // Ticks dropped by the search are no tick the user changed.
        const bool anyTicked = std::find(m_ticked.begin(), m_ticked.end(), 1) != m_ticked.end();
        std::fill(m_ticked.begin(), m_ticked.end(), 0);
        if (anyTicked && !m_shown.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_shown.size()) - 1, 0), {Qt::CheckStateRole});
        return false;
    }
    beginResetModel();
    std::fill(m_ticked.begin(), m_ticked.end(), 0);
    m_shown.swap(rows);
    endResetModel();
    return true;
}

const QString &StockListModel::cell(int row, int column) const
{
    return shownRow(row).*kFields[column];
}

QString StockListModel::text(int row, int column) const
{
    return row >= 0 && row < m_shown.size() ? cellText(shownRow(row), column) : QString();
}

qint64 StockListModel::stockId(int row) const
{
    return row >= 0 && row < m_shown.size() ? shownRow(row).id : 0;
}

bool StockListModel::isTicked(int row) const
{
    return row >= 0 && row < m_shown.size() && m_ticked[size_t(m_shown[row])];
}

int StockListModel::rowOfStock(qint64 stockId) const
{
    for (int row = 0; row < m_shown.size(); ++row)
        if (shownRow(row).id == stockId)
            return row;
    return -1;
}

void StockListModel::tickAll(bool ticked)
{
    for (int row : std::as_const(m_shown))
        m_ticked[size_t(row)] = ticked;
    if (!m_shown.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_shown.size()) - 1, 0), {Qt::CheckStateRole});
}

bool StockListModel::held(qint64 stockId, qsizetype *at) const
{
    // The library's own list comes in ID order; a portfolio's may not.
    const auto byId = [](const library::StockRow &row, qint64 id) { return row.id < id; };
    if (!m_idsAscending)
        m_idsAscending =
            std::is_sorted(m_rows.begin(), m_rows.end(),
                           [](const library::StockRow &a, const library::StockRow &b) { return a.id < b.id; });
    if (*m_idsAscending) {
        const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), stockId, byId);
        if (found == m_rows.end() || found->id != stockId)
            return false;
        *at = found - m_rows.begin();
        return true;
    }
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].id == stockId) {
            *at = row;
            return true;
        }
    }
    return false;
}

template <class Change>
bool StockListModel::changeRow(qint64 stockId, Change change)
{
    qsizetype at = 0;
    if (!held(stockId, &at))
        return false;
    change(m_rows[at]);
    m_rows[at].tickerKey = library::textSortKey(m_rows[at].ticker);
    m_searchTexts.clear();
    const int shownAt = int(m_shown.indexOf(int(at)));
    if (shownAt >= 0)
        emit dataChanged(index(shownAt, 0), index(shownAt, StockList::ColumnCount - 1));
    // Moved only when it no longer stands in the sort's order, before the first row it now precedes.
    if (m_sortColumn < 0 || m_sortColumn >= StockList::ColumnCount)
        return true;
    const auto less = [this](int a, int b) {
        const QVector<int> pair = sorted(m_sortColumn, m_sortOrder, {b, a});
        return pair.front() == a;
    };
    const qsizetype place = m_order.indexOf(int(at));
    const bool inOrder = (place == 0 || !less(int(at), m_order[place - 1])) &&
                         (place + 1 == m_order.size() || !less(m_order[place + 1], int(at)));
    if (inOrder)
        return true;
    QVector<int> order = m_order;
    order.remove(place);
    const auto to = std::lower_bound(order.begin(), order.end(), int(at), less);
    order.insert(to, int(at));
    reorder(order);
    return true;
}

bool StockListModel::updateRow(const library::StockRow &row)
{
    // A save that changed nothing the list shows (only the notes, say) leaves the row, its place
    // and the view alone.
    qsizetype at = 0;
    bool heldBack = false;
    if (held(row.id, &at)) {
        heldBack = !m_shown.contains(int(at));
        const library::StockRow &now = m_rows[at];
        if (now.ticker == row.ticker && now.name == row.name && now.updateDate == row.updateDate &&
            now.price == row.price && now.priceDate == row.priceDate && now.upDown == row.upDown &&
            now.projReturn == row.projReturn && now.epsGrowth == row.epsGrowth &&
            now.analystGrowth == row.analystGrowth && now.yield == row.yield && !heldBack)
            return true;
    }
    if (!changeRow(row.id, [&row](library::StockRow &held) { held = row; }))
        return false;
    // A row the search held back that it matches now takes its place among those shown, which
    // stand in the sort's order.
    if (heldBack && library::RowSearch(m_search).matches(row.ticker, row.name)) {
        qsizetype place = 0;
        for (int r : std::as_const(m_order)) {
            if (r == int(at))
                break;
            if (place < m_shown.size() && m_shown[place] == r)
                ++place;
        }
        beginInsertRows({}, int(place), int(place));
        m_shown.insert(place, int(at));
        endInsertRows();
    }
    return true;
}

bool StockListModel::setStudyDate(qint64 stockId, const QString &date)
{
    return changeRow(stockId, [&date](library::StockRow &held) { held.updateDate = date; });
}

bool StockListModel::setQuote(qint64 stockId, const QString &price, const QString &date,
                              const library::StockRow &figures)
{
    return changeRow(stockId, [&](library::StockRow &held) {
        held.price = price;
        held.priceDate = date;
        held.upDown = figures.upDown;
        held.projReturn = figures.projReturn;
        held.yield = figures.yield;
    });
}

QVector<QStringList> StockListModel::figureColumns() const
{
    QVector<QStringList> columns(5);
    for (int row = 0; row < m_shown.size(); ++row)
        for (int i = 0; i < 5; ++i)
            columns[i].append(text(row, StockList::UpDown + i));
    return columns;
}

// ---- The view

bool ListItem::operator<(const QTreeWidgetItem &other) const
{
    const QTreeWidget *list = treeWidget();
    const int column = list ? list->sortColumn() : 0;
    return cellLess(columnKind(list, column), text(column), other.text(column));
}

StockList::Kind StockList::kindOf(int column)
{
    switch (column) {
    case Price:
    case UpDown:
    case ProjReturn:
    case EpsGrowth:
    case AnalystGrowth:
    case Yield:
        return Kind::Number;
    case StudyDate:
    case QuoteDate:
        return Kind::Date;
    case StudyDateKey:
    case QuoteDateKey:
        return Kind::Text; // keys only mirror the dates
    default:
        return Kind::Text;
    }
}

// Colours and number alignment are decided as each cell is painted, as the lists' own painting
// hooks would, so a fill sets nothing but the texts.
class ListCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A colour changes no size, and measuring the columns at a fill asks for thousands of cells.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (m_recordedRows) {
            m_recordedRows->push_back(index.row());
            return {};
        }
        const QScopedValueRollback measuring(m_measuring, true);
        if (!m_columnSizes || index.column() != m_measuredColumn)
            return QStyledItemDelegate::sizeHint(option, index);
        const QString text = index.data().toString();
        const auto known = m_columnSizes->constFind(text);
        if (known != m_columnSizes->cend())
            return *known;
        return *m_columnSizes->insert(text, QStyledItemDelegate::sizeHint(option, index));
    }

    // While given, a cell of the column is measured once for each text: its size hangs only on that.
    void measureEachTextOnce(int column, QHash<QString, QSize> *sizes)
    {
        m_measuredColumn = column;
        m_columnSizes = sizes;
    }

    // While given, a size asked for only notes the cell's row and measures nothing.
    void recordRows(std::vector<int> *rows) { m_recordedRows = rows; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (StockList::kindOf(index.column()) == StockList::Kind::Number)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        if (m_measuring)
            return;
        // Only the study date's colour depends on the day, and asking the clock reads the time zone.
        const int column = index.column();
        const QDate today = column == StockList::StudyDate ? QDate::currentDate() : QDate();
        const QColor colour = StockList::textColour(option->text, column, today);
        if (colour.isValid())
            option->palette.setColor(QPalette::Text, colour);
    }

private:
    mutable bool m_measuring = false;
    int m_measuredColumn = -1;
    QHash<QString, QSize> *m_columnSizes = nullptr;
    std::vector<int> *m_recordedRows = nullptr;
};

StockList::StockList(QWidget *parent) : QTreeView(parent), m_rows(new StockListModel(this))
{
    setModel(m_rows);
    setItemDelegate(new ListCellDelegate(this));
    // The rows are banded in fixed light colours (paintRowBand).
    fixColours(this);
    setObjectName(QStringLiteral("StockLibrary"));
    setToolTip(QStringLiteral("ACE = Analyst's Consensus Estimates"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    for (int column : {StudyDateKey, QuoteDateKey})
        setColumnHidden(column, true);
    setSortingEnabled(true);
    sortByColumn(Ticker, Qt::AscendingOrder);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, [this] { m_rowWidths.clear(); });
}

void StockList::fill(const QVector<library::StockRow> &rows, const QString &search)
{
    setUpdatesEnabled(false);
    // A refill mostly shows the texts measured before; only a font or style change alters a
    // text's size, so the measures are kept, within a bound.
    for (auto sizes = m_textSizes.begin(); sizes != m_textSizes.end(); ++sizes)
        if (sizes->size() > 4 * kRowsMeasured)
            sizes->clear();
    m_rows->fill(rows, search);
    layOutNow();
    setUpdatesEnabled(true);
}

void StockList::setSearch(const QString &search)
{
    if (!m_rows->setSearch(search)) {
        // The same rows: only the ticks and the selection go, and nothing is laid out again.
        selectionModel()->clear();
        return;
    }
    setUpdatesEnabled(false);
    layOutNow();
    setUpdatesEnabled(true);
}

void StockList::layOutNow()
{
    executeDelayedItemsLayout();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    setColumnPercentages(this, kWidths);
}

bool StockList::isRowSelected(int row) const
{
    return selectionModel()->isSelected(m_rows->index(row, Ticker));
}

QVector<int> StockList::selectedRows() const
{
    QVector<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        if (index.column() == Ticker)
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int StockList::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void StockList::setCurrentRow(int row)
{
    selectionModel()->setCurrentIndex(m_rows->index(row, Ticker), QItemSelectionModel::NoUpdate);
}

QColor StockList::textColour(const QString &text, int column, const QDate &today)
{
    switch (column) {
    case StudyDate:
        return tintColour(library::studyDateTint(text, today));
    case UpDown:
        return tintColour(library::upDownTint(text));
    case ProjReturn:
    case EpsGrowth:
    case AnalystGrowth:
        return tintColour(library::growthTint(text));
    default:
        return {};
    }
}

void StockList::startDrag(Qt::DropActions supportedActions)
{
    const QVector<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // The picture names the stock: "ABC - Abc Corp" in white on blue.
    const QString label =
        m_rows->text(rows.constFirst(), Ticker) + QStringLiteral(" - ") + m_rows->text(rows.constFirst(), Name);
    const QFontMetrics metrics(font());
    QPixmap picture(qMax(1, metrics.horizontalAdvance(label)), metrics.height());
    picture.fill(QColor(0x56, 0x8A, 0xDD));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(0, metrics.ascent(), label);
    painter.end();
    QModelIndexList indexes;
    for (int row : rows)
        indexes.append(m_rows->index(row, Ticker));
    auto *drag = new QDrag(this);
    drag->setMimeData(m_rows->mimeData(indexes));
    drag->setPixmap(picture);
    drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions, Qt::CopyAction);
}

void StockList::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    setColumnPercentages(this, kWidths);
}

void StockList::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
        return QTreeView::dataChanged(topLeft, bottomRight, roles);
    m_rowWidths.clear();
    QTreeView::dataChanged(topLeft, bottomRight, roles);
}

void StockList::rowsInserted(const QModelIndex &parent, int start, int end)
{
    m_rowWidths.clear();
    QTreeView::rowsInserted(parent, start, end);
}

void StockList::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    m_rowWidths.clear();
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void StockList::reset()
{
    m_rowWidths.clear();
    QTreeView::reset();
}

int StockList::sizeHintForColumn(int column) const
{
    // The view's own measure takes the rows shown and as many around them as its precision asks:
    // what it gave holds while the same rows are shown.
    const auto rowAt = [this](int y) { return indexAt(QPoint(0, y)).row(); };
    const std::pair shown(rowAt(0), rowAt(viewport()->height()));
    if (shown != m_measuredRows) {
        m_rowWidths.clear();
        m_measuredRows = shown;
    }
    const auto known = m_rowWidths.constFind(column);
    if (known != m_rowWidths.cend())
        return *known;
    auto *delegate = dynamic_cast<ListCellDelegate *>(itemDelegate());
    if (!delegate || column < 0 || column >= StudyDateKey)
        return m_rowWidths[column] = QTreeView::sizeHintForColumn(column);
    // Why it is fast: the view picks the rows it would measure, the same for every column, and
    // they are measured here a row at a time for every column the widths ask for, each text
    // looked up among those measured before: a large library's rows lie all over memory, and the
    // view's own way reaches each row again for each column, through a variant and a copy of
    // its text. A large library repeats its dates and figures, so each text is measured once,
    // and a search shows texts measured already.
    std::vector<int> rows;
    delegate->recordRows(&rows);
    const int noRows = QTreeView::sizeHintForColumn(column);
    delegate->recordRows(nullptr);
    if (noRows < 0)
        return m_rowWidths[column] = noRows;
    // The widths ask for every figure and date column together, and for the name on its own.
    std::vector<int> columns;
    for (int c = Ticker; c < StudyDateKey; ++c)
        if (c == column || (column != Name && c != Name && !isColumnHidden(c)))
            columns.push_back(c);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Each column's measures are found once, not at every cell; all are made before any is held,
    // as making one may move the others.
    for (int c : columns)
        if (!m_textSizes.contains(c))
            m_textSizes.insert(c, {});
    std::array<QHash<QString, QSize> *, ColumnCount> measured{};
    for (int c : columns)
        measured[size_t(c)] = &m_textSizes[c];
    std::array<int, ColumnCount> widths{};
    for (int row : rows) {
        for (int c : columns) {
            QHash<QString, QSize> &sizes = *measured[size_t(c)];
            const auto size = sizes.constFind(text::shownInLine(m_rows->cell(row, c)));
            int width = 0;
            if (size != sizes.cend()) {
                width = size->width();
            } else {
                delegate->measureEachTextOnce(c, &sizes);
                width = delegate->sizeHint(option, m_rows->index(row, c)).width();
                delegate->measureEachTextOnce(-1, nullptr);
            }
            widths[size_t(c)] = std::max(widths[size_t(c)], width);
        }
    }
    for (int c : columns)
        m_rowWidths[c] = widths[size_t(c)];
    return widths[size_t(column)];
}

void StockList::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_rowWidths.clear();
        m_textSizes.clear();
    }
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeadingFont(this);
}

void fitHeadingFont(QTreeView *list)
{
    QFont font = list->font();
    font.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.8));
    list->header()->setFont(font);
}

void setColumnPercentages(QTreeView *list, const QVector<int> &percentages)
{
    const int width = list->viewport()->width();
    const int whole = std::max(100, int(std::accumulate(percentages.begin(), percentages.end(), 0)));
    QVector<int> widths(percentages.size());
    for (int column = 0; column < percentages.size(); ++column)
        widths[column] = width * percentages[column] / whole;
    constexpr int kName = 1;
    int spare = widths[kName] / 2;
    for (int column = 0; column < widths.size() && spare > 0; ++column) {
        if (column == kName || widths[column] == 0)
            continue;
        const int wider =
            std::min(spare, static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(column) - widths[column]);
        if (wider > 0) {
            widths[column] += wider;
            widths[kName] -= wider;
            spare -= wider;
        }
    }
    for (int column = 0; column < widths.size(); ++column)
        if (percentages[column] > 0)
            list->setColumnWidth(column, widths[column]);
}

void paintRowBand(QPainter *painter, const QRect &rowRect, int row)
{
    painter->fillRect(rowRect, row % 2 == 0 ? QColor(0xED, 0xF3, 0xFE) : QColor(Qt::white));
}

void StockList::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintRowBand(painter, option.rect, index.row());
    QTreeView::drawRow(painter, option, index);
}

namespace {

StockList::Kind columnKind(const QTreeWidget *list, int column)
{
    if (qobject_cast<const HoldingsList *>(list))
        return HoldingsList::kindOf(column);
    return StockList::kindOf(column);
}

} // namespace

void StockList::DoDate(const library::DateSpan &span)
{
    QElapsedTimer timer;
    timer.start();
    const library::DateCount count = library::dateCount(span, QTime::currentTime());
    prompts().message(this, library::dateCountText(count, double(timer.elapsed()) / 1000.0));
}
