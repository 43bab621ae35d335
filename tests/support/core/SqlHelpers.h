#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "QtPrinters.h"

// A fresh SQLite connection on a file, for tests of the database code.
QSqlDatabase openTestDatabase(const QString &path, const QString &connectionName);
void closeTestDatabase(const QString &connectionName);

// Runs statements and fails the test on the first that fails.
void execAll(QSqlDatabase &db, const QStringList &statements);

// All rows of a query, each as its values joined by "|".
QStringList rowsOf(const QSqlDatabase &db, const QString &sql);
QStringList columnsOf(const QSqlDatabase &db, const QString &table);

// Every table of a library, each headed by its name, with its rows in ID order: compare a dump
// taken before and after a command to see what it changed.
QStringList libraryDump(const QSqlDatabase &db);

// The SHA-256 of a file's bytes, hex; empty when it cannot be read.
QString fileChecksum(const QString &path);

// The four tables of a library made before the website column and the order tables existed.
QStringList olderLibraryTables();
