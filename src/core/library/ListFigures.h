#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// The figures, colours and order of the library window's lists, worked out from their cell texts.
namespace library {

// ---- Order

// Cell texts compared as numbers ("," removed, "99.9+" as 99.9, text that is no number as 0).
bool numberLess(const QString &a, const QString &b);
// What numberLess compares, made once for a cell that is compared many times.
double numberSortKey(const QString &cell);
// m/d/yyyy texts compared as dates, year, then month, then day.
bool dateLess(const QString &a, const QString &b);
// What dateLess compares: year, month and day.
std::array<qint64, 3> dateSortKey(const QString &date);
// The sort key of a m/d/yyyy date: "3/5/2021" gives "2021-3-5".
QString dateKey(const QString &date);
// A text's first eight characters, ASCII capitals as small letters, packed so that two texts whose
// packs differ are in the order of their packs, as the lists compare texts; `plain` is false when
// one of those characters lies outside ASCII, `whole` when the pack holds the whole text.
struct TextSortKey {
    quint64 packed = 0;
    bool plain = false;
    bool whole = false;
    bool made = false; // false for a key never made
};
TextSortKey textSortKey(QStringView text);

// ---- Colours (the list paints them)

enum class Tint { Default, Black, Red, Blue, Green };

// The study date's colour: red when more than 120 days before today (or no date), else black.
Tint studyDateTint(const QString &date, const QDate &today);
// A cell without a figure (empty, "NMF") takes no colour.
Tint upDownTint(const QString &cell);
Tint growthTint(const QString &cell); // projected return and the two EPS growth columns
Tint gainTint(const QString &gain, const QString &percentGain);

// ---- Holdings

// The texts a holding's row shows, worked out from its quantity, unit cost and share price.
struct HoldingFigures {
    QString totalCost;    // "-,#.00"
    QString value;        // "-,#.00"
    QString gain;         // "-,#.00"
    QString percentGain;  // "-#.00"; empty when the total cost is 0
    QString portfolioPct; // "-#.00"; empty when the portfolio's value is 0
};

struct HoldingCells {
    QString shares;
    QString unitCost;
    QString totalCost; // as shown; empty to work it out from quantity and unit cost
    QString price;
};

double marketValue(const HoldingCells &cells);
// The figures of one holding within a portfolio worth `portfolioValue`.
HoldingFigures holdingFigures(const HoldingCells &cells, double portfolioValue);
// "Total: $" and the value, or empty for a portfolio worth nothing.
QString portfolioTotalText(double portfolioValue);

// A typed holding amount: plain number text once its "," separators go, not negative; false otherwise.
bool readHoldingAmount(const QString &typed, double *value);
// The amount as it is stored: the typed text without its separators and blanks.
QString storedAmount(const QString &typed);

// ---- A portfolio's averages

// "AVG: Up/Down:..." over the figures of each of the five study columns: an empty cell, "NMF" or
// other text that starts with no number is none, and a column without a figure shows no average.
QString portfolioAverages(const QVector<QStringList> &figureColumns);

} // namespace library
