#pragma once

#include <QString>
#include <QStringList>

// Compares entries ("name=value", one a line) with the golden file tests/data/golden/<name>.txt.
// With MERIVANE_UPDATE_GOLDEN set, writes the file instead (scripts/update-goldens), so a
// deliberate change of the outputs is one command and a reviewed diff.
void expectGolden(const QString &name, const QStringList &entries);

// One entry of a golden file: line ends inside a value are escaped, so an entry stays one line.
QString goldenEntry(const QString &name, const QString &value);
