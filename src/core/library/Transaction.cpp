/*
 * Wraps one database transaction so that its first failure settles the outcome. Statements run
 * only while ok() holds; a failed one goes to fail(), which keeps the first error and rolls back,
 * after which exec() and commit() refuse to work. The destructor rolls back whatever is still
 * open.
 */
#include "library/Transaction.h"

#include <QSqlQuery>

namespace library {

Transaction::Transaction(QSqlDatabase &db, Begin begin) : m_db(db)
{
    if (begin == Begin::Immediate) {
        // The driver's own begin is a deferred one; commit and rollback are the same for both.
        QSqlQuery query(m_db);
        m_open = query.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!m_open)
            m_error = query.lastError();
    } else {
        m_open = m_db.transaction();
        if (!m_open)
            m_error = m_db.lastError();
    }
    if (!m_open) {
        m_failed = true;
        // A driver may refuse without a usable error; this gives error() something to report.
        if (!m_error.isValid())
            m_error = QSqlError(QString(), QStringLiteral("The library could not begin a transaction."),
                                QSqlError::TransactionError);
    }
}

Transaction::~Transaction()
{
    if (m_open)
        rollback();
}

bool Transaction::exec(QSqlQuery &query)
{
    if (!ok())
        return false;
    if (query.exec())
        return true;
    // Copied before finish(), which releases the statement ahead of the rollback in fail().
    const QSqlError error = query.lastError();
    query.finish();
    return fail(error);
}

bool Transaction::exec(QSqlQuery &query, const QString &sql)
{
    if (!ok())
        return false;
    if (query.exec(sql))
        return true;
    const QSqlError error = query.lastError();
    query.finish();
    return fail(error);
}

bool Transaction::fail(const QSqlError &error)
{
    if (!m_failed) {
        m_failed = true;
        m_error = error;
    }
    if (m_open)
        rollback();
    return false;
}

bool Transaction::commit()
{
    if (!ok())
        return false;
    if (m_db.commit()) {
        m_open = false;
        return true;
    }
    return fail(m_db.lastError());
}

void Transaction::rollback()
{
    // Cleared first, so the destructor does not roll back again.
    m_open = false;
    m_db.rollback();
}

} // namespace library
