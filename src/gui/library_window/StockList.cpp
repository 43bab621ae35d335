#include "library_window/StockList.h"

#include "controls/FixedColours.h"
#include "dialogs/Prompts.h"
#include "library_window/HoldingsList.h"

#include <QCoreApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

const char *const kStockIdsMimeType = "application/x-merivane-stock-ids";

namespace {

const QVector<int> kWidths = {9, 25, 10, 9, 10, 7, 7, 8, 8, 8, 0, 0};

// Which kind of value a column of either list holds, by its list.
StockList::Kind columnKind(const QTreeWidget *list, int column);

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

// A text's first eight characters folded as cellLess folds them, packed so that two packs that
// differ order their texts as cellLess does; `plain` is false when one of them is outside ASCII.
struct TextKey {
    quint64 packed = 0;
    bool plain = true;
    qsizetype row = 0;
};

TextKey textKey(const QString &text, qsizetype row)
{
    TextKey key;
    key.row = row;
    for (qsizetype i = 0; i < 8; ++i) {
        char16_t c = i < text.size() ? text[i].unicode() : 0;
        if (c >= 0x80)
            key.plain = false;
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        key.packed = key.packed << 8 | (c & 0xFF);
    }
    return key;
}

} // namespace

// A stock list row answers its texts, its Stocks ID and its unticked box from the rows it was made
// from, shared by every row of one fill: ten thousand items each holding twelve texts of their own
// cost a large library's start-up most of its time. What is set on an item later is kept by the
// item and wins. The hidden key columns mirror the dates, so they are worked out when asked.
class StockItem : public ListItem {
public:
    static constexpr int Type = QTreeWidgetItem::UserType;
    StockItem(const QVector<library::StockRow> &rows, qsizetype index) : ListItem(Type), m_rows(rows), m_index(index) {}

    qint64 id() const { return row().id; }

    // The row as stored now, kept by this item alone; texts set on it earlier give way.
    void replace(const library::StockRow &stored)
    {
        for (int column = 0; column < StockList::ColumnCount; ++column) {
            if (ListItem::data(column, Qt::DisplayRole).isValid())
                ListItem::setData(column, Qt::DisplayRole, QVariant());
        }
        m_own = std::make_unique<library::StockRow>(stored);
    }

    QVariant data(int column, int role) const override
    {
        QVariant set = ListItem::data(column, role);
        if (set.isValid() || column < 0 || column >= StockList::ColumnCount)
            return set;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell(column);
        case Qt::CheckStateRole:
            return column == StockList::Ticker ? QVariant(int(Qt::Unchecked)) : set;
        case Qt::UserRole:
            return column == StockList::Ticker ? QVariant(row().id) : set;
        default:
            return set;
        }
    }

    void setData(int column, int role, const QVariant &value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            m_textSet = true;
            if (auto *list = static_cast<StockList *>(treeWidget()))
                list->dropSearchTexts();
        }
        if (role == Qt::CheckStateRole)
            m_ticked = true;
        ListItem::setData(column, role, value);
    }

    // Unticked, as a new row is.
    void untick()
    {
        if (m_ticked)
            ListItem::setData(StockList::Ticker, Qt::CheckStateRole, QVariant());
        m_ticked = false;
    }

    // The texts a search compares.
    QString searchTicker() const { return m_textSet ? text(StockList::Ticker) : row().ticker; }
    QString searchName() const { return m_textSet ? text(StockList::Name) : row().name; }

    // Whether row `a` comes before row `b` in the column's ascending order, as two items holding
    // nothing of their own compare.
    static bool rowLess(int column, const library::StockRow &a, const library::StockRow &b)
    {
        return cellLess(StockList::kindOf(column), a.*kFields[column], b.*kFields[column]);
    }
    static const QString &rowText(int column, const library::StockRow &row) { return row.*kFields[column]; }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const auto *list = static_cast<const StockList *>(treeWidget());
        if (list && list->m_keepingOrder)
            return false;
        const int column = list ? list->sortColumn() : -1;
        if (column < 0 || column >= StockList::StudyDateKey || other.type() != Type)
            return ListItem::operator<(other);
        const auto &that = static_cast<const StockItem &>(other);
        if (m_textSet || that.m_textSet)
            return ListItem::operator<(other);
        return cellLess(StockList::kindOf(column), row().*kFields[column], that.row().*kFields[column]);
    }

