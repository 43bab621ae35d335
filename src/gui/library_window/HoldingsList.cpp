/*
 * Shows a portfolio's holdings as a table that can be searched, sorted, ticked and edited in
 * place, and keeps its figures and total up to date. The model holds the holdings in stored order
 * and a list, m_shown, of the places on view; ticks, kept total costs and cached figures go by
 * place, so sorting only rearranges m_shown. An edit passes from the delegate to setData(), which
 * checks and stores it and emits edited(); the list then recalculates, which may re-sort the rows,
 * and emits CellAction with the row where the holding now is. Rows are therefore not to be
 * remembered across a recalculation, while places hold until the next fill. Changes made through
 * setQuote() reach the total and the percentages only when calculate() is run.
 */
#include "library_window/HoldingsList.h"

#include "controls/FixedColours.h"
#include "dialogs/NumberFields.h"
#include "text/NumberText.h"
#include "text/ShownText.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <array>
#include <numeric>

namespace {

// One share of the width for each column, in the order of the headings below; the 0 at the end
// belongs to the hidden date key.
const QVector<int> kWidths = {7, 22, 7, 8, 8, 8, 10, 8, 8, 8, 7, 0};
const QStringList kHeadings = {QStringLiteral("Ticker"),    QStringLiteral("Name"),       QStringLiteral("Quantity "),
                               QStringLiteral("Unit Cost"), QStringLiteral("Total Cost"), QStringLiteral("Share Price"),
                               QStringLiteral("    Date"),  QStringLiteral("Value "),     QStringLiteral("Gain"),
                               QStringLiteral("% Gain"),    QStringLiteral("Port %  "),   QString()};

// Relies on the order of the column numbers: Name through Date is one unbroken run, with the
// ticker before it and the other worked-out figures after. The total cost lies inside the run, so
// it can be typed over although it is no stored field.
bool editable(int column)
{
    return column >= HoldingsList::Name && column <= HoldingsList::Date;
}

// Takes month/day/year. "2/29/2024" passes, "2/30/2024" fails as no real day and "3/15" fails for
// want of a year; a blank text passes, which lets the user clear a date.
bool validDate(const QString &typed)
{
    const QStringList fields = typed.trimmed().split(u'/');
    if (typed.trimmed().isEmpty())
        return true;
    if (fields.size() != 3)
        return false;
    bool okMonth = false, okDay = false, okYear = false;
    const QDate date(fields[2].toInt(&okYear), fields[0].toInt(&okMonth), fields[1].toInt(&okDay));
    return okMonth && okDay && okYear && date.isValid();
}

// A cell's sort key, made once a row for a sort: numbers as numbers, dates as year, month and day,
// other texts with their ASCII letters folded, as the list has always compared them.
struct SortKey {
    // Only the member that fits the column's kind is filled; the others keep their defaults and
    // are not compared.
    double number = 0;
    // Year first, then month and day, so that comparing the arrays element by element gives
    // calendar order.
    std::array<qint64, 3> date{};
    QString folded;
    // Points at the caller's string, which has to stay where it is for as long as the key is used.
    const QString *text = nullptr;
};

SortKey sortKey(StockList::Kind kind, const QString &text)
{
    SortKey key;
    key.text = &text;
    switch (kind) {
    case StockList::Kind::Number:
        key.number = text::toNumberWithoutCommas(text);
        break;
    case StockList::Kind::Date: {
        const QStringList fields = text.split(u'/');
        auto field = [&](int i) { return i < fields.size() ? text::toInteger(fields[i]) : 0; };
        // "3/15/2024" becomes {2024, 3, 15}. A missing part counts as 0, so a text without a year
        // sorts ahead of the dates that have one.
        key.date = {field(2), field(0), field(1)};
        break;
    }
    case StockList::Kind::Text:
        key.folded = text;
        for (QChar &c : key.folded)
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + (u'a' - u'A'));
        break;
    }
    return key;
}

