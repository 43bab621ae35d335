#pragma once

#include <QValidator>

// A field's entry mask in the usual masked-entry notation: ">" turns the letters after it into
// capitals, "<" into small letters; "a" takes an optional letter or digit, "C" any optional
// character or a blank, "9" and "#" a digit. The mask's length bounds the text.
class EntryMask : public QValidator {
    Q_OBJECT

public:
    EntryMask(const QString &mask, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;
    const QString &mask() const { return m_mask; }

private:
    QString m_mask;
};
