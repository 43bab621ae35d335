/*
 * Puts one table of LIKE cases to an in-memory SQLite database and to text::sqlLike, and expects
 * the same answer from both. Each row binds its strings to one of two prepared statements, with or
 * without ESCAPE, and then hands the same strings to the function. A row that fails on SQLite
 * points to a wrong table; one that fails only on the function points to a wrong match.
 */
#include "text/SqlLike.h"
#include "SqlHelpers.h"

#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

// Each case is also put to SQLite itself, so the table states the database's behaviour, not ours.
TEST(SqlLike, AnswersAsSQLiteDoes)
{
    const struct {
        const char *text;
        const char *pattern;
        const char *escape; // "" for none
        bool expected;
    } cases[] = {
        {"ABC", "ABC", "", true},
        {"abc", "ABC", "", true}, // ASCII letters match in either case
        {"ABCD", "ABC", "", false},
        {"ABC", "ABC%", "", true},
        {"XABC", "ABC%", "", false},
        {"", "%", "", true},
        {"", "_", "", false},
        {"", "%%", "", true},
        {"AB", "A_", "", true},
        {"A", "A_", "", false},
        {"ABC", "A_", "", false},
        {"Company Number 12 Inc", "%NUMBER 1%", "", true},
        {"Company Number 12 Inc", "%NUMBER 3%", "", false},
        {"Company", "%_", "", true},
        {"Company", "%_%_%y", "", true},
        {"Co", "%_%_%_", "", false},
        {"aXbXc", "%X_X%", "", true},
        {"aXbYc", "%X_X%", "", false},
        {"aXbXc", "%X_X_", "", true},
        {"mississippi", "%SS%SS%PI", "", true},
        {"mississippi", "%SS%SS%SS%", "", false},
        {"café", "CAFÉ", "", false}, // outside ASCII, case counts
        {"CAFÉ", "%fé", "", false},
        {"café", "%fé", "", true},
        {"Ærø", "ÆR_", "", true},
        {"straße", "STRASSE", "", false},
        {"STRASSE", "strasse", "", true},
        {"\u212A", "k", "", false}, // the Kelvin sign is no ASCII K
        {"x😀y", "X_Y", "", true},   // one character, though two UTF-16 units
        {"x😀y", "X__Y", "", false},
        {"😀", "%😀%", "", true},
        {"100% Pure", "100\\%%", "\\", true},
        {"1000 Pure", "100\\%%", "\\", false},
        {"Pure_Co", "%\\_C%", "\\", true},
        {"PureXCo", "%\\_C%", "\\", false},
        {"a\\b", "A\\\\B", "\\", true},
        {"ab", "AB\\", "\\", false}, // an escape that ends the pattern
        {"A%", "A!%", "!", true},
        {"AB", "A!%", "!", false},
    };
    QSqlDatabase db = openTestDatabase(QStringLiteral(":memory:"), QStringLiteral("like-test"));
    {
        // The inner scope destroys both queries before the connection goes, as Qt wants no query
        // left on a connection that is removed.
        QSqlQuery withEscape(db), without(db);
        ASSERT_TRUE(withEscape.prepare(QStringLiteral("SELECT ? LIKE ? ESCAPE ?")));
        ASSERT_TRUE(without.prepare(QStringLiteral("SELECT ? LIKE ?")));
        for (const auto &c : cases) {
            const QString text = QString::fromUtf8(c.text), pattern = QString::fromUtf8(c.pattern),
                          escape = QString::fromUtf8(c.escape);
            // SQLite raises an error for an ESCAPE string that is not exactly one character, so an
            // empty escape cannot be bound and takes the statement without the clause.
            QSqlQuery &query = escape.isEmpty() ? without : withEscape;
            query.addBindValue(text);
            query.addBindValue(pattern);
            if (!escape.isEmpty())
                query.addBindValue(escape);
            // exec() leaves the query before its first row, so next() must succeed before value(0)
            // is read.
            ASSERT_TRUE(query.exec() && query.next());
            EXPECT_EQ(query.value(0).toBool(), c.expected) << "SQLite: " << c.text << " LIKE " << c.pattern;
            // A null QChar stands for no escape character.
            EXPECT_EQ(text::sqlLike(text, pattern, escape.isEmpty() ? QChar() : escape.front()), c.expected)
                << c.text << " LIKE " << c.pattern;
        }
    }
    // The handle is dropped first, since a QSqlDatabase copy still held keeps its connection in
    // use.
    db = QSqlDatabase();
    closeTestDatabase(QStringLiteral("like-test"));
}

} // namespace