// Equal keys give false both ways round, as the sort requires of its comparison. 12/31/2023 comes
// before 1/2/2024 because the years differ first.
bool keyLess(StockList::Kind kind, const SortKey &a, const SortKey &b)
{
    switch (kind) {
    case StockList::Kind::Number:
        return a.number < b.number;
    case StockList::Kind::Date:
        return a.date < b.date;
    case StockList::Kind::Text:
        break;
    }
    // A text with a character outside ASCII before the first difference is left to the toolkit whole.
    const qsizetype common = std::min(a.folded.size(), b.folded.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a.folded[i].unicode(), y = b.folded[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.text->compare(*b.text, Qt::CaseInsensitive) < 0;
        // "apple" and "Apricot" agree as far as "ap"; then p comes before r and settles it.
        if (x != y)
            return x < y;
    }
    // One text begins with the other, so the shorter goes first: "ab" before "abc".
    return a.folded.size() < b.folded.size();
}

} // namespace

// ---- The rows

namespace {

// The stored field a column shows; the total cost and the figures are no stored field.
QString library::HoldingRow::*fieldOf(int column)
{
    switch (column) {
    case HoldingsList::Ticker:
        return &library::HoldingRow::ticker;
    case HoldingsList::Name:
        return &library::HoldingRow::name;
    case HoldingsList::Quantity:
        return &library::HoldingRow::shares;
    case HoldingsList::UnitCost:
        return &library::HoldingRow::cost;
    case HoldingsList::SharePrice:
        return &library::HoldingRow::price;
    case HoldingsList::Date:
        return &library::HoldingRow::priceDate;
    default:
        return nullptr;
    }
}

} // namespace

void HoldingsModel::fill(const QVector<library::HoldingRow> &rows, const QString &search)
{
    beginResetModel();
    m_rows = rows;
    // Kept total costs are filed by place in the old rows and would otherwise attach themselves to
    // whatever holding now has that place.
    m_totalCosts.clear();
    showMatching(search);
    endResetModel();
}

// The rows and their kept total costs stay, since places do not change here; ticks and sorting are
// dropped by showMatching().
void HoldingsModel::setSearch(const QString &search)
{
    beginResetModel();
    showMatching(search);
    endResetModel();
}

// Rebuilds m_shown from scratch, so it has to run inside a model reset, as both its callers see
// to.
void HoldingsModel::showMatching(const QString &search)
{
    m_sortColumn = -1;
    // Sized for the whole portfolio, not just the matches, because ticks are looked up by place.
    m_ticked.assign(size_t(m_rows.size()), false);
    const library::RowSearch matcher(search);
    if (matcher.matchesEveryRow()) {
        m_shown.resize(m_rows.size());
        // Without a search, row and place are the same number: 0, 1, 2 and so on.
        std::iota(m_shown.begin(), m_shown.end(), 0);
    } else {
        m_shown.clear();
        for (int place = 0; place < m_rows.size(); ++place)
            if (matcher.matches(m_rows.at(place).ticker, m_rows.at(place).name))
                m_shown.append(place);
    }
    addUpShown();
}

// The rows stay shared with their reader until an edit: here they are only read.
// Why it is fast: each row's value was worked out as it was read, so the total is one pass over
// numbers rather than parsing two texts spread over memory for every holding.
void HoldingsModel::addUpShown()
{
    // The figures are worked out against m_total, so a new total makes every cached one stale.
    m_figures.clear();
    // The total covers the rows on view only: during a search, the figures are set against the
    // total of the matches.
    m_total = 0;
    for (int place : std::as_const(m_shown)) {
        const library::HoldingRow &row = m_rows.at(place);
        // A row without a value worked out beforehand gets it here from its quantity and price;
        // the empty cost and total cost are not needed for that.
        m_total += row.value ? *row.value : library::marketValue({row.shares, {}, {}, row.price});
    }
}

library::HoldingCells HoldingsModel::cellsOf(int place) const
{
    const library::HoldingRow &row = m_rows[place];
    // The total cost is empty unless storedText() has kept one for this place.
    return {row.shares, row.cost, m_totalCosts.value(place), row.price};
}

// Works a row's figures out when a cell first asks for them and keeps them until the total or the
// row changes. The reference points into the cache and may not outlast the next insertion, so
// callers copy the text they want at once.
const library::HoldingFigures &HoldingsModel::figuresOf(int place) const
{
    auto known = m_figures.constFind(place);
    if (known == m_figures.cend())
        known = m_figures.insert(place, library::holdingFigures(cellsOf(place), m_total));
    return *known;
}

