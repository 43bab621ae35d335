#pragma once

#include "library/DateSpan.h"
#include "library/LibraryLists.h"
#include "library/ListFigures.h"

#include <QColor>
#include <QHash>
#include <QSize>
#include <QTreeWidget>
#include <utility>

// A row's cell text compared the way its column holds it: numbers as numbers, dates as dates,
// other texts without regard to case. The list's sort is stable, so equal cells keep their order.
class ListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};

QColor tintColour(library::Tint tint);

// The Stocks IDs a drag out of the stock list carries, one a line, under this MIME type.
extern const char *const kStockIdsMimeType;

// The stock list: the stored studies of the library or of one portfolio.
class StockList : public QTreeWidget {
    Q_OBJECT
public:
    enum Column {
        Ticker,
        Name,
        StudyDate,
        Price,
        QuoteDate,
        UpDown,
        ProjReturn,
        EpsGrowth,
        AnalystGrowth,
        Yield,
        StudyDateKey,
        QuoteDateKey,
        ColumnCount
    };
    enum class Kind { Text, Number, Date };
    static Kind kindOf(int column);

    explicit StockList(QWidget *parent = nullptr);
    ~StockList() override;

    // Replaces the rows (every tick and the selection go), shows those matching the search (as the
    // library's queries match it) and sorts them by the sort column.
    void fill(const QVector<library::StockRow> &rows, const QString &search = QString());
    // Shows the rows of the last fill that match the search, as a fill with it would show them, but
    // without making them again: the ticks and the selection go, the rows keep the sort's order.
    void setSearch(const QString &search);
    qint64 stockId(int row) const;
    // The row of that Stocks ID, shown or held back by the search; none when the last fill had none.
    QTreeWidgetItem *rowOfStock(qint64 stockId) const;
    // The row of that Stocks ID shows these texts in place, its tick and the selection kept, moved
    // only as far as the sort asks; false when the list has no such row.
    bool updateRow(const library::StockRow &row);
    // The colour a cell's text is painted in (invalid: the list's own), judged at painting time.
    static QColor textColour(const QTreeWidgetItem *item, int column, const QDate &today);
    // A diagnostic no command reaches: the span's whole dates at the current time of day, its
    // weekdays and how long counting them took, in a message box.
    void DoDate(const library::DateSpan &span);
    // The five study figure columns of every row, for a portfolio's averages.
    QVector<QStringList> figureColumns() const;

    using QTreeWidget::itemFromIndex;
    // Measured once for the rows shown, their order and the font: a resize asks again, and
    // measuring a large library's rows is most of what a resize costs.
    int sizeHintForColumn(int column) const override;
    void reset() override;

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Changed rows forget the measured widths.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles = {}) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    friend class StockItem;
    void showRows(const QList<QTreeWidgetItem *> &items, bool inOrder);
    QList<QTreeWidgetItem *> matching(const library::RowSearch &search);
    void dropSearchTexts();

    // Every row of the last fill, shown or not; those not shown belong to the list. Outside a
    // search they are in the sort's order while m_heldInOrder holds.
    QList<QTreeWidgetItem *> m_held;
    bool m_heldInOrder = false;
    bool m_keepingOrder = false; // while rows already in order are sorted
    // The ticker and name of each row of m_held, one after another in m_searchTexts, with each
    // row's start, ticker end and name end in m_searchEnds: a key reads them in one sweep rather
    // than from row to row. Made at the first search that needs them; dropped whenever m_held or a
    // row's texts change.
    QString m_searchTexts;
    QVector<qsizetype> m_searchEnds;
    mutable QHash<int, int> m_rowWidths;
    mutable QHash<int, QHash<QString, QSize>> m_textSizes; // each column's texts as measured
    mutable std::pair<int, int> m_measuredRows{-1, -1};    // the first and last shown when measured
};

// The headings in a smaller size than the rows, as the list's text size changes, so that they
// fit the columns the rows need.
void fitHeadingFont(QTreeView *list);
// The column widths as percentages of the list's width (scaled down when they add up to more).
// A column too narrow for the rows it shows is widened, as far as the name column (1) can give
// room and keep half of its share, so figures and dates are not cut.
void setColumnPercentages(QTreeView *list, const QVector<int> &percentages);
// The pale blue of even rows and the white of odd ones, under the list's own selection.
void paintRowBand(QPainter *painter, const QRect &rowRect, int row);
