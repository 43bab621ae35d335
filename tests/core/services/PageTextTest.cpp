/*
 * Checks the text helpers that cut values out of pages: windows around a marker, rows of table
 * cells, and month names. Where the text does not fit, windowAfter and upTo give nullopt and the
 * month functions an empty string.
 */
#include "services/PageText.h"

#include <gtest/gtest.h>

using namespace pagetext;

TEST(PageText, AWindowIsCutAfterItsMarkerOrNotAtAll)
{
    // The offset counts from the start of the marker, which is matched without regard to case:
    // Price begins at 5, so offset 11 lands at 16, on the 1 of 12.50.
    const QString page = QStringLiteral("xx<b>Price</b>: 12.50</td>");
    EXPECT_EQ(windowAfter(page, u"price", 0, 5), QStringLiteral("Price"));
    EXPECT_EQ(windowAfter(page, u"PRICE", 11, 40), QStringLiteral("12.50</td>")) << "fewer where the page ends";
    EXPECT_EQ(windowAfter(page, u"Range", 0, 5), std::nullopt);
    EXPECT_EQ(windowAfter(page, u"Price", 200, 5), std::nullopt);
    EXPECT_EQ(upTo(u"12.50</TD>", u"</td>"), QStringLiteral("12.50"));
    EXPECT_EQ(upTo(u"12.50", u"<"), std::nullopt);
}

TEST(PageText, AStatementRowGivesItsCellValues)
{
    // Each cell value is followed by a star and loses its commas and blanks. Reading stops at the
    // first closing row tag, so the 9 is left out.
    const struct {
        const char *row;
        bool spans;
        const char *values;
    } cases[] = {
        {"<td>12.50</td>\n<td> -87 </td></tr><td>9</td>", false, "12.50*-87*"},
        {"<TD>1,234</TD><td>1 234</td>\t</tr>", false, "1234*1234*"},
        {"<td><span>5</span></td><td><span>6</span></td></tr>", true, "5*6*"},
        {"<td>12.50</td><td>7</td>", false, ""}, // no "</tr>"
        {"", true, ""},
        {"<td>1</td>\r\n</tr>", false, "1*\r"}, // a carriage return stays
        // The other cell kind than the row uses: the whole row as one field, tags and all.
        {"<td>1</td><td>2</td></tr>", true, "<td>1</td><td>2</td>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(statementRow(QString::fromLatin1(c.row), c.spans), c.values) << c.row;
}

TEST(PageText, MonthNamesAndTheirDays)
{
    const struct {
        const char *name;
        const char *number;
        const char *days;
    } cases[] = {
        {"JAN", "1", "31"}, {"feb", "2", "28"},  {"Jun", "6", "30"}, {"DEC", "12", "31"},
        {"", "", ""},       {"JANUARY", "", ""}, {"JAN.", "", ""},   {" JAN", "", ""},
    };
    for (const auto &c : cases) {
        const QString number = monthNumber(QString::fromLatin1(c.name));
        EXPECT_EQ(number, c.number) << c.name;
        // An unknown name gives an empty number, which toLongLong turns into 0, and month 0 has no
        // days.
        EXPECT_EQ(monthDays(number.toLongLong()), c.days) << c.name;
    }
    EXPECT_EQ(monthDays(0), "");
    EXPECT_EQ(monthDays(13), "");
    EXPECT_EQ(monthDays(-1), "");
}
