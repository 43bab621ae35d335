#pragma once

#include "library/LibraryLists.h"
#include "library/PortfolioRecords.h"
#include "library_window/StockList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QTreeView>
#include <vector>

class HoldingsModel;

// The holdings list: one investment portfolio's holdings with their figures. Name, quantity,
// costs, price and date are edited in place; each accepted edit raises `CellAction`.
class HoldingsList : public QTreeView {
    Q_OBJECT
public:
    enum Column {
        Ticker,
        Name,
        Quantity,
        UnitCost,
        TotalCost,
        SharePrice,
        Date,
        Value,
        Gain,
        PercentGain,
        PortfolioPct,
        DateKey,
        ColumnCount
    };
    static StockList::Kind kindOf(int column);

    explicit HoldingsList(QWidget *parent = nullptr);

    HoldingsModel *holdings() const { return m_model; }

    // Replaces the rows: those matching the search show, in the stored order, unticked, with their
    // figures and the shown rows' shares of their total.
    void fill(const QVector<library::HoldingRow> &rows, const QString &search = QString());
    // Shows the rows of the last fill that match the search, as a fill with it would show them.
    void setSearch(const QString &search);
    // Stores a cell still being typed, as leaving it would; for owners that refill the list.
    void commitEditing();
    // Works out every row's figures from its cells again; the total cost is kept where shown.
    void CalculateInvestPort();
    // "Total: $..." for the rows shown, or empty when they are worth nothing.
    QString totalText() const { return m_total; }

    // The rows shown, in the order shown.
    int rowCount() const;
    QString text(int row, int column) const;
    bool isTicked(int row) const;
    // The holding's Investments ID, and the Stocks ID of its study (0 when it has none).
    qint64 holdingId(int row) const;
    qint64 studyId(int row) const;
    library::HoldingFields storedFields(int row) const;
    // The selected row, or -1.
    int selectedRow() const;
    // Ticks or clears every row's box, raising no CellAction.
    void setAllTicked(bool ticked);

    // A price and its date already stored: shown, without raising CellAction; the figures follow
    // at the next CalculateInvestPort.
    void setQuote(int row, const QString &price, const QString &date);

    // Opens the cell for editing with its text selected; columns 1 to 6 only.
    void editCell(int row, int column);

signals:
    void CellAction(int row, int column);
    void TotalChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    friend class HoldingEditDelegate;
    void moveEdit(int row, int column, int key);
    void edited(int row, int column);
    void showTotal();

    HoldingsModel *m_model;
    QString m_total;
};

// The rows of the holdings list: every holding of the last fill, as read and shared with the
// reader, those matching the search shown in the stored order or the order of the last sort. The
// figures of a row are worked out when first asked for, within the total of the rows shown, so a
// fill costs one pass over the rows' quantities and prices. A typed cell is checked and stored in
// the row with the cells that follow from it before `edited` is raised; a refused one changes nothing.
class HoldingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Both drop every tick and the sort, and work out the total of the rows shown.
    void fill(const QVector<library::HoldingRow> &rows, const QString &search);
    void setSearch(const QString &search);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A stable sort of the rows shown, from one key a row; -1 leaves them as they are.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QString text(int row, int column) const { return cell(m_shown[row], column); }
    bool isTicked(int row) const { return m_ticked[size_t(m_shown[row])]; }
    qint64 holdingId(int row) const { return m_rows[m_shown[row]].id; }
    qint64 studyId(int row) const { return m_rows[m_shown[row]].ssgId; }
    // The row shown of that Investments ID, or -1.
    int rowOfHolding(qint64 id) const;
    // The value of the rows shown.
    double total() const { return m_total; }

    void setAllTicked(bool ticked);
    void setQuote(int row, const QString &price, const QString &date);
    // Works the figures out again from the cells; the rows follow the sort when it has a column.
    void calculate();

signals:
    void edited(int row, int column);
    // A typed quantity, cost, price or date was refused; the cell keeps its value.
    void refused(int column, const QString &typed);

private:
    QString cell(int place, int column) const;
    library::HoldingCells cellsOf(int place) const;
    const library::HoldingFigures &figuresOf(int place) const;
    QString &storedText(int place, int column);
    void showMatching(const QString &search);
    void addUpShown();

    QVector<library::HoldingRow> m_rows; // every row of the last fill, in the stored order
    QHash<int, QString> m_totalCosts;    // the total costs set by an edit, by place in m_rows
    std::vector<bool> m_ticked;          // by place in m_rows
    QVector<int> m_shown;                // the shown rows' places in m_rows, in the order shown
    double m_total = 0;
    mutable QHash<int, library::HoldingFigures> m_figures; // those asked for since the last change
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