QString HoldingsModel::cell(int place, int column) const
{
    // Stored fields come straight from the row, in full; shortening for display is left to data().
    if (auto field = fieldOf(column))
        return m_rows[place].*field;
    switch (column) {
    case HoldingsList::TotalCost:
        return figuresOf(place).totalCost;
    case HoldingsList::Value:
        return figuresOf(place).value;
    case HoldingsList::Gain:
        return figuresOf(place).gain;
    case HoldingsList::PercentGain:
        return figuresOf(place).percentGain;
    case HoldingsList::PortfolioPct:
        return figuresOf(place).portfolioPct;
    case HoldingsList::DateKey:
        return library::dateKey(m_rows[place].priceDate.trimmed());
    default:
        return {};
    }
}

// Gives a place to write to, and asking has effects: for the total cost it turns the worked-out
// figure into a kept text, and for a stored field it separates m_rows from the copy shared with
// the reader.
QString &HoldingsModel::storedText(int place, int column)
{
    if (column == HoldingsList::TotalCost) {
        // The total cost as shown so far stays until an edit changes it.
        if (!m_totalCosts.contains(place))
            m_totalCosts.insert(place, figuresOf(place).totalCost);
        return m_totalCosts[place];
    }
    // A worked-out figure must not get this far, as fieldOf() has no member to give for it.
    // setData() asks only for editable columns, which are stored fields or the total cost.
    return m_rows[place].*fieldOf(column);
}

int HoldingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int HoldingsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : HoldingsList::ColumnCount;
}

QVariant HoldingsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // From here on the row on view is translated to its place in m_rows.
    const int place = m_shown[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        // Display takes the one-line form, while the edit role below gives the whole text, so an
        // edit does not start from an altered copy.
        return text::shownInLine(cell(place, index.column()));
    case Qt::EditRole:
        return cell(place, index.column());
    case Qt::CheckStateRole:
        return index.column() == HoldingsList::Ticker
                   ? QVariant(int(m_ticked[size_t(place)] ? Qt::Checked : Qt::Unchecked))
                   : QVariant();
    case Qt::UserRole:
        // The tags: the study's Stocks ID on the ticker, the holding's own ID on the name.
        if (index.column() == HoldingsList::Ticker)
            return m_rows[place].ssgId;
        return index.column() == HoldingsList::Name ? QVariant(m_rows[place].id) : QVariant();
    default:
        return {};
    }
}

