#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What the page readers share: values cut out of a page by a marker and a fixed window after it,
// a statement table's row, and month names. Markers and tags are found without regard to case.
namespace pagetext {

// The `length` characters that begin `offset` characters after the first character of the first
// `marker` (fewer where the page ends first); nothing when the page lacks the marker.
std::optional<QString> windowAfter(QStringView page, QStringView marker, qsizetype offset, qsizetype length);

// The text before the first `end`; nothing when `end` does not occur.
std::optional<QString> upTo(QStringView text, QStringView end);

// The values of one statement-table row: the text before its "</tr>", with the cell openings
// ("<td><span>" when `spanCells`, otherwise "<td>"), thousands separators, blanks, tabs and line
// feeds removed, and each cell closing written "*". So field k of the result split at "*" is the
// k-th cell's value, and an empty field follows the last. A row without "</tr>" gives "".
QString statementRow(QStringView row, bool spanCells);

// "1" for JAN to "12" for DEC, the whole name compared without regard to case; "" for any other.
QString monthNumber(QStringView name);

// The days of month 1 to 12 as text ("28" for February in every year); "" for any other number.
QString monthDays(qint64 month);

// What the user is told of the figures of a reply (`page`, "the company data") that were text of no
// finite number and not taken, each named with what it held; `held` says what their places hold now
// ("their cells are left empty"): the message of a typed figure that is no number, for a reply.
QString refusedFigures(const QString &page, const QStringList &refused, const QString &held);

} // namespace pagetext