private:
    const library::StockRow &row() const { return m_own ? *m_own : m_rows.at(m_index); }

    QString cell(int column) const
    {
        if (column == StockList::StudyDateKey)
            return library::dateKey(text(StockList::StudyDate));
        if (column == StockList::QuoteDateKey)
            return library::dateKey(text(StockList::QuoteDate));
        return row().*kFields[column];
    }

    // The shown columns' texts, in column order.
    static constexpr QString library::StockRow::*kFields[] = {
        &library::StockRow::ticker,     &library::StockRow::name,      &library::StockRow::updateDate,
        &library::StockRow::price,      &library::StockRow::priceDate, &library::StockRow::upDown,
        &library::StockRow::projReturn, &library::StockRow::epsGrowth, &library::StockRow::analystGrowth,
        &library::StockRow::yield};
    static_assert(std::size(kFields) == StockList::StudyDateKey);

    QVector<library::StockRow> m_rows; // shared, never changed
    qsizetype m_index;
    std::unique_ptr<library::StockRow> m_own;
    bool m_textSet = false;
    bool m_ticked = false;
};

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

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        auto *list = qobject_cast<const StockList *>(parent());
        if (!list)
            return;
        if (StockList::kindOf(index.column()) == StockList::Kind::Number)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        if (m_measuring)
            return;
        // Only the study date's colour depends on the day, and asking the clock reads the time zone.
        const int column = index.column();
        const QDate today = column == StockList::StudyDate ? QDate::currentDate() : QDate();
        const QColor colour = StockList::textColour(list->itemFromIndex(index), column, today);
        if (colour.isValid())
            option->palette.setColor(QPalette::Text, colour);
    }

private:
    mutable bool m_measuring = false;
    int m_measuredColumn = -1;
    QHash<QString, QSize> *m_columnSizes = nullptr;
};

StockList::StockList(QWidget *parent) : QTreeWidget(parent)
{
    setItemDelegate(new ListCellDelegate(this));
    // The rows are banded in fixed light colours (paintRowBand).
    fixColours(this);
    setObjectName(QStringLiteral("StockLibrary"));
    setColumnCount(ColumnCount);
    setHeaderLabels({QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("MRV Date"),
                     QStringLiteral("Price  "), QStringLiteral("Quote Date"), QStringLiteral("Up/Down"),
                     QStringLiteral("Proj. Rtn"), QStringLiteral("MRV EPS % "), QStringLiteral("ACE  % "),
                     QStringLiteral("Yield  "), QString(), QString()});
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
    // Sorted, the rows shown are others, and those held back no longer in the sort's order.
    connect(model(), &QAbstractItemModel::layoutChanged, this, [this] {
        m_rowWidths.clear();
        if (!m_keepingOrder && topLevelItemCount() != m_held.size())
            m_heldInOrder = false;
    });
}

StockList::~StockList()
{
    for (QTreeWidgetItem *item : std::as_const(m_held))
        if (!item->treeWidget())
            delete item;
}

