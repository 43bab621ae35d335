#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <optional>

// The library database file: its tables, how a new one is made and how an older one is extended.
namespace library {

// The seven creating statements of a new library, in the order they run.
const QStringList &creatingStatements();
extern const char *const kAddWebsiteColumn;
const QStringList &orderTableStatements(); // Version, ListOrder, iListOrder for an older library

// Opens a connection named `connectionName` on an existing file and checks that SQLite can read it.
// Read-only, a library in WAL mode in a folder that takes no new file is opened as unchanging (its
// name is then a "file:" URI), provided no log beside it holds anything.
bool connect(QSqlDatabase &db, const QString &connectionName, const QString &path, QSqlError *error,
             bool readOnly = false);

// The connection's file as it was named, also when its name is a "file:" URI.
QString pathOf(const QSqlDatabase &db);
// The connection's file, canonical while it exists: two names of one file give the same text.
QString fileOf(const QSqlDatabase &db);

// What SQLite's quick check finds wrong with the file; nothing when it finds it whole or cannot tell.
std::optional<QString> damage(const QSqlDatabase &db);
// The same check on a thread of its own, through a read-only connection of its own, so that the
// caller can go on meanwhile: a large library's check reads the whole file. `answered`, when given,
// runs on that thread once the answer is ready. take() waits for it, and checks on the caller's
// connection when the thread could not.
class DamageCheck {
public:
    explicit DamageCheck(const QSqlDatabase &db, std::function<void()> answered = {});
    ~DamageCheck();
    DamageCheck(const DamageCheck &) = delete;
    DamageCheck &operator=(const DamageCheck &) = delete;
    std::optional<QString> take(const QSqlDatabase &db);

private:
    std::future<std::optional<std::optional<QString>>> m_check;
};

// True when a failed statement failed because the file or its folder cannot be written.
bool isReadOnlyFailure(const QSqlError &error);
// True when a failed statement failed because the file is damaged.
bool isDamageFailure(const QSqlError &error);

// Runs statements in one transaction; on any failure rolls back and reports the failing one.
bool runInTransaction(QSqlDatabase &db, const QStringList &statements, QSqlError *error);

bool createTables(QSqlDatabase &db, QSqlError *error);

bool hasTable(const QSqlDatabase &db, const QString &name); // letter case ignored
bool checkForField(const QSqlDatabase &db, const QString &table, const QString &column);
// True when the file has a Stocks table of every column a library's studies are read from (the
// website column aside: an older library has none yet).
bool hasLibraryColumns(const QSqlDatabase &db);

// Adds the website column when it is missing; true when nothing needed doing.
bool addMissingWebsiteColumn(QSqlDatabase &db, QSqlError *error);
// Adds Version, ListOrder and iListOrder when Version is missing.
bool addMissingOrderTables(QSqlDatabase &db, QSqlError *error);

// Rows of Stocks, or -1 when the table cannot be counted.
qint64 countStocks(const QSqlDatabase &db);

} // namespace library
