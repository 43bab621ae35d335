#pragma once

#include <QString>
#include <QStringList>

namespace text {

// How many names a message lists before it counts the rest.
inline constexpr int kNamesListed = 20;

// The names joined by ", " for a message, at most `listed` of them, the rest counted:
// "T01, T02 … and 5,480 more", each as a line shows it (shownInLine). A message with thousands
// of names, or names of millions of characters, must still fit the screen.
QString cappedList(const QStringList &names, int listed = kNamesListed);

} // namespace text
