/*
 * Checks typed text against a mask, one character per slot, and rewrites it in place in the case
 * the mask asks for. It answers Invalid or Acceptable with nothing between, so text shorter than
 * the mask, even empty, passes.
 */
#include "controls/EntryMask.h"

EntryMask::EntryMask(const QString &mask, QObject *parent, const QString &alsoInLetters)
    : QValidator(parent), m_mask(mask), m_alsoInLetters(alsoInLetters)
{
}

QValidator::State EntryMask::validate(QString &input, int &) const
{
    int slot = 0;
    int caseShift = 0; // 1 capitals, -1 small letters
    for (qsizetype i = 0; i < input.size(); ++i) {
        QChar rule;
        // Case marks use up no character: under ">aa" the text "x1" becomes "X1", and a third
        // character finds no rule left.
        while (slot < m_mask.size()) {
            const QChar c = m_mask[slot++];
            if (c == u'>')
                caseShift = 1;
            else if (c == u'<')
                caseShift = -1;
            else {
                rule = c;
                break;
            }
        }
        if (rule.isNull())
            return Invalid; // longer than the mask
        // The case is changed before the test, so a literal is compared with the changed
        // character.
        QChar ch = input[i];
        if (caseShift > 0)
            ch = ch.toUpper();
        else if (caseShift < 0)
            ch = ch.toLower();
        const bool fits = rule == u'a'                     ? ch.isLetterOrNumber() || m_alsoInLetters.contains(ch)
                          : rule == u'C'                   ? true
                          : (rule == u'9' || rule == u'#') ? ch.isDigit()
                                                           : ch == rule;
        if (!fits)
            return Invalid;
        input[i] = ch;
    }
    return Acceptable;
}
