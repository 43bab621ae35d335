#pragma once

#include "study/StudyLines.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// What the worksheet sections share: year flags and number helpers.
namespace worksheet {

// The study window's year exclusion flags (`DontPlot`): elements 1 to 10 are the fiscal years,
// oldest first, element 10 the last fiscal year; true leaves the year out.
using YearFlags = std::array<bool, 16>;

// The latest fiscal year (1 to 10) not left out; 0 when all ten are.
int latestYearInUse(const YearFlags &leftOut);

// The years a study stores as left out (`YearExcludedFlag` lines reading "1"), for its figures
// worked out without a study window.
YearFlags storedYearFlags(const study::StudyLines &lines);

// Shown in place of a figure without meaning: a zero denominator, a non-positive P/E, a power
// of a negative ratio.
inline const QString kNmf = QStringLiteral("NMF");

// A number as text without a mask: the shortest decimal text that reads back as the same value,
// never in exponent form, no trailing zeros or point ("20", "12.25"). Empty for NaN and infinities.
QString plainText(double value);

// The worksheet's rounding nudge before a one-decimal P/E: a positive value whose plain text
// ends in "5" gets 0.01 more, so 12.25 shows as 12.3 and 12.245 as 12.3.
double nudged(double value);

// Whether a current price's text gives a price: a number above 0. The figures measured against
// the price (its zone, the up/down ratio, the P/E ratios, the returns) need one.
bool hasPrice(QStringView price);

// The price a text gives: a number above 0, none otherwise. A price at or below 0 (a forecast
// high from a loss, a low of 0 typed or stored) is no price, nor is what rests on one.
std::optional<double> priceOf(QStringView text);

// Whether a stored line gives no figure: empty or blanks. Its figure is none, not 0.
bool isEmptyLine(QStringView text);

// Whether a P/E, PEG ratio or relative value as stored or shown is one to rank or rate: a number
// above 0. Empty, "NMF" and one below zero (from a loss) say nothing of how cheap a stock is.
bool ratesAsRatio(QStringView text);

// text::format, or "NMF" when the value is not a finite number.
QString formatOrNmf(double value, QStringView mask);

// The number a figure's text reads back as, for the steps that take a figure as shown: rounded
// to the mask's decimals by text::roundHalfAway, and 0 when the figure is not a finite number
// (its text is empty). `shown` is for masks with "-", `shownWithoutSign` for masks without it
// (which drop the sign, as long as the formatter does).
double shown(double value, int decimals);
double shownWithoutSign(double value, int decimals);

// A value read from a text, and whether the text held anything at all.
struct Entry {
    double value = 0;
    bool given = false;
    // Whether it gives a price, as `priceOf` judges a text.
    bool givesPrice() const;
};
Entry entry(QStringView text);

// The least and the greatest of a run of figures (a block's years), of those given alone: an
// empty line is no figure, not 0, and a run without one has neither. A loss is a figure like any
// other.
struct GivenFigures {
    std::optional<double> least;
    std::optional<double> greatest;

    void add(double value);
};
// Of the lines first to first + count - 1 that give a price (`priceOf`): a low of 0 is none.
GivenFigures givenPrices(const study::StudyLines &lines, int first, int count);

// The EPS of the twelve months that four quarters make: their total when all four are given,
// none otherwise. A sum of fewer quarters is no year's figure.
std::optional<double> twelveMonthsEps(const std::array<QStringView, 4> &quarters);
// Of the lines first to first + 3.
std::optional<double> twelveMonthsEps(const study::StudyLines &lines, int first);

// A figure of a grid or label before it is written: nothing, "NMF", or a number (never NaN or
// an infinity, which write nothing).
struct Figure {
    enum Kind : unsigned char { None, Nmf, Number };
    Kind kind = None;
    double value = 0;

    static Figure nmf() { return {Nmf, 0}; }
    static Figure number(double value);
    bool isNumber() const { return kind == Number; }
};

// The figure's text: empty, "NMF", or the number through the mask.
QString figureText(const Figure &figure, QStringView mask);

} // namespace worksheet