QVariant HoldingsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kHeadings.size())
        return kHeadings[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags HoldingsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A row never has children: the view lays fifty thousand rows out without asking each.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (index.column() == HoldingsList::Ticker)
        flags |= Qt::ItemIsUserCheckable;
    if (editable(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Takes a tick on the ticker or typed text in an editable cell. Typed text is checked before
// anything is written; then the row's dependent values are brought into line and the signals go
// out, edited() last. False means nothing was stored.
bool HoldingsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const int row = index.row(), column = index.column(), place = m_shown[row];
    if (role == Qt::CheckStateRole && column == HoldingsList::Ticker) {
        m_ticked[size_t(place)] = static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit edited(row, column);
        return true;
    }
    if (role != Qt::EditRole || !editable(column))
        return false;
    const QString typed = value.toString();
    // Leaving a cell unchanged succeeds quietly, with no signal and so no recalculation.
    if (typed == cell(place, column))
        return true;
    double amount = 0;
    // Quantity, unit cost, total cost and share price; this too leans on the order of the column
    // numbers.
    const bool amountColumn = column >= HoldingsList::Quantity && column <= HoldingsList::SharePrice;
    // Refused: the old value stays and nothing is written.
    if (amountColumn && !library::readHoldingAmount(typed, &amount)) {
        emit refused(column, typed);
        return false;
    }
    if (column == HoldingsList::Date && !validDate(typed)) {
        emit refused(column, typed);
        return false;
    }
    storedText(place, HoldingsList::TotalCost); // kept as shown unless the edit works it out again
    // Quantities and prices are stored in the form storedAmount() gives; a total cost, a name or a
    // date stays exactly as typed.
    storedText(place, column) =
        amountColumn && column != HoldingsList::TotalCost ? library::storedAmount(typed) : typed;
    const library::HoldingRow &stored = m_rows[place];
    const double quantity = text::toNumberWithoutCommas(stored.shares);
    const double unitCost = text::toNumberWithoutCommas(stored.cost);
    // Quantity, unit cost and total cost are kept in step. With a unit cost of 25.50, changing the
    // quantity to 20 makes the total cost 510.00; typing 510 as the total cost of 20 shares makes
    // the unit cost 25.5000. When the other factor is 0 the total cost stays as it was, and a
    // quantity of 0 is not divided by.
    if ((column == HoldingsList::Quantity && unitCost != 0) || (column == HoldingsList::UnitCost && quantity != 0))
        m_totalCosts[place] = text::format(quantity * unitCost, u"-,#.00");
    else if (column == HoldingsList::TotalCost && quantity != 0)
        m_rows[place].cost = text::format(amount / quantity, u"-#.0000");
    // Renewed after the cells have their new texts, as addUpShown() adds up this number rather
    // than reading the texts again.
    m_rows[place].value = library::marketValue(cellsOf(place));
    // Only this row's figures are dropped. They are worked out against the old m_total until
    // calculate() adds up the rows again.
    m_figures.remove(place);
    emit dataChanged(this->index(row, HoldingsList::Name), this->index(row, HoldingsList::DateKey),
                     {Qt::DisplayRole, Qt::EditRole});
    // Last, because the list answers by recalculating, which can re-sort: after this, `row` may
    // belong to another holding.
    emit edited(row, column);
    return true;
}

// Gives -1 for a holding the search has left out as well as for one that is not in the portfolio.
int HoldingsModel::rowOfHolding(qint64 id) const
{
    for (int row = 0; row < m_shown.size(); ++row)
        if (m_rows[m_shown[row]].id == id)
            return row;
    return -1;
}

void HoldingsModel::setAllTicked(bool ticked)
{
    // Without rows there is no last index to name in the signal below.
    if (m_shown.isEmpty())
        return;
    // Rows outside the search are not touched. No edited() goes out, so ticking in bulk raises no
    // CellAction for the rows.
    for (int place : std::as_const(m_shown))
        m_ticked[size_t(place)] = ticked;
    emit dataChanged(index(0, HoldingsList::Ticker), index(int(m_shown.size()) - 1, HoldingsList::Ticker),
                     {Qt::CheckStateRole});
}

// Puts in a fetched price and date without the checks typing goes through. The row must be in
// range, and the total waits for calculate(), so many quotes can be set for one recalculation.
void HoldingsModel::setQuote(int row, const QString &price, const QString &date)
{
    const int place = m_shown[row];
    // Keeps the total cost as shown before the figures are dropped, so a new price cannot alter
    // it.
    storedText(place, HoldingsList::TotalCost);
    m_rows[place].price = price;
    m_rows[place].priceDate = date;
    m_rows[place].value = library::marketValue(cellsOf(place));
    m_figures.remove(place);
    emit dataChanged(index(row, HoldingsList::SharePrice), index(row, HoldingsList::DateKey),
                     {Qt::DisplayRole, Qt::EditRole});
}

// The total comes first, since the figures depend on it, and the sort last, since it may order the
// rows by those figures.
void HoldingsModel::calculate()
{
    addUpShown();
    if (!m_shown.isEmpty())
        emit dataChanged(index(0, HoldingsList::TotalCost), index(int(m_shown.size()) - 1, HoldingsList::PortfolioPct),
                         {Qt::DisplayRole, Qt::EditRole});
    // A sorted list keeps its order as the figures change.
    if (m_sortColumn >= 0)
        sort(m_sortColumn, m_sortOrder);
}

// Reorders m_shown and carries along the indexes others hold. It starts from the present order, so
// sorting by one column and then by another leaves ties in the order of the first.
void HoldingsModel::sort(int column, Qt::SortOrder order)
{
    // A column outside the table means unsorted. The rows then stay as they are; going back to the
    // stored order is the work of showMatching().
    m_sortColumn = column >= 0 && column < HoldingsList::ColumnCount ? column : -1;
    m_sortOrder = order;
    if (m_sortColumn < 0)
        return;
    const StockList::Kind kind = HoldingsList::kindOf(column);
    // The keys point at these strings, so the vector is filled completely before the first key is
    // made and is left alone afterwards.
    std::vector<QString> texts;
    std::vector<SortKey> keys;
    texts.reserve(size_t(m_shown.size()));
    keys.reserve(size_t(m_shown.size()));
    for (int place : std::as_const(m_shown))
        texts.push_back(cell(place, column));
    for (const QString &text : texts)
        keys.push_back(sortKey(kind, text));
    // Places in the shown order, sorted; equal rows keep the order they had.
    std::vector<int> places(size_t(m_shown.size()));
    std::iota(places.begin(), places.end(), 0);
    std::stable_sort(places.begin(), places.end(), [&](int a, int b) {
        // Descending order swaps the two sides instead of negating the answer, which would call
        // equal rows less than each other and upset the sort.
        return order == Qt::AscendingOrder ? keyLess(kind, keys[size_t(a)], keys[size_t(b)])
                                           : keyLess(kind, keys[size_t(b)], keys[size_t(a)]);
    });
    // Recalculation sorts again after each edit, often to the same order; the views are then
    // spared a new layout.
    bool moved = false;
    for (size_t i = 0; i < places.size() && !moved; ++i)
        moved = places[i] != int(i);
    if (!moved)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // `shown` lists the place for each new row, `newRow` the new row for each old one. If rows
    // with places 4, 7, 9 are sorted to 2, 0, 1, `shown` becomes 9, 4, 7, and old rows 0, 1, 2 are
    // now 1, 2, 0.
    QVector<int> shown(m_shown.size());
    std::vector<int> newRow(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        shown[qsizetype(i)] = m_shown[places[i]];
        newRow[size_t(places[i])] = int(i);
    }
    m_shown = std::move(shown);
    // Persistent indexes carry the view's selection, current cell and open editor. They still hold
    // old row numbers here and are moved so that they stay with their holdings.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRow[size_t(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---- The list

// Tab, Return and Enter end the edit and move it on, as a spreadsheet does.
class HoldingEditDelegate : public QStyledItemDelegate {
public:
    explicit HoldingEditDelegate(HoldingsList *list) : QStyledItemDelegate(list), m_list(list) {}

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The commit may re-sort the list: the move starts where the holding now is.
                const QPersistentModelIndex index = m_list->currentIndex();
                // This runs through setModelData() and the model's setData() to the recalculation
                // before it returns, so a re-sort has already happened when the next lines run.
                emit commitData(editor);
                // No hint, as moveEdit() picks the next cell itself.
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_list->moveEdit(index.row(), index.column(), key);
                return true;
            }
        }
        // A menu opened from the keyboard borrows the focus and gives it back: the cell stays open,
        // so that Edit > Undo undoes its typing.
        if (editor && event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::MenuBarFocusReason || reason == Qt::PopupFocusReason)
                return false;
        }
        // Everything else is the standard delegate's: Escape abandons the edit, and losing the
        // focus in other ways commits and closes.
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // A text longer than a field holds is shown in part and cannot be typed over.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *field = qobject_cast<QLineEdit *>(editor);
        if (!field) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        const QString text = index.data(Qt::EditRole).toString();
        field->setText(text::shownInField(text));
        // Committing the part in the field would cut the stored text short; read-only, it can
        // still be selected and copied.
        field->setReadOnly(text::isCutInField(text));
    }

    // A cell left as its editor showed it is no edit: the editor holds only part of a long text.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *field = qobject_cast<QLineEdit *>(editor);
            field && field->text() == text::shownInField(index.data(Qt::EditRole).toString()))
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // Why it is fast: a cell's size hangs only on its column and text (the font and style aside),
    // and the widths ask for every cell in view at each fill, so each text is measured once.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() < 0 || index.column() >= HoldingsList::ColumnCount)
            return QStyledItemDelegate::sizeHint(option, index);
        // Kept apart by column, as the same text may take different room in a check box column or
        // under another alignment.
        QHash<QString, QSize> &sizes = m_sizes[size_t(index.column())];
        const QString text = index.data().toString();
        const auto known = sizes.constFind(text);
        if (known != sizes.cend())
            return *known;
        // Keeps the store from growing without end as texts change; starting afresh costs no more
        // than measuring the cells in view again.
        if (sizes.size() > 4000)
            sizes.clear();
        return *sizes.insert(text, QStyledItemDelegate::sizeHint(option, index));
    }
    // After a change of font or style.
    void forgetSizes()
    {
        for (auto &sizes : m_sizes)
            sizes.clear();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int column = index.column();
        if (column == HoldingsList::Date)
            option->displayAlignment = Qt::AlignCenter;
        else if (HoldingsList::kindOf(column) == StockList::Kind::Number)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        if (column == HoldingsList::Gain || column == HoldingsList::PercentGain) {
            // Both cells read both texts, so a row's gain and percentage are tinted alike.
            const QModelIndex gain = index.siblingAtColumn(HoldingsList::Gain);
            const QModelIndex percent = index.siblingAtColumn(HoldingsList::PercentGain);
            option->palette.setColor(QPalette::Text,
                                     tintColour(library::gainTint(gain.data().toString(), percent.data().toString())));
        }
    }