void StockList::fill(const QVector<library::StockRow> &rows, const QString &search)
{
    setUpdatesEnabled(false);
    // Those held back first: the list deletes the rows it shows.
    for (QTreeWidgetItem *item : std::as_const(m_held))
        if (!item->treeWidget())
            delete item;
    m_held.clear();
    dropSearchTexts();
    m_textSizes.clear();
    clear();
    // The rows are put in the sort's order here, each compared on its own texts, as the list's
    // stable sort would order the items; the list's sort then has nothing left to move.
    std::vector<qsizetype> order(size_t(rows.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    const int column = header()->sortIndicatorSection();
    const bool sortable = column >= 0 && column < StudyDateKey;
    if (sortable) {
        const bool ascending = header()->sortIndicatorOrder() == Qt::AscendingOrder;
        const auto less = [&rows, column, ascending](qsizetype a, qsizetype b) {
            return ascending ? StockItem::rowLess(column, rows[a], rows[b])
                             : StockItem::rowLess(column, rows[b], rows[a]);
        };
        if (kindOf(column) == Kind::Text) {
            // Most texts differ in their first letters: keys made once, side by side, decide those.
            std::vector<TextKey> keys;
            keys.reserve(order.size());
            for (qsizetype row = 0; row < rows.size(); ++row)
                keys.push_back(textKey(StockItem::rowText(column, rows[row]), row));
            std::stable_sort(keys.begin(), keys.end(), [&less, ascending](const TextKey &a, const TextKey &b) {
                if (a.plain && b.plain && a.packed != b.packed)
                    return ascending ? a.packed < b.packed : b.packed < a.packed;
                return less(a.row, b.row);
            });
            std::transform(keys.begin(), keys.end(), order.begin(), [](const TextKey &key) { return key.row; });
        } else {
            std::stable_sort(order.begin(), order.end(), less);
        }
    }
    m_held.reserve(rows.size());
    for (const qsizetype row : order)
        m_held.append(new StockItem(rows, row));
    m_heldInOrder = sortable;
    setSearch(search);
}

void StockList::dropSearchTexts()
{
    m_searchTexts.clear();
    m_searchEnds.clear();
}

QList<QTreeWidgetItem *> StockList::matching(const library::RowSearch &search)
{
    // Every fill shows all its rows first: the search texts wait for a search that needs them.
    if (search.matchesEveryRow())
        return m_held;
    if (m_searchEnds.isEmpty()) {
        m_searchEnds.reserve(3 * m_held.size());
        for (const QTreeWidgetItem *item : std::as_const(m_held)) {
            const auto *stock = static_cast<const StockItem *>(item);
            m_searchEnds.append(m_searchTexts.size());
            m_searchTexts += stock->searchTicker();
            m_searchEnds.append(m_searchTexts.size());
            m_searchTexts += stock->searchName();
            m_searchEnds.append(m_searchTexts.size());
        }
    }
    QList<QTreeWidgetItem *> items;
    items.reserve(m_held.size());
    const QStringView texts(m_searchTexts);
    for (qsizetype row = 0; row < m_held.size(); ++row) {
        const qsizetype *ends = m_searchEnds.constData() + 3 * row;
        if (search.matches(texts.sliced(ends[0], ends[1] - ends[0]), texts.sliced(ends[1], ends[2] - ends[1])))
            items.append(m_held.at(row));
    }
    return items;
}

void StockList::setSearch(const QString &search)
{
    const library::RowSearch matcher(search);
    QList<QTreeWidgetItem *> rows = matching(matcher);
    // Most keys leave the rows shown as they are: only the ticks and the selection go, and the
    // list is neither rebuilt nor laid out nor painted again. Filtered and in the held rows' order,
    // the rows shown are the held rows of the last search, in that order; all shown, in any order
    // they are all there is.
    if (!rows.isEmpty() && rows.size() == topLevelItemCount() && (m_heldInOrder || rows.size() == m_held.size())) {
        // Ticks dropped by the search are no tick the user changed. Should the rows differ, the
        // list takes them all and unticks them anyway.
        bool same = true;
        {
            const QSignalBlocker quiet(this);
            for (qsizetype row = 0; same && row < rows.size(); ++row) {
                same = rows[row]->treeWidget() == this;
                static_cast<StockItem *>(rows[row])->untick();
            }
        }
        if (same) {
            selectionModel()->clear();
            return;
        }
    }
    setUpdatesEnabled(false);
    const QList<QTreeWidgetItem *> shown = invisibleRootItem()->takeChildren();
    for (QTreeWidgetItem *item : shown)
        static_cast<StockItem *>(item)->untick();
    if (!shown.isEmpty() && shown.size() == m_held.size()) {
        if (shown != m_held) {
            m_held = shown;
            dropSearchTexts();
            rows = matching(matcher);
        }
        m_heldInOrder = true;
    }
    if (!m_heldInOrder && rows.size() != m_held.size()) {
        // Every row sorted once, so that the keys that follow need not sort.
        showRows(m_held, false);
        m_held = invisibleRootItem()->takeChildren();
        m_heldInOrder = true;
        dropSearchTexts();
        rows = matching(matcher);
    }
    showRows(rows, m_heldInOrder);
    // The rows laid out and the scroll bar shown or hidden now, so the first painting shows the
    // columns where they stay: the list's own way does both a moment later and moves them.
    executeDelayedItemsLayout();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    setColumnPercentages(this, kWidths);
    setUpdatesEnabled(true);
}

// Rows already in the sort's order are put in as they are: sorting many thousands again at every
// key would cost more than all the rest, even with every comparison answered at once. Turning the
// sort on sorts by the header's column, so for that moment the header names none.
void StockList::showRows(const QList<QTreeWidgetItem *> &items, bool inOrder)
{
    setSortingEnabled(false);
    addTopLevelItems(items);
    if (!inOrder) {
        setSortingEnabled(true);
        return;
    }
    const int column = header()->sortIndicatorSection();
    const Qt::SortOrder order = header()->sortIndicatorOrder();
    const QSignalBlocker quiet(header());
    header()->setSortIndicator(-1, order);
    const QScopedValueRollback keeping(m_keepingOrder, true);
    setSortingEnabled(true);
    header()->setSortIndicator(column, order);
}

bool StockList::updateRow(const library::StockRow &row)
{
    for (QTreeWidgetItem *item : std::as_const(m_held)) {
        if (static_cast<StockItem *>(item)->id() != row.id)
            continue;
        if (item->treeWidget() != this)
            return false;
        static_cast<StockItem *>(item)->replace(row);
        dropSearchTexts();
        // Moved among the rows shown, it may stand out of order among those held back.
        if (topLevelItemCount() != m_held.size())
            m_heldInOrder = false;
        // The item's own change notice leaves the sort alone (and says nothing for an item that
        // holds no texts of its own); the model's repaints the row and moves it where the sort
        // puts it. No tick changed, so the list says nothing of one: those who listen for ticks
        // look at every row.
        const QSignalBlocker quiet(this);
        emit model()->dataChanged(indexFromItem(item, 0), indexFromItem(item, ColumnCount - 1));
        return true;
    }
    return false;
}

QColor StockList::textColour(const QTreeWidgetItem *item, int column, const QDate &today)
{
    switch (column) {
    case StudyDate:
        return tintColour(library::studyDateTint(item->text(column), today));
    case UpDown:
        return tintColour(library::upDownTint(item->text(column)));
    case ProjReturn:
    case EpsGrowth:
    case AnalystGrowth:
        return tintColour(library::growthTint(item->text(column)));
    default:
        return {};
    }
}

QTreeWidgetItem *StockList::rowOfStock(qint64 stockId) const
{
    for (QTreeWidgetItem *item : m_held) {
        if (static_cast<StockItem *>(item)->id() == stockId)
            return item;
    }
    return nullptr;
}

qint64 StockList::stockId(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(Ticker, Qt::UserRole).toLongLong() : 0;
}

QVector<QStringList> StockList::figureColumns() const
{
    QVector<QStringList> columns(5);
    for (int row = 0; row < topLevelItemCount(); ++row)
        for (int i = 0; i < 5; ++i)
            columns[i].append(topLevelItem(row)->text(UpDown + i));
    return columns;
}

QStringList StockList::mimeTypes() const
{
    return {QLatin1String(kStockIdsMimeType)};
}

QMimeData *StockList::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    QStringList ids;
    for (const QTreeWidgetItem *item : items)
        ids.append(QString::number(item->data(Ticker, Qt::UserRole).toLongLong()));
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kStockIdsMimeType), ids.join(u'\n').toLatin1());
    return mime;
}

