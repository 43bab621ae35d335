#include "printing/ListGeometry.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace listprint;

TEST(ListGeometry, PointsAndTextSizesFollowTheResolution)
{
    EXPECT_EQ(pixelScale(72, 4), 4);
    EXPECT_EQ(pixelScale(300, 4), 16);
    EXPECT_EQ(pixelScale(300, 2), 8);
    EXPECT_EQ(pixelScale(300, 1), 4);
    EXPECT_EQ(textScale(72, 13), 7);
    EXPECT_EQ(textScale(300, 13), 32);
    EXPECT_EQ(textScale(72, 12), 7);
}

TEST(ListGeometry, TableWidthFromTheWidthText)
{
    struct Case {
        int available;
        const char *text;
        int width;
    };
    const Case cases[] = {
        {582, "100%", 580}, {582, "50%", 290},   {582, "400", 400},  {582, "", 580},
        {582, "wide", 580}, {582, " 75% ", 435}, {582, "75 %", 435},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageWidth(c.available, QString::fromLatin1(c.text)), c.width) << c.text;
}

TEST(ListGeometry, ColumnWidthsFromTheListsWidthText)
{
    struct Case {
        int dpi;
        int pageWidth;
        const char *text;
        int columns;
        QVector<int> widths;
    };
    const Case cases[] = {
        {72, 580, "30%,*,2*", 3, {171, 133, 266}},
        {72, 580, "30%,100,*,0", 4, {170, 104, 294, 0}},
        {300, 2518, "50,0,12.5%,*", 4, {225, 0, 296, 1947}},
        {72, 580, "40%,3*,x*", 3, {228, 258, 86}},
        {72, 580, "60%,60%,*", 3, {343, 343, -114}},
        // Entries that look like 0 but are not exactly "0" are absolute widths of 0 points.
        {72, 580, "0,00,0.0", 3, {0, 4, 4}},
        // A blank entry and unusual share counts.
        {72, 580, "30%,", 2, {172, 404}},
        {72, 580, "50%*,0*,-2*,1.5*", 4, {500, 10, 10, 10}},
        {72, 580, "100", 1, {104}},
        // The comparison list names its first column only; the others share the rest.
        {72, 580, "30%", 6, {168, 78, 78, 78, 78, 78}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(columnWidths(c.dpi, c.pageWidth, QString::fromLatin1(c.text), c.columns), c.widths) << c.text;
}

TEST(ListGeometry, TextsShortenFromTheirEnd)
{
    // Every character one unit wide.
    const auto measure = [](const QString &text) { return double(text.size()); };
    struct Case {
        const char *text;
        int width;
        const char *shown;
    };
    const Case cases[] = {
        {"Northwind", 10, "Northwind"},  // within width - 1: unchanged
        {"Northwind", 9, "Northwin..."}, // with "..." it may reach below width + 6
        {"Abcdefghijklmnopqrst", 10, "Abcdefghijkl..."},
        {"Ab", 0, "A..."},
        {"Ab", -4, "..."}, // not even one character fits
        {"", -4, "..."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(truncated(QString::fromLatin1(c.text), c.width, measure), QString::fromLatin1(c.shown))
            << c.text << " " << c.width;
}