private:
    HoldingsList *m_list;
    mutable std::array<QHash<QString, QSize>, HoldingsList::ColumnCount> m_sizes;
};

// Decides both how a column is compared in a sort and whether its cells are set to the right. The
// ticker, name and date key fall under Text.
StockList::Kind HoldingsList::kindOf(int column)
{
    switch (column) {
    case Quantity:
    case UnitCost:
    case TotalCost:
    case SharePrice:
    case Value:
    case Gain:
    case PercentGain:
    case PortfolioPct:
        return StockList::Kind::Number;
    case Date:
        return StockList::Kind::Date;
    default:
        return StockList::Kind::Text;
    }
}

HoldingsList::HoldingsList(QWidget *parent) : QTreeView(parent), m_model(new HoldingsModel(this))
{
    setObjectName(QStringLiteral("lbInvestments"));
    // The rows are banded in fixed light colours (paintRowBand).
    fixColours(this);
    // Before the column settings below, which need the model's columns to exist.
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view opens no editor by itself: clicks and keys go through editCell(), which checks the
    // column and selects the text.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new HoldingEditDelegate(this));
    header()->setStretchLastSection(false);
    // The widths fit the rows in view: measuring a thousand rows' cells costs a large portfolio's
    // fill most of its time.
    header()->setResizeContentsPrecision(0);
    setColumnHidden(DateKey, true);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder); // rows stay in the stored order until a heading is pressed
    connect(m_model, &HoldingsModel::edited, this, &HoldingsList::edited);
    // Said as the study window's grids say it, once the key that ended the typing has moved on.
    connect(m_model, &HoldingsModel::refused, this, [this](int column, const QString &typed) {
        // Says what was wrong with the text: not a date, a number outside what is allowed, or no
        // number at all.
        if (column == Date)
            numberfields::sayNotTaken(window(), typed, QStringLiteral("a date month/day/year"), QStringLiteral("cell"));
        else if (text::typedNumberText(library::storedAmount(typed), u'.'))
            numberfields::sayNotTaken(window(), typed, QStringLiteral("an amount of 0 or more in plain digits"),
                                      QStringLiteral("cell"));
        else
            numberfields::sayNotANumber(window(), typed, QStringLiteral("cell"));
    });
}

