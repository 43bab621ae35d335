/*
 * Checks that text longer than a bound is cut to it in two ways: with an ellipsis that counts
 * towards the bound for a line, and without one for a field.
 */
#include "text/ShownText.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownText, ALongTextIsCutToTheBoundAndNeverSplitsACharacter)
{
    const QString clef = QStringLiteral("\U0001D11E"); // two UTF-16 units
    const struct {
        const char *what;
        QString text;
        // The bound counts UTF-16 units. AB and two clefs make 6, so a line of 4 keeps only AB and
        // the mark, as a third unit would be half a clef.
        qsizetype most;
        QString inLine, inField;
    } cases[] = {
        {"fits", QStringLiteral("ACME"), 4, QStringLiteral("ACME"), QStringLiteral("ACME")},
        {"empty", QString(), 4, QString(), QString()},
        {"one over", QStringLiteral("ACMES"), 4, QStringLiteral("ACM\u2026"), QStringLiteral("ACME")},
        {"a pair at the cut", QStringLiteral("AB") + clef + clef, 4, QStringLiteral("AB\u2026"),
         QStringLiteral("AB") + clef},
        {"a pair before the mark", QStringLiteral("A") + clef + QStringLiteral("BC"), 4,
         QStringLiteral("A") + clef + QStringLiteral("\u2026"), QStringLiteral("A") + clef + QStringLiteral("B")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text::shownInLine(c.text, c.most), c.inLine);
        EXPECT_EQ(text::shownInField(c.text, c.most), c.inField);
        EXPECT_EQ(text::isCutInField(c.text, c.most), c.inField != c.text);
    }
    // No bound is passed below, so the defaults must equal the constants.
    const QString name(100'000, u'N');
    EXPECT_EQ(text::shownInLine(name).size(), text::kShownInLine);
    EXPECT_EQ(text::shownInField(name).size(), text::kShownInField);
}

} // namespace