void StockList::startDrag(Qt::DropActions supportedActions)
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    if (items.isEmpty())
        return;
    // The picture names the stock: "ABC - Abc Corp" in white on blue.
    const QString label = items.constFirst()->text(Ticker) + QStringLiteral(" - ") + items.constFirst()->text(Name);
    const QFontMetrics metrics(font());
    QPixmap picture(qMax(1, metrics.horizontalAdvance(label)), metrics.height());
    picture.fill(QColor(0x56, 0x8A, 0xDD));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(0, metrics.ascent(), label);
    painter.end();
    auto *drag = new QDrag(this);
    drag->setMimeData(mimeData(items));
    drag->setPixmap(picture);
    drag->exec(supportedActions & Qt::CopyAction ? Qt::CopyAction : supportedActions, Qt::CopyAction);
}

void StockList::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    setColumnPercentages(this, kWidths);
}

void StockList::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    m_rowWidths.clear();
    QTreeWidget::dataChanged(topLeft, bottomRight, roles);
}

void StockList::rowsInserted(const QModelIndex &parent, int start, int end)
{
    m_rowWidths.clear();
    QTreeWidget::rowsInserted(parent, start, end);
}

void StockList::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    m_rowWidths.clear();
    QTreeWidget::rowsAboutToBeRemoved(parent, start, end);
}

void StockList::reset()
{
    m_rowWidths.clear();
    QTreeWidget::reset();
}

int StockList::sizeHintForColumn(int column) const
{
    // The list's own measure takes the rows shown and as many around them as its precision asks:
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
    // A large library repeats its dates and figures, so each text is measured once, and a search
    // shows texts measured already.
    auto *delegate = dynamic_cast<ListCellDelegate *>(itemDelegate());
    if (delegate)
        delegate->measureEachTextOnce(column, &m_textSizes[column]);
    const int width = QTreeWidget::sizeHintForColumn(column);
    if (delegate)
        delegate->measureEachTextOnce(-1, nullptr);
    return m_rowWidths[column] = width;
}

void StockList::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_rowWidths.clear();
        m_textSizes.clear();
    }
    QTreeWidget::changeEvent(event);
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
    QTreeWidget::drawRow(painter, option, index);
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
