#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

class QSqlQuery;

namespace library {

// A text to bind: a null QString would be stored as NULL, where the library keeps empty text.
inline QString boundText(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// One transaction on a connection, held for the life of the object. Statements run through it;
// the first that fails rolls the transaction back at once, so nothing runs inside a transaction
// that has already failed. It commits only when asked and when every statement succeeded;
// otherwise, or when the object goes out of scope uncommitted, it rolls back.
class Transaction {
public:
    // Immediate takes the write lock at once, for a read that decides a write: no other
    // connection writes between the two.
    enum class Begin { Deferred, Immediate };
    explicit Transaction(QSqlDatabase &db, Begin begin = Begin::Deferred);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Begun, and no statement has failed yet.
    bool ok() const { return m_open && !m_failed; }

    // Runs a prepared query (or the text) unless an earlier statement failed; false on failure.
    bool exec(QSqlQuery &query);
    bool exec(QSqlQuery &query, const QString &sql);
    // Records a failure found by the caller (a check, not a statement) and rolls back now.
    bool fail(const QSqlError &error);

    // Commits when every statement succeeded; a failed commit rolls back. True when committed.
    bool commit();

    const QSqlError &error() const { return m_error; }

private:
    void rollback();

    QSqlDatabase &m_db;
    QSqlError m_error;
    bool m_open = false;
    bool m_failed = false;
};

} // namespace library
