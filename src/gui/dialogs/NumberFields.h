#pragma once

#include <functional>

class QLineEdit;
class QString;
class QWidget;

namespace numberfields {

// What a window keeps while a field is typed into: called as the typing begins, it gives what puts
// back, beyond the field's text, what the typing changed (a study's figures and changed mark).
using Keeper = std::function<std::function<void()>()>;

// A number field reads what was typed by the typing rules before its own handlers do, on leaving
// and on Return, Enter or Tab: thousands separators and a decimal comma give plain number text,
// and a text that is no number gets back the text the field showed before the typing, and what
// `keep` kept, and the user hears why. Its own handlers then see only number text or what it
// showed before.
void takeNumbers(QLineEdit *field, QWidget *window, Keeper keep = {});

// Tells the user, once the key that ended the typing has done its work, that a typed text was
// refused and the keeper ("field", "cell") keeps its value.
void sayNotANumber(QWidget *window, const QString &typed, const QString &keeper);
// The same for a number the keeper cannot take: `what` says what it takes ("an amount of 0 or more").
void sayNotTaken(QWidget *window, const QString &typed, const QString &what, const QString &keeper);

} // namespace numberfields
