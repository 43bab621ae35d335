#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVector>

// Copies studies between library files: the ticked studies out into a new file of the library's
// kind, and every study of another library into this one. Only Stocks rows travel.
namespace library {

// The four tables of an exported library; its dates are declared "date".
const QStringList &exportTableStatements();

struct TransferResult {
    bool ok = false;
    qint64 rows = 0;
    QString message; // what went wrong, for the user
};

// Writes the Stocks rows with these IDs, in this order, into a new library file at `path`
// (numbered 1, 2, 3 ...). The file is built beside its place and put there only when complete,
// so a failure leaves whatever was there before.
TransferResult exportStudies(const QSqlDatabase &db, const QString &path, const QVector<qint64> &ids);

// Appends every Stocks row of the library file at `path` with new IDs, in one transaction. The file
// is opened read-only and checked first: it must be an SQLite file with a Stocks table of the
// library's columns whose IDs are all integers; otherwise nothing is copied.
TransferResult importStudies(QSqlDatabase &db, const QString &path);

} // namespace library
