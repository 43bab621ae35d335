#include "library_window/HoldingsList.h"

#include "controls/FixedColours.h"
#include "text/NumberText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

const QVector<int> kWidths = {7, 22, 7, 8, 8, 8, 10, 8, 8, 8, 7, 0};
// Each row's last accepted text of an edited column, to show again after a refused edit.
constexpr int kAcceptedRole = Qt::UserRole + 1;

bool editable(int column)
{
    return column >= HoldingsList::Name && column <= HoldingsList::Date;
}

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

} // namespace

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
                const QModelIndex index = m_list->currentIndex();
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_list->moveEdit(index.row(), index.column(), key);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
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
            const QModelIndex gain = index.siblingAtColumn(HoldingsList::Gain);
            const QModelIndex percent = index.siblingAtColumn(HoldingsList::PercentGain);
            option->palette.setColor(QPalette::Text,
                                     tintColour(library::gainTint(gain.data().toString(), percent.data().toString())));
        }
    }

private:
    HoldingsList *m_list;
};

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

HoldingsList::HoldingsList(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lbInvestments"));
    // The rows are banded in fixed light colours (paintRowBand).
    fixColours(this);
    setColumnCount(ColumnCount);
    setHeaderLabels({QStringLiteral("Ticker"), QStringLiteral("Name"), QStringLiteral("Quantity "),
                     QStringLiteral("Unit Cost"), QStringLiteral("Total Cost"), QStringLiteral("Share Price"),
                     QStringLiteral("    Date"), QStringLiteral("Value "), QStringLiteral("Gain"),
                     QStringLiteral("% Gain"), QStringLiteral("Port %  "), QString()});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new HoldingEditDelegate(this));
    header()->setStretchLastSection(false);
    setColumnHidden(DateKey, true);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder); // rows stay in the stored order until a heading is pressed
    connect(this, &QTreeWidget::itemChanged, this, &HoldingsList::cellChanged);
}

void HoldingsList::commitEditing()
{
    if (state() != EditingState)
        return;
    if (auto *editor = findChild<QLineEdit *>()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void HoldingsList::fill(const QVector<library::HoldingRow> &rows)
{
    QSignalBlocker blocker(this);
    setUpdatesEnabled(false);
    setSortingEnabled(false);
    clear();
    QList<QTreeWidgetItem *> items;
    for (const auto &row : rows) {
        auto *item =
            new ListItem(QStringList{row.ticker, row.name, row.shares, row.cost, QString(), row.price, row.priceDate});
        item->setText(DateKey, library::dateKey(row.priceDate));
        item->setData(Ticker, Qt::UserRole, row.ssgId);
        item->setData(Name, Qt::UserRole, row.id);
        item->setCheckState(Ticker, Qt::Unchecked);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        items.append(item);
    }
    addTopLevelItems(items);
    setSortingEnabled(true);
    sortByColumn(-1, Qt::AscendingOrder);
    setUpdatesEnabled(true);
    blocker.unblock();
    CalculateInvestPort();
}

void HoldingsList::CalculateInvestPort()
{
    QSignalBlocker blocker(this);
    double total = 0;
    auto cellsOf = [](const QTreeWidgetItem *item) {
        return library::HoldingCells{item->text(Quantity), item->text(UnitCost), item->text(TotalCost),
                                     item->text(SharePrice)};
    };
    for (int row = 0; row < topLevelItemCount(); ++row)
        total += library::marketValue(cellsOf(topLevelItem(row)));
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = topLevelItem(row);
        const auto figures = library::holdingFigures(cellsOf(item), total);
        item->setText(TotalCost, figures.totalCost);
        item->setText(Value, figures.value);
        item->setText(Gain, figures.gain);
        item->setText(PercentGain, figures.percentGain);
        item->setText(PortfolioPct, figures.portfolioPct);
        for (int column = Name; column <= Date; ++column)
            item->setData(column, kAcceptedRole, item->text(column));
    }
    m_total = library::portfolioTotalText(total);
    setColumnPercentages(this, kWidths);
    blocker.unblock();
    emit TotalChanged();
}

qint64 HoldingsList::holdingId(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(Name, Qt::UserRole).toLongLong() : 0;
}

library::HoldingFields HoldingsList::storedFields(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return {};
    return {item->text(Name), item->text(Quantity), item->text(UnitCost), item->text(SharePrice), item->text(Date)};
}

void HoldingsList::setQuote(QTreeWidgetItem *item, const QString &price, const QString &date)
{
    setQuietly(item, SharePrice, price);
    setQuietly(item, Date, date);
    setQuietly(item, DateKey, library::dateKey(date));
}

void HoldingsList::editCell(int row, int column)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item || !editable(column))
        return;
    setCurrentItem(item, column);
    editItem(item, column);
    if (auto *editor = qobject_cast<QLineEdit *>(indexWidget(indexFromItem(item, column))))
        editor->selectAll();
}

void HoldingsList::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    // One click opens the cell; the check box and the worked-out figures open nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && editable(index.column()))
        editCell(index.row(), index.column());
}

void HoldingsList::moveEdit(int row, int column, int key)
{
    const int last = topLevelItemCount() - 1;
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
    CalculateInvestPort();
    // After the closing editor has gone.
    QTimer::singleShot(0, this, [this, targetRow, targetColumn] { editCell(targetRow, targetColumn); });
}

void HoldingsList::setQuietly(QTreeWidgetItem *item, int column, const QString &text)
{
    const QSignalBlocker blocker(this);
    item->setText(column, text);
}

void HoldingsList::cellChanged(QTreeWidgetItem *item, int column)
{
    const int row = indexOfTopLevelItem(item);
    if (column == Ticker) {
        emit CellAction(row, column);
        return;
    }
    if (!editable(column))
        return;
    const QString typed = item->text(column);
    const QString accepted = item->data(column, kAcceptedRole).toString();
    if (typed == accepted)
        return;
    double amount = 0;
    const bool amountColumn = column >= Quantity && column <= SharePrice;
    if ((amountColumn && !library::readHoldingAmount(typed, &amount)) || (column == Date && !validDate(typed))) {
        setQuietly(item, column, accepted); // refused: the old value shows again and nothing is written
        return;
    }
    if (amountColumn && column != TotalCost)
        setQuietly(item, column, library::storedAmount(typed));
    const double quantity = text::toNumberWithoutCommas(item->text(Quantity));
    const double unitCost = text::toNumberWithoutCommas(item->text(UnitCost));
    if ((column == Quantity && unitCost != 0) || (column == UnitCost && quantity != 0))
        setQuietly(item, TotalCost, text::format(quantity * unitCost, u"-,#.00"));
    else if (column == TotalCost && quantity != 0)
        setQuietly(item, UnitCost, text::format(amount / quantity, u"-#.0000"));
    else if (column == Date)
        setQuietly(item, DateKey, library::dateKey(typed.trimmed()));
    CalculateInvestPort();
    emit CellAction(row, column);
}

void HoldingsList::changeEvent(QEvent *event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeadingFont(this);
}

void HoldingsList::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    setColumnPercentages(this, kWidths);
}

void HoldingsList::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    paintRowBand(painter, option.rect, index.row());
    QTreeWidget::drawRow(painter, option, index);
}