// Stores what is being typed and closes the cell, as Return would but without moving on. With no
// cell open it does nothing.
void HoldingsList::commitEditing()
{
    if (state() != EditingState)
        return;
    if (auto *editor = findChild<QLineEdit *>()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void HoldingsList::fill(const QVector<library::HoldingRow> &rows, const QString &search)
{
    m_model->fill(rows, search);
    // The model is already back in stored order; this clears the mark on the heading to match.
    sortByColumn(-1, Qt::AscendingOrder);
    showTotal();
}

void HoldingsList::setSearch(const QString &search)
{
    // Comes before the search because the model reset would close the cell and lose its typing.
    commitEditing();
    m_model->setSearch(search);
    sortByColumn(-1, Qt::AscendingOrder);
    showTotal();
}

// Brings total, percentages and sorted order up to date after changes. Rows may have moved when it
// returns.
void HoldingsList::CalculateInvestPort()
{
    m_model->calculate();
    showTotal();
}

void HoldingsList::showTotal()
{
    m_total = library::portfolioTotalText(m_model->total());
    // Fitted again here because the contents have just changed.
    setColumnPercentages(this, kWidths);
    emit TotalChanged();
}

int HoldingsList::rowCount() const
{
    return m_model->rowCount();
}

QString HoldingsList::text(int row, int column) const
{
    // Rows out of range answer with an empty text, and the getters below with false or 0, so
    // callers may pass the -1 of selectedRow().
    return row >= 0 && row < rowCount() ? m_model->text(row, column) : QString();
}

bool HoldingsList::isTicked(int row) const
{
    return row >= 0 && row < rowCount() && m_model->isTicked(row);
}

qint64 HoldingsList::holdingId(int row) const
{
    return row >= 0 && row < rowCount() ? m_model->holdingId(row) : 0;
}

qint64 HoldingsList::studyId(int row) const
{
    return row >= 0 && row < rowCount() ? m_model->studyId(row) : 0;
}

library::HoldingFields HoldingsList::storedFields(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // The total cost is left out because it is no stored field; what it changed is already in the
    // unit cost.
    return {text(row, Name), text(row, Quantity), text(row, UnitCost), text(row, SharePrice), text(row, Date)};
}

int HoldingsList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constLast().row();
}

void HoldingsList::setAllTicked(bool ticked)
{
    m_model->setAllTicked(ticked);
}

void HoldingsList::setQuote(int row, const QString &price, const QString &date)
{
    if (row >= 0 && row < rowCount())
        m_model->setQuote(row, price, date);
}

void HoldingsList::editCell(int row, int column)
{
    if (row < 0 || row >= rowCount() || !editable(column))
        return;
    const QModelIndex cell = m_model->index(row, column);
    // Made current first, since the delegate's key handling takes its starting cell from
    // currentIndex().
    setCurrentIndex(cell);
    edit(cell);
    // The editor exists only after edit() has run. Its whole text is selected so that typing
    // replaces it.
    if (auto *editor = qobject_cast<QLineEdit *>(indexWidget(cell)))
        editor->selectAll();
}

void HoldingsList::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first: it may end another cell's edit and so re-sort the list, and the
    // cell under the pointer is looked up only after that.
    QTreeView::mousePressEvent(event);
    // One click opens the cell; the check box and the worked-out figures open nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && editable(index.column()))
        editCell(index.row(), index.column());
}

