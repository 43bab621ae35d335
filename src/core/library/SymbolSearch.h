#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

// The ticker type-ahead: symbols that begin with the typed text and, from five characters on,
// company names that contain it.
namespace symbols {

struct Match {
    QString symbol;
    QString name; // as shown: the stored doubled apostrophes single again
};

// Only a ticker that is not empty and has no exchange prefix other than "AU:" is looked up.
bool isLookedUp(QStringView ticker);

// The matches listed for a ticker, sorted by symbol: every row of a result of up to 9 rows, else
// the first 12 rows with those without a symbol left out. `vexo` searches the Vexo service's list.
// The typed text is a pattern: "%" and "_" in it match as in LIKE. Nothing when the database
// does not answer.
std::optional<QVector<Match>> typeAheadMatches(const QSqlDatabase &db, QStringView ticker, bool vexo);

// The library window's ticker field looks up any text that is not empty and holds no ":".
bool isLibraryLookedUp(QStringView text);

// The rows the library's match list shows at a height: 12 at its form's 150, and one more for
// every further 15.
int matchListRows(int height);

// The library's matches for a text: the first `rows` rows the database gives, sorted by symbol.
// The search is the one above, its text a pattern in the same way. Nothing when the database
// does not answer.
std::optional<QVector<Match>> libraryMatches(const QSqlDatabase &db, QStringView text, bool vexo, int rows);

// The study window's company-name look-up: the name of the first symbol the database gives that
// begins with the ticker (its text a pattern as above), as shown and on one line. Nothing when no
// symbol matches or the database does not answer.
std::optional<QString> companyName(const QSqlDatabase &db, QStringView ticker);

} // namespace symbols
