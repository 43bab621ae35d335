#pragma once

#include "library/LibraryLists.h"
#include "library/PortfolioRecords.h"
#include "library_window/StockList.h"

#include <QTreeWidget>

// The holdings list: one investment portfolio's holdings with their figures. Name, quantity,
// costs, price and date are edited in place; each accepted edit raises `CellAction`.
class HoldingsList : public QTreeWidget {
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

    // Replaces the rows, each with its figures and the portfolio's shares of the total.
    void fill(const QVector<library::HoldingRow> &rows);
    // Stores a cell still being typed, as leaving it would; for owners that refill the list.
    void commitEditing();
    // Works out every row's figures from its cells again; the total cost is kept where shown.
    void CalculateInvestPort();
    // "Total: $..." for the rows shown, or empty when they are worth nothing.
    QString totalText() const { return m_total; }
    qint64 holdingId(int row) const;
    library::HoldingFields storedFields(int row) const;

    // A price and its date already stored: shown, without raising CellAction; the figures follow
    // at the next CalculateInvestPort.
    void setQuote(QTreeWidgetItem *item, const QString &price, const QString &date);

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
    void cellChanged(QTreeWidgetItem *item, int column);
    void setQuietly(QTreeWidgetItem *item, int column, const QString &text);

    QString m_total;
};
