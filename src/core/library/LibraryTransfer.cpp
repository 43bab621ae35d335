#include "library/LibraryTransfer.h"

#include "library/LibraryDatabase.h"
#include "library/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

namespace library {

namespace {

const QStringList kColumns = {
    QStringLiteral("StockTicker"), QStringLiteral("Name"), QStringLiteral("UpdateDate"), QStringLiteral("Price"),
    QStringLiteral("PriceDate"), QStringLiteral("SSG"), QStringLiteral("Projection"), QStringLiteral("Description"),
    QStringLiteral("Notes"), QStringLiteral("HighPrice"), QStringLiteral("LowPrice"), QStringLiteral("Yield"),
    QStringLiteral("website"),
};

QString selectColumns()
{
    return kColumns.join(QStringLiteral(", "));
}

QString insertStatement()
{
    QStringList marks;
    for (qsizetype i = 0; i < kColumns.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO Stocks (%1) VALUES (%2)").arg(selectColumns(), marks.join(u','));
}

// A connection of its own for the other file, removed again when the object goes.
class OtherFile {
public:
    OtherFile() : m_name(QStringLiteral("library-transfer-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}
    ~OtherFile()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase &open(const QString &path, bool readOnly)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (readOnly)
            m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_db.open();
        return m_db;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

QString reason(const QString &what, const QString &why)
{
    return what + QStringLiteral("\n\n") + why;
}

} // namespace

const QStringList &exportTableStatements()
{
    static const QStringList statements = {
        QStringLiteral("create table Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
                       "UpdateDate date, Price varchar, PriceDate date, SSG varchar, Projection varchar, "
                       "Description varchar, Notes varchar, HighPrice varchar, LowPrice varchar, Yield varchar, "
                       "website varchar)"),
        QStringLiteral("create table PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
        QStringLiteral("create table Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
                       "Shares varchar, Cost varchar, Price varchar, PriceDate date, SSGid varchar)"),
        QStringLiteral("create table InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
    };
    return statements;
}

TransferResult exportStudies(const QSqlDatabase &db, const QString &path, const QVector<qint64> &ids)
{
    const QString what = QStringLiteral("Unable to export database");
    TransferResult result;
    const QString building = QDir(QFileInfo(path).absolutePath()).filePath(
        QStringLiteral(".%1.%2.part").arg(QFileInfo(path).fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    {
        OtherFile other;
        QSqlDatabase &target = other.open(building, false);
        if (!target.isOpen()) {
            result.message = reason(QStringLiteral("Database Error"), QStringLiteral("There was an error when creating the database."));
            QFile::remove(building);
            return result;
        }
        QSqlError error;
        bool copied = runInTransaction(target, exportTableStatements(), &error);
        if (copied) {
            Transaction transaction(target);
            QSqlQuery read(db);
            read.prepare(QStringLiteral("SELECT %1 FROM Stocks WHERE ID=?").arg(selectColumns()));
            QSqlQuery write(target);
            write.prepare(insertStatement());
            for (qint64 id : ids) {
                read.bindValue(0, id);
                if (!read.exec()) {
                    transaction.fail(read.lastError());
                    break;
                }
                if (!read.next())
                    continue; // deleted meanwhile: nothing to copy
                for (int column = 0; column < kColumns.size(); ++column)
                    write.bindValue(column, read.value(column));
                if (!transaction.exec(write))
                    break;
                ++result.rows;
            }
            read.finish();
            write.finish();
            copied = transaction.commit();
            error = transaction.error();
        }
        if (!copied) {
            result.message = reason(what, error.text());
            result.rows = 0;
        }
    }
    if (!result.message.isEmpty()) {
        QFile::remove(building);
        return result;
    }
    // The dialog has confirmed replacing an existing file.
    if ((QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(building, path)) {
        QFile::remove(building);
        result.rows = 0;
        result.message = reason(what, QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(path)));
        return result;
    }
    result.ok = true;
    return result;
}

TransferResult importStudies(QSqlDatabase &db, const QString &path)
{
    const QString what = QStringLiteral("Unable to import database");
    const QString notALibrary = QStringLiteral("%1 is not a stock library.").arg(QDir::toNativeSeparators(path));
    TransferResult result;
    QVector<QVariantList> rows;
    {
        if (!QFileInfo(path).isFile()) {
            result.message = reason(what, notALibrary);
            return result;
        }
        OtherFile other;
        QSqlDatabase &source = other.open(path, true);
        QSqlQuery probe(source);
        if (!source.isOpen() || !probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            result.message = reason(what, notALibrary);
            return result;
        }
        probe.finish();
        // Libraries from before the website column come across with none.
        const bool hasWebsite = checkForField(source, QStringLiteral("Stocks"), QStringLiteral("website"));
        bool complete = hasTable(source, QStringLiteral("Stocks"));
        for (const QString &column : kColumns.mid(0, kColumns.size() - 1))
            complete = complete && checkForField(source, QStringLiteral("Stocks"), column);
        if (!complete || !checkForField(source, QStringLiteral("Stocks"), QStringLiteral("ID"))) {
            result.message = reason(what, notALibrary + QStringLiteral(" It has no Stocks table of a library's columns."));
            return result;
        }
        if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM Stocks WHERE typeof(ID) <> 'integer'")) || !probe.next() ||
            probe.value(0).toLongLong() != 0) {
            result.message = reason(what, notALibrary + QStringLiteral(" Some of its studies have no proper ID."));
            return result;
        }
        probe.finish();
        QSqlQuery read(source);
        QString columns = selectColumns();
        if (!hasWebsite)
            columns.replace(QStringLiteral("website"), QStringLiteral("NULL"));
        if (!read.exec(QStringLiteral("SELECT %1 FROM Stocks ORDER BY ID").arg(columns))) {
            result.message = reason(what, read.lastError().text());
            return result;
        }
        while (read.next()) {
            QVariantList row;
            for (int column = 0; column < kColumns.size(); ++column)
                row.append(read.value(column));
            rows.append(row);
        }
        if (read.lastError().isValid()) {
            result.message = reason(what, read.lastError().text());
            return result;
        }
    }

    Transaction transaction(db);
    QSqlQuery write(db);
    write.prepare(insertStatement());
    for (const QVariantList &row : rows) {
        for (int column = 0; column < row.size(); ++column)
            write.bindValue(column, row[column]);
        if (!transaction.exec(write))
            break;
    }
    write.finish();
    if (!transaction.commit()) {
        result.message = reason(what, transaction.error().text());
        return result;
    }
    result.ok = true;
    result.rows = rows.size();
    return result;
}

} // namespace library
