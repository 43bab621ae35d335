#pragma once

#include <QList>

#include <array>

// Least-squares straight line through up to ten yearly points, leaving out excluded years.
// The caller sizes Xdata and Ydata, sets DontPlot(year) and nYears, writes the points of
// elements 10 - nYears to 9 (element i is year i + 1) and calls doLinReg.
class LinearReg {
public:
    std::array<bool, 12> DontPlot{};
    double intercept = 0;
    qint64 nYears = 0;
    double R2 = 0;
    double slope = 0;
    bool fitted = false; // two distinct x or more took part
    QList<double> Xdata = QList<double>(1, 0.0);
    QList<double> Ydata = QList<double>(1, 0.0);

    // Sets slope and intercept, and R2 when the spread of y is not zero; leaves them as they were
    // when fewer than two distinct x take part. nYears is held to 0..10.
    void doLinReg();
};
