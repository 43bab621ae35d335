#pragma once

#include <QString>

// The member lists of portfolios (Stocks IDs) and investment portfolios (Investments IDs):
// decimal IDs joined by "," in the order they were added. Items are compared whole, so 1 is no
// member of "11,12". After a removal a list may end in "," or hold an empty item, which names
// no row.
namespace idlist {

bool holds(const QString &list, qint64 id);

// A portfolio's addition: a list that ends in "," takes the ID without another ",".
QString addToPortfolio(const QString &list, qint64 id);
// An investment portfolio's addition: always "," and the ID after a non-empty list.
QString addToInvestments(const QString &list, qint64 id);

// Takes out every item equal to the ID with the "," after it (a last item alone, so the list
// then ends in ","), then closes up ",,," and ",," to ",".
QString remove(const QString &list, qint64 id);

} // namespace idlist
