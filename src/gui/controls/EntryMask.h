#pragma once

#include <QValidator>

// A field's entry mask in the usual masked-entry notation: ">" turns the letters after it into
// capitals, "<" into small letters; "a" takes an optional letter or digit, "C" any optional
// character or a blank, "9" and "#" a digit. The mask's length bounds the text. `alsoInLetters`
// are further characters an "a" takes (a ticker's ".", ":" and "-", as in "BRK.B").
class EntryMask : public QValidator {
    Q_OBJECT

public:
    EntryMask(const QString &mask, QObject *parent = nullptr, const QString &alsoInLetters = {});
    State validate(QString &input, int &pos) const override;
    const QString &mask() const { return m_mask; }

private:
    QString m_mask;
    QString m_alsoInLetters;
};
