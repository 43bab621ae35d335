#pragma once

#include <QString>
#include <QStringView>

// A figure's change in percent against the same period a year earlier, as the study works out
// its latest quarter's (lines 125 and 127) and every table that shows such a change takes it.
namespace worksheet {

struct YearAgoChange {
    enum Kind : unsigned char { Percent, ToProfit, ToLoss, NoMeaning };
    Kind kind = NoMeaning;
    double percent = 0; // for Percent only: 100 x (now - before) / before

    bool isPercent() const { return kind == Percent; }
    // "NMF (P)", "NMF (L)" or "NMF" in place of a percent; empty for a percent.
    QStringView marker() const;
};

// A change means something only between two figures above 0: across a zero or from a loss it
// has none. Earnings (EPS, pretax profit) tell a loss turned to a profit and a profit turned to
// a loss; sales tell neither.
YearAgoChange earningsChange(double now, double before);
YearAgoChange salesChange(double now, double before);

// Whether a change's text is one of the markers, which no figure is: it takes no "%", marks no
// guideline and sorts with the cells that hold none.
bool isChangeMarker(QStringView text);

} // namespace worksheet
