#pragma once

#include "library/DateSpan.h"
#include "library/LibraryLists.h"
#include "library/ListFigures.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSize>
#include <QTreeView>
#include <QTreeWidget>
#include <array>
#include <optional>
#include <utility>
#include <vector>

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

// The stock list's rows: every row of the last fill in the sort's order, of which those matching
// the search are shown. Column 0 holds the tick and, under Qt::UserRole, the Stocks ID.
class StockListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StockListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Stable: rows that compare equal keep the order they had.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    // Replaces the rows (every tick goes), put in the sort's order, and shows those matching the search.
    void fill(const QVector<library::StockRow> &rows, const QString &search);
    // Shows the rows of the last fill that match the search, in the sort's order; every tick goes.
    // False when the rows shown stay the same.
    bool setSearch(const QString &search);

    // Of the rows shown.
    QString text(int row, int column) const;
    // A shown row's text as held, for a column other than the hidden keys.
    const QString &cell(int row, int column) const;
    qint64 stockId(int row) const;
    bool isTicked(int row) const;
    // The row shown of that Stocks ID, or -1.
    int rowOfStock(qint64 stockId) const;
    // Ticks or unticks every row shown without a word of it through tickChanged.
    void tickAll(bool ticked);

    // The row of that Stocks ID, shown or held back by the search, shows these texts, moved only as
    // far as the sort asks, and is shown once the search matches it; false when the last fill had
    // no such row.
    bool updateRow(const library::StockRow &row);
    // The study date of that stock's row, as updateRow.
    bool setStudyDate(qint64 stockId, const QString &date);
    // A stored quote and the figures it changes, as updateRow.
    bool setQuote(qint64 stockId, const QString &price, const QString &date, const library::StockRow &figures);
    // The five study figure columns of every row shown, for a portfolio's averages.
    QVector<QStringList> figureColumns() const;

signals:
    // A row's tick was set or cleared through setData, as a click on its box does.
    void tickChanged();

private:
    const library::StockRow &shownRow(int row) const { return m_rows.at(m_shown.at(row)); }
    bool held(qint64 stockId, qsizetype *at) const;
    template <class Change>
    bool changeRow(qint64 stockId, Change change);
    // `into` becomes the rows matching the search from `from` (indexes into m_rows, in the sort's
    // order), in its own room: never shared, so that the next search can reuse it.
    void matching(const library::RowSearch &search, const QVector<int> &from, QVector<int> &into);
    // `from` in the column's order, rows that compare equal in the order they had; keys are made
    // once for each row rather than at every comparison.
    QVector<int> sorted(int column, Qt::SortOrder order, const QVector<int> &from) const;
    // As sorted, in place: a fill reuses the room of the last order.
    void sortRows(int column, Qt::SortOrder order, QVector<int> &rows) const;
    // A new order of every row: the rows shown follow it, the view's indexes with them. `order`
    // is left holding the order before, for its room.
    void reorder(QVector<int> &order);

    // A row and its sort key. The room for them is kept from one sort to the next: fresh memory for
    // a large library's rows costs more than the sort itself.
    struct SortItem {
        std::array<quint64, 1> key;
        int row;
        bool whole; // the key holds the whole text
    };
    mutable std::vector<SortItem> m_sortItems, m_sortSpare;
    struct DateSortItem {
        std::array<quint64, 3> key; // year, month, day
        int row;
        bool whole;
    };
    mutable std::vector<DateSortItem> m_dateItems, m_dateSpare;

    QVector<library::StockRow> m_rows;
    mutable std::optional<bool> m_idsAscending; // of m_rows, found at the first look-up by ID
    QVector<int> m_order;                       // indexes into m_rows: every row, in the sort's order
    QVector<int> m_shown;                       // the rows matching m_search, in the sort's order
    // Room kept from one search or sort to the next, as for the sort's items: the rows shown before,
    // the order before, each row's flag of the last search and each row's place among those shown.
    QVector<int> m_spareShown, m_spareOrder;
    std::vector<char> m_hit;
    std::vector<int> m_places;
    std::vector<char> m_ticked; // by index into m_rows
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_search;
    // The tickers and names of m_rows, folded for the search: made at the first search that needs
    // them, dropped when a row changes.
    library::RowSearchTexts m_searchTexts;
};

// The stock list: the stored studies of the library or of one portfolio.
class StockList : public QTreeView {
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

    StockListModel *rows() const { return m_rows; }

    // Replaces the rows (every tick and the selection go), shows those matching the search (as the
    // library's queries match it) and sorts them by the sort column.
    void fill(const QVector<library::StockRow> &rows, const QString &search = QString());
    // Shows the rows of the last fill that match the search, as a fill with it would show them, but
    // without making them again: the ticks and the selection go, the rows keep the sort's order.
    void setSearch(const QString &search);
    qint64 stockId(int row) const { return m_rows->stockId(row); }
    bool updateRow(const library::StockRow &row) { return m_rows->updateRow(row); }
    // Of the rows shown.
    bool isRowSelected(int row) const;
    QVector<int> selectedRows() const;
    int currentRow() const;
    // The row becomes the current one, the selection left as it is.
    void setCurrentRow(int row);
    // The colour a cell's text is painted in (invalid: the list's own), judged at painting time.
    static QColor textColour(const QString &text, int column, const QDate &today);
    // A diagnostic no command reaches: the span's whole dates at the current time of day, its
    // weekdays and how long counting them took, in a message box.
    void DoDate(const library::DateSpan &span);
    QVector<QStringList> figureColumns() const { return m_rows->figureColumns(); }

    // Measured once for the rows shown, their order and the font: a resize asks again, and
    // measuring a large library's rows is most of what a resize costs.
    int sizeHintForColumn(int column) const override;
    void reset() override;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Changed rows forget the measured widths.
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles = {}) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    // The rows laid out and the scroll bar shown or hidden now, so the first painting shows the
    // columns where they stay: the view's own way does both a moment later and moves them.
    void layOutNow();

    StockListModel *m_rows;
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
