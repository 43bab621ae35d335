#pragma once

#include "settings/Settings.h"
#include "study/StudyLines.h"

#include <QList>
#include <QString>

#include <array>

// The Data Graphs page's five charts and the figures of the information panel under them, as
// plain data over the study lines and the two section-2 rows they chart.
namespace datagraphs {

// The chart chosen in the page's chart list: its row + 1; 0 before any choice.
enum Chart { NoChart = 0, ReturnOnEquity = 1, PretaxProfit = 2, LongTermDebt = 3, DebtToEquity = 4, PERatios = 5 };

// Rows 0 (percent pretax profit on sales) and 1 (percent earned on equity) of the section-2 list,
// columns 0 to 9, oldest year first, as shown.
struct Section2Rows {
    std::array<QString, study::kYears> pretax;
    std::array<QString, study::kYears> returnOnEquity;
};

struct ValueRow {
    QString year;  // plain number text
    QString value; // as the value list shows it
    double x = 0;
    double y = 0;
};

struct Series {
    QString rowText; // the series list's text
    QString name;    // the data set's name, which the legend shows
    Rgb colour = 0;
    QList<ValueRow> points; // oldest first; a year left out has none
};

struct ChartContent {
    QString title;
    QString xLabel;
    QString yLabel;
    QList<Series> series; // in the order they are made and listed
};

// The chart for a choice of 1 to 5; for any other value an empty one (no series, no titles).
ChartContent chartContent(int chart, const study::StudyLines &lines, const Section2Rows &section2);

// The information panel.

// Positions of the panel at a canvas of width w and height h.
struct PanelGeometry {
    int column = 0;    // c: width of each of the 16 columns
    int titleBand = 0; // t: bottom of the title band
    int valueTop = 0;  // v: top of the value row
    int step = 0;      // d: text step
    int baseline = 0;  // b: baseline of the value row
};
PanelGeometry panelGeometry(int w, int h);

// The company name's size, baseline and wrapping width in the value row.
struct NameLayout {
    int size = 16;
    int baseline = 0;
    int wrapWidth = 0;
};
NameLayout nameLayout(const QString &companyName, const PanelGeometry &g);

struct PanelText {
    QString text;
    int size = 16;
};

struct PanelFigures {
    QString title; // empty: no chart block
    std::array<QString, study::kYears> years;
    std::array<PanelText, study::kYears> values; // the one value row (charts 1 to 4)
    // Chart 5: the high and low P/E rows; empty otherwise.
    std::array<QString, study::kYears> highPE;
    std::array<QString, study::kYears> lowPE;
    bool hasAverage = false;
    PanelText average;
    // How many of the last five years the average is over; fewer than five is shown with it.
    int averageYears = 0;
};

PanelFigures panelFigures(int chart, const study::StudyLines &lines, const Section2Rows &section2);

// The note shown with an average over fewer than five years; empty for five.
QString averageNote(int years);

} // namespace datagraphs