// Tab goes right, from the date to the name in the next row, and from the last row to the first.
// Return and Enter go down; from the last row they go to the top of the next column, or to the
// quantity after the date. With five rows, Return in the last quantity opens the first unit cost.
void HoldingsList::moveEdit(int row, int column, int key)
{
    const int last = rowCount() - 1;
    if (last < 0)
        return;
    int targetRow = row, targetColumn = column;
    if (key == Qt::Key_Tab) {
        if (column >= Date) {
            targetColumn = Name;
            targetRow = row >= last ? 0 : row + 1;
        } else {
            targetColumn = column + 1;
        }
    } else if (row < last) {
        targetRow = row + 1;
    } else {
        targetRow = 0;
        targetColumn = column >= Date ? Quantity : column + 1;
    }
    // The target is a position, not a holding: if this re-sorts the list, the cell opened is
    // whatever then stands at that row.
    CalculateInvestPort();
    // After the closing editor has gone.
    QTimer::singleShot(0, this, [this, targetRow, targetColumn] { editCell(targetRow, targetColumn); });
}

void HoldingsList::edited(int row, int column)
{
    // A tick changes no figure, so the row cannot have moved and is passed on as it is.
    if (column == Ticker) {
        emit CellAction(row, column);
        return;
    }
    // The figures may move the row in a sorted list: the action names the row where it is now.
    const qint64 id = m_model->holdingId(row);
    CalculateInvestPort();
    emit CellAction(m_model->rowOfHolding(id), column);
}

void HoldingsList::changeEvent(QEvent *event)
{
    // Forgotten before the base class handles the change, as its new layout may ask for sizes
    // again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        if (auto *delegate = dynamic_cast<HoldingEditDelegate *>(itemDelegate()))
            delegate->forgetSizes();
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeadingFont(this);
}

void HoldingsList::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    // The widths are shares of the list's own width, so they have to be worked out again whenever
    // it changes.
    setColumnPercentages(this, kWidths);
}

void HoldingsList::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Painted first so the cells come out on top. The band goes by the row on view, so the stripes
    // stay regular after a sort.
    paintRowBand(painter, option.rect, index.row());
    QTreeView::drawRow(painter, option, index);
}
