#pragma once

#include <QSqlDatabase>
#include <QSqlError>

// A repair that nothing in the program runs: it makes sure the symbol list knows both Berkshire
// share classes, and rebuilds a library whose Stocks table came from a library export (date-typed
// UpdateDate and PriceDate) in the layout the library creates for itself.
namespace library {

enum class RepairStep { Done, SymbolsFailed, ConversionFailed };

struct RepairResult {
    RepairStep step = RepairStep::Done;
    QSqlError error;
};

RepairResult repair(QSqlDatabase &symbolsDb, QSqlDatabase &stocksDb);

} // namespace library
