#pragma once

#include <functional>

class QLineEdit;
class QString;
class QWidget;

namespace numberfields {

// What a window keeps while a field is typed into, given as the typing begins: what puts back,
// beyond the field's text, what a refused typing changed (a study's figures and changed mark), and
// what follows a typing taken once the field's own handlers are done (a study left as it was
// gets back its changed mark as it was).
struct Kept {
    std::function<void()> putBack;
    std::function<void()> taken;
};
using Keeper = std::function<Kept()>;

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
