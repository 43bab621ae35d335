/*
 * Checks the whole-number scaling of sizes, the text size a control record stores and the texts
 * reported for an error. Scaling takes two steps, percent and then scaled, and each cuts its
 * result toward zero.
 */
#include "elastic/ElasticLayout.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace elastic;

TEST(ElasticScale, PercentagesAndScaledValuesTruncateTowardZero)
{
    // 800 / 795 is 100.6 % and is cut to 100 before it is applied, so 10 stays 10. At 125 %, 10
    // gives 12.5 and so 12.
    struct Case {
        qint64 current, initial, value, expected;
    } cases[] = {
        {1000, 800, 10, 12},                        // 125 %
        {1000, 800, 75, 93},   {1000, 800, 13, 16}, // a 13-point font
        {800, 795, 10, 10},                         // 100 %
        {790, 795, 10, 9},                          // 99 %
        {1200, 800, -15, -22},                      // 150 %, not −23
        {856, 800, 13, 13},                         // 107 %
        {864, 800, 13, 14},                         // 108 %
    };
    for (const auto &c : cases)
        EXPECT_EQ(scaled(percent(c.current, c.initial), c.value), c.expected)
            << c.current << "/" << c.initial << " of " << c.value;
    // An initial size of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(percent(500, 0), 0);
}

TEST(ElasticScale, RecordStoresZeroTextSizeAs13)
{
    ElasticWindowControl rec;
    EXPECT_EQ(rec.TextSize(), 0);
    // Only the setter turns 0 into 13; a new record still reads 0.
    rec.setTextSize(0);
    EXPECT_EQ(rec.TextSize(), 13);
    rec.setTextSize(11);
    EXPECT_EQ(rec.TextSize(), 11);
}

TEST(ElasticScale, ErrorTextNamesTheFailure)
{
    // Throws for real, so that the texts are found from the exception pointer alone.
    auto failureOf = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return std::current_exception();
        }
    };
    EXPECT_EQ(failureTypeText(failureOf(std::out_of_range("index 4"))), "Out Of Bounds Exception");
    EXPECT_EQ(failureTypeText(failureOf(std::bad_cast())), "Illegal Cast Exception");
    EXPECT_EQ(failureTypeText(failureOf(std::runtime_error("x"))), "Runtime Exception");
    EXPECT_EQ(failureTypeText(failureOf(42)), "Unknown Exception");
    EXPECT_EQ(failureMessage(failureOf(std::out_of_range("index 4"))), "index 4");
    EXPECT_EQ(failureMessage(failureOf(42)), "");

    EXPECT_EQ(errorText(QStringLiteral("Nil Object Exception"), QString()),
              "An Elastic Window error occurred.\n\nType: Nil Object Exception\nMessage: \n");
}
