#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVector>

// Portfolios (PortfolioList with its ListOrder row) and investment portfolios (InvestList with its
// iListOrder row and the Investments rows of its holdings). Every writer runs in one transaction;
// a result that is not ok wrote nothing.
namespace library {

enum class PortfolioKind { Portfolio, Investments };

struct RecordResult {
    bool ok = false;
    bool changed = false; // false when the row named does not exist or already held the item
    qint64 id = 0;        // a new row's ID
    QSqlError error;
};

// A portfolio named "Untitled" with no members, placed after the last one of its kind (the
// highest SortOrder plus one). An order row left behind with the new ID is replaced.
RecordResult newPortfolio(QSqlDatabase &db, PortfolioKind kind);

RecordResult addStockToPortfolio(QSqlDatabase &db, qint64 portfolioId, qint64 stockId);
RecordResult removeStockFromPortfolio(QSqlDatabase &db, qint64 portfolioId, qint64 stockId);
// Several at once, in one transaction.
RecordResult removeStocksFromPortfolio(QSqlDatabase &db, qint64 portfolioId, const QVector<qint64> &stockIds);

// A holding of the stock (from its stored study's ticker, name, price and date; Shares "0"),
// listed in the investment portfolio; nothing is written when that portfolio does not exist.
// `studyFound` tells whether the stock had a stored study to take the values from.
RecordResult addHolding(QSqlDatabase &db, qint64 investListId, qint64 stockId, bool *studyFound = nullptr);
RecordResult removeHolding(QSqlDatabase &db, qint64 investListId, qint64 holdingId);

// A study's whole text as a new Stocks row (`id`), and, when the source-list tag names a portfolio
// ("12") or an investment portfolio ("12i"), a member or a new holding of it, all in one
// transaction: a failure stores nothing. `changed` tells whether the portfolio took it; an empty
// tag, or one whose portfolio is gone, leaves the study in the library alone.
RecordResult insertStudyInto(QSqlDatabase &db, const QString &text, const QString &tag);
// Several holdings of the investment portfolio, in one transaction.
RecordResult removeHoldings(QSqlDatabase &db, qint64 investListId, const QVector<qint64> &holdingIds);
// Writes a holding's stored fields; `changed` is false when no holding has that ID.
struct HoldingFields {
    QString name, shares, cost, price, priceDate;
};
RecordResult updateHolding(QSqlDatabase &db, qint64 holdingId, const HoldingFields &fields);
// The portfolio's two rows (its stocks stay in the library).
RecordResult deletePortfolio(QSqlDatabase &db, qint64 portfolioId);
// The investment portfolio's two rows and every holding its list names.
RecordResult deleteInvestmentPortfolio(QSqlDatabase &db, qint64 investListId);

// Renames the portfolio a source-list tag names ("12" a portfolio, "12i" an investment portfolio)
// in both of its rows; a tag that names none changes nothing.
RecordResult renamePortfolio(QSqlDatabase &db, const QString &tag, const QString &name);
// The stored name of the portfolio a tag names; empty for none.
QString portfolioName(const QSqlDatabase &db, const QString &tag);

// Positions 1, 2, ... in the order given for the portfolios and investment portfolios named, written
// into their order rows (made where missing), all in one transaction. IDs with no portfolio are
// passed over.
RecordResult savePortfolioOrder(QSqlDatabase &db, const QVector<qint64> &portfolios,
                                const QVector<qint64> &investments);

} // namespace library
