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
    qint64 leftOut = 0; // rows of an import whose study the program could not open, or that an
                        // export could not read from a damaged library
    QString message;    // what went wrong, or what was left out, for the user
};

// Writes the Stocks rows with these IDs, in this order, into a new library file at `path`
// (numbered 1, 2, 3 ...). The library itself (however its path is spelled), the program's other
// files and anything but an ordinary file are refused. The file is built beside its place, after
// the part files that killed exports left in that folder are removed, and renamed over it only
// when complete, so a failure leaves whatever was there before. From a damaged library the rows
// that can be read are copied and the others counted.
TransferResult exportStudies(const QSqlDatabase &db, const QString &path, const QVector<qint64> &ids);

// Appends the Stocks rows of the library file at `path` with new IDs, in one transaction. The file
// is opened read-only and checked first: it must be another file than the library, not busy, an
// SQLite file with a Stocks table of the library's columns whose IDs are all integers; otherwise
// nothing is copied. A row whose study a study window or the library would refuse, or that holds a
// BLOB or a text larger than a study (study::kLargestStudy), is left out and counted; those whose
// study is larger than a study can be are named. No text larger than that is read.
TransferResult importStudies(QSqlDatabase &db, const QString &path);

} // namespace library
