#include "library/LibraryTransfer.h"

#include "app/Paths.h"
#include "library/LibraryDatabase.h"
#include "library/StudyRecords.h"
#include "library/Transaction.h"
#include "study/StudyText.h"
#include "text/NameList.h"
#include "text/ShownText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

namespace library {

namespace {

const QStringList kColumns = {
    QStringLiteral("StockTicker"), QStringLiteral("Name"),        QStringLiteral("UpdateDate"),
    QStringLiteral("Price"),       QStringLiteral("PriceDate"),   QStringLiteral("SSG"),
    QStringLiteral("Projection"),  QStringLiteral("Description"), QStringLiteral("Notes"),
    QStringLiteral("HighPrice"),   QStringLiteral("LowPrice"),    QStringLiteral("Yield"),
    QStringLiteral("website"),
};

QString selectColumns()
{
    return kColumns.join(QStringLiteral(", "));
}

// The new row's ID first, then its columns.
QString insertStatement()
{
    QStringList marks;
    for (qsizetype i = 0; i <= kColumns.size(); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO Stocks (ID, %1) VALUES (%2)").arg(selectColumns(), marks.join(u','));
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
    // Another library, only read, opened as the program opens its own.
    QSqlDatabase &openForReading(const QString &path)
    {
        connect(m_db, m_name, path, &m_error, true);
        return m_db;
    }
    // A new file; URIs allowed, so that a library read as unchanging can be attached by its own.
    QSqlDatabase &create(const QString &path)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        m_db.open();
        return m_db;
    }
    const QSqlError &error() const { return m_error; }

private:
    QString m_name;
    QSqlDatabase m_db;
    QSqlError m_error;
};

QString reason(const QString &what, const QString &why)
{
    return what + QStringLiteral("\n\n") + why;
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The same file however its path is spelled: another spelling, a symbolic link or a hard link.
bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    std::error_code error;
    return std::filesystem::equivalent(fsPath(a), fsPath(b), error) && !error;
}

bool isBusy(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 5 || code == 6; // SQLITE_BUSY, SQLITE_LOCKED
}

void removePart(const QString &part)
{
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
}

// What exports killed part-way left in the target's folder, whatever their targets' names:
// ".<name>.<uuid>.part" and its journal.
void removeStaleParts(const QFileInfo &target)
{
    static const QRegularExpression stale(
        QStringLiteral("^\\..+\\.[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\.part(-journal)?$"));
    const QDir folder = target.dir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (stale.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

// Why an export must not replace the chosen file, or empty: the user means a new file or an
// export to replace, never the library the program works on or one of its other files.
QString notAnExportTarget(const QSqlDatabase &db, const QFileInfo &chosen)
{
    const QString named = QDir::toNativeSeparators(chosen.filePath());
    if (!chosen.exists())
        return {};
    if (!chosen.isFile())
        return QStringLiteral("%1 is not an ordinary file, so no export can replace it.").arg(named);
    if (sameFile(chosen.filePath(), fileOf(db)))
        return QStringLiteral("%1 is the library open in the program, so an export cannot replace it. Choose another "
                              "name for the export.")
            .arg(named);
    for (const QString &own : {paths::symbolsDatabaseFile(), paths::settingsFile(), paths::windowSizeFile()}) {
        if (sameFile(chosen.filePath(), own))
            return QStringLiteral(
                       "%1 is one of the program's own files, so an export cannot replace it. Choose another "
                       "name for the export.")
                .arg(named);
    }
    return {};
}

// The library's text encoding as SQLite names it ("UTF-8", "UTF-16le", "UTF-16be"); "UTF-8"
// when it cannot be read, so that nothing but those names is ever put into a statement.
QString textEncoding(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA encoding")) && query.next()) {
        const QString name = query.value(0).toString();
        if (name == u"UTF-16le" || name == u"UTF-16be")
            return name;
    }
    return QStringLiteral("UTF-8");
}

bool attachLibrary(QSqlDatabase &db, const QString &libraryPath, QSqlError *error)
{
    QSqlQuery attach(db);
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS library"));
    attach.addBindValue(libraryPath);
    if (attach.exec())
        return true;
    *error = attach.lastError();
    return false;
}

// Makes the export's tables in the new file `db` and copies the Stocks rows with these IDs, in this
// order, from the library file at `libraryPath` as rows 1, 2, 3 ..., in SQL and in one transaction:
// the library is attached for the copy and only read. The rows that are gone are left out. The
// number copied, or nothing on failure.
std::optional<qint64> buildExport(QSqlDatabase &db, const QString &libraryPath, const QVector<qint64> &ids,
                                  QSqlError *error)
{
    if (!attachLibrary(db, libraryPath, error))
        return std::nullopt;
    const auto jsonIds = [](const QVector<qint64> &list) {
        QStringList texts;
        texts.reserve(list.size());
        for (qint64 id : list)
            texts.append(QString::number(id));
        return u'[' + texts.join(u',') + u']';
    };
    std::optional<qint64> copied;
    {
        Transaction transaction(db);
        for (const QString &statement : exportTableStatements()) {
            QSqlQuery create(db);
            transaction.exec(create, statement);
        }
        // The places of the IDs still in the library, so that the copies are numbered in their
        // order without gaps, and no row is sorted with its study.
        QSqlQuery found(db);
        found.setForwardOnly(true);
        found.prepare(QStringLiteral("SELECT j.key FROM json_each(?) j JOIN library.Stocks s ON s.ID = j.value"));
        found.addBindValue(jsonIds(ids));
        QVector<qsizetype> places;
        if (transaction.exec(found)) {
            while (found.next())
                places.append(qsizetype(found.value(0).toLongLong()));
            if (found.lastError().isValid())
                transaction.fail(found.lastError());
        }
        found.finish();
        std::sort(places.begin(), places.end());
        QVector<qint64> present;
        present.reserve(places.size());
        for (qsizetype place : places)
            present.append(ids[place]);
        // One statement for every row, the IDs bound as one JSON array: the studies go from file to
        // file inside SQLite and never pass through the program.
        QSqlQuery copy(db);
        copy.prepare(QStringLiteral("INSERT INTO main.Stocks (ID, %1) SELECT j.key + 1, %2 FROM json_each(?) j "
                                    "JOIN library.Stocks s ON s.ID = j.value")
                         .arg(selectColumns(), QStringLiteral("s.") + kColumns.join(QStringLiteral(", s."))));
        copy.addBindValue(jsonIds(present));
        transaction.exec(copy);
        copy.finish();
        if (transaction.commit())
            copied = present.size();
        else
            *error = transaction.error();
    }
    QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE library"));
    return copied;
}

// These IDs but those whose rows a damaged library cannot give whole, counted in `unreadable`.
// Each row is read alone and outside any transaction, since a read of a damaged page ends the
// transaction it runs in. Nothing when the library cannot be read at all.
std::optional<QVector<qint64>> readableIds(QSqlDatabase &db, const QString &libraryPath, const QVector<qint64> &ids,
                                           qint64 *unreadable, QSqlError *error)
{
    if (!attachLibrary(db, libraryPath, error))
        return std::nullopt;
    std::optional<QVector<qint64>> readable = QVector<qint64>();
    {
        QSqlQuery read(db);
        read.setForwardOnly(true);
        read.prepare(QStringLiteral("SELECT %1 FROM library.Stocks WHERE ID = ?").arg(selectColumns()));
        for (const qint64 id : ids) {
            read.bindValue(0, id);
            if (read.exec() && (read.next() || !read.lastError().isValid())) {
                readable->append(id);
            } else if (isDamageFailure(read.lastError())) {
                ++*unreadable;
            } else {
                *error = read.lastError();
                readable.reset();
                break;
            }
            read.finish();
        }
    }
    QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE library"));
    return readable;
}

} // namespace

const QStringList &exportTableStatements()
{
    static const QStringList statements = {
        QStringLiteral("create table Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
                       "UpdateDate date, Price varchar, PriceDate date, SSG varchar, Projection varchar, "
                       "Description varchar, Notes varchar, HighPrice varchar, LowPrice varchar, Yield varchar, "
                       "website varchar)"),
        QStringLiteral(
            "create table PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
        QStringLiteral("create table Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
                       "Shares varchar, Cost varchar, Price varchar, PriceDate date, SSGid varchar)"),
        QStringLiteral(
            "create table InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
    };
    return statements;
}

TransferResult exportStudies(const QSqlDatabase &db, const QString &path, const QVector<qint64> &ids)
{
    const QString what = QStringLiteral("Unable to export database");
    TransferResult result;
    const QFileInfo chosen(path);
    if (const QString refusal = notAnExportTarget(db, chosen); !refusal.isEmpty()) {
        result.message = reason(what, refusal);
        return result;
    }
    // Through a link, the file it names is replaced and the link stays.
    const QFileInfo target(chosen.exists() ? chosen.canonicalFilePath() : chosen.absoluteFilePath());
    removeStaleParts(target);
    const QString building = target.dir().filePath(
        QStringLiteral(".%1.%2.part").arg(target.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces)));
    QSqlError error;
    bool copied = false;
    {
        OtherFile other;
        QSqlDatabase &created = other.create(building);
        if (!created.isOpen()) {
            result.message = reason(QStringLiteral("Database Error"),
                                    QStringLiteral("There was an error when creating the database."));
            removePart(building);
            return result;
        }
        // The file is removed when the export fails, so its journal need not reach the disk; kept in
        // memory, it still rolls back a failed copy before the second one from a damaged library.
        QSqlQuery pragma(created);
        pragma.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        // An attached file must share the text encoding of the file it is attached to; a new file
        // takes UTF-8 unless told otherwise before its first table.
        const QString libraryEncoding = textEncoding(db);
        if (libraryEncoding != u"UTF-8" &&
            !pragma.exec(QStringLiteral("PRAGMA encoding = '%1'").arg(libraryEncoding))) {
            error = pragma.lastError();
        } else {
            pragma.finish();
            std::optional<qint64> rows = buildExport(created, db.databaseName(), ids, &error);
            if (!rows && isDamageFailure(error)) {
                // From a damaged library, every study that can still be read.
                if (const auto readable = readableIds(created, db.databaseName(), ids, &result.leftOut, &error))
                    rows = buildExport(created, db.databaseName(), *readable, &error);
            }
            copied = rows.has_value();
            result.rows = rows.value_or(0);
        }
    }
    if (!copied)
        result.message = reason(what, error.text());
    if (!result.message.isEmpty()) {
        removePart(building);
        return result;
    }
    // The dialog has confirmed replacing an existing file: one rename over it, so that there is
    // never a moment without either file.
    std::error_code renamed;
    std::filesystem::rename(fsPath(building), fsPath(target.filePath()), renamed);
    if (renamed) {
        removePart(building);
        result.rows = 0;
        result.message = reason(what, QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(path)));
        return result;
    }
    if (result.leftOut > 0)
        result.message = QStringLiteral("%1 of %2 studies exported. %3 could not be read from the damaged library "
                                        "and were left out.")
                             .arg(result.rows)
                             .arg(result.rows + result.leftOut)
                             .arg(result.leftOut);
    result.ok = true;
    return result;
}

TransferResult importStudies(QSqlDatabase &db, const QString &path)
{
    const QString what = QStringLiteral("Unable to import database");
    const QString named = QDir::toNativeSeparators(path);
    const QString notALibrary = QStringLiteral("%1 is not a stock library.").arg(named);
    const QString busy =
        QStringLiteral("%1 is busy: another program is using it. Try again when it has finished.").arg(named);
    TransferResult result;
    if (!QFileInfo(path).isFile()) {
        result.message = reason(what, notALibrary);
        return result;
    }
    if (sameFile(path, fileOf(db))) {
        result.message = reason(
            what, QStringLiteral("%1 is the library open in the program: its studies are here already.").arg(named));
        return result;
    }
    OtherFile other;
    QSqlDatabase &source = other.openForReading(path);
    // One read of the whole file: what is checked is what is copied.
    source.transaction();
    QSqlQuery probe(source);
    if (!source.isOpen() || !probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QSqlError &failure = source.isOpen() ? probe.lastError() : other.error();
        result.message = reason(what, isBusy(failure) ? busy : notALibrary);
        return result;
    }
    probe.finish();
    // Libraries from before the website column come across with none.
    const bool hasWebsite = checkForField(source, QStringLiteral("Stocks"), QStringLiteral("website"));
    if (!hasLibraryColumns(source)) {
        result.message = reason(what, notALibrary + QStringLiteral(" It has no Stocks table of a library's columns."));
        return result;
    }
    // Each study is read again by its ID once checked, so an ID shared by two is no proper one.
    if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM Stocks WHERE typeof(ID) <> 'integer' OR ID IN "
                                   "(SELECT ID FROM Stocks GROUP BY ID HAVING count(*) > 1)")) ||
        !probe.next() || probe.value(0).toLongLong() != 0) {
        result.message = reason(what, notALibrary + QStringLiteral(" Some of its studies have no proper ID."));
        return result;
    }
    probe.finish();

    QString columns = selectColumns();
    if (!hasWebsite)
        columns.replace(QStringLiteral("website"), QStringLiteral("NULL"));
    // Types and sizes are looked at in SQL, so that binary data and a text larger than any study
    // never come into memory: only the rows that pass are read, one at a time. SQLite counts a
    // text's characters, never more than its bytes, which the study's check counts once read.
    QStringList types{QStringLiteral("typeof(SSG) = 'text'")};
    QStringList sizes;
    for (const QString &column : kColumns) {
        if (column != QLatin1String("website") || hasWebsite) {
            types.append(QStringLiteral("typeof(%1) <> 'blob'").arg(column));
            sizes.append(QStringLiteral("ifnull(length(%1), 0) <= %2").arg(column).arg(study::kLargestStudy));
        }
    }
    const QString fits = (types + sizes).join(QStringLiteral(" AND "));
    // The ticker of a row too large to take, to name it by.
    const QString oversized = QStringLiteral("CASE WHEN NOT (%1) AND typeof(StockTicker) = 'text' THEN "
                                             "substr(StockTicker, 1, %2) END")
                                  .arg(sizes.join(QStringLiteral(" AND ")))
                                  .arg(text::kShownInLine + 1);
    QStringList tooLarge;
    const auto leaveOut = [&](const QVariant &ticker) {
        ++result.leftOut;
        if (!ticker.toString().isEmpty())
            tooLarge.append(ticker.toString());
    };
    QSqlQuery list(source);
    list.setForwardOnly(true);
    QSqlQuery read(source);
    read.prepare(QStringLiteral("SELECT %1 FROM Stocks WHERE ID=?").arg(columns));
    const int ssgColumn = kColumns.indexOf(QStringLiteral("SSG"));

    Transaction transaction(db);
    QSqlQuery write(db);
    write.prepare(insertStatement());
    const auto failed = [&](const QSqlError &error) {
        transaction.fail(error);
        result.rows = 0;
        result.message = reason(what, isBusy(error) ? busy : error.text());
        return result;
    };
    if (!list.exec(QStringLiteral("SELECT ID, %1, %2 FROM Stocks ORDER BY ID").arg(fits, oversized)))
        return failed(list.lastError());
    std::optional<qint64> nextId = newStockId(db);
    if (!nextId)
        return failed(db.lastError());
    while (list.next()) {
        if (!list.value(1).toBool()) {
            leaveOut(list.value(2));
            continue;
        }
        read.bindValue(0, list.value(0));
        if (!read.exec() || !read.next())
            return failed(read.lastError());
        const QByteArray ssg = read.value(ssgColumn).toString().toUtf8();
        if (!study::studyFileText(ssg, named, study::Taker::Library).ok) {
            leaveOut(ssg.size() > study::kLargestStudy ? read.value(kColumns.indexOf(QStringLiteral("StockTicker")))
                                                       : QVariant());
            read.finish();
            continue;
        }
        write.bindValue(0, *nextId > 0 ? QVariant(*nextId) : QVariant(QMetaType::fromType<qint64>()));
        for (int column = 0; column < kColumns.size(); ++column)
            write.bindValue(column + 1, read.value(column));
        read.finish();
        if (!transaction.exec(write))
            break;
        ++result.rows;
        if (*nextId > 0)
            *nextId = *nextId < std::numeric_limits<qint64>::max() ? *nextId + 1 : 0;
    }
    if (list.lastError().isValid())
        return failed(list.lastError());
    list.finish();
    write.finish();
    if (!transaction.commit()) {
        result.rows = 0;
        result.message = reason(what, transaction.error().text());
        return result;
    }
    if (result.leftOut > 0)
        result.message =
            QStringLiteral("%1 of %2 studies imported. %3 left out: the program could not open their study "
                           "(empty, binary, not a whole study or larger than %4).")
                .arg(result.rows)
                .arg(result.rows + result.leftOut)
                .arg(result.leftOut)
                .arg(study::shortSize(study::kLargestStudy));
    if (!tooLarge.isEmpty())
        result.message += QStringLiteral(" Larger than %1: %2.")
                              .arg(study::shortSize(study::kLargestStudy), text::cappedList(tooLarge));
    result.ok = true;
    return result;
}

} // namespace library
