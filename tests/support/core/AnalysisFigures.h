/*
 * Flattens an analysis into a map from figure name to displayed text, then compares two such maps
 * to list the names whose text changed. Comparison is on the text, so a change too small to alter
 * the wording of a figure does not count as a move. A test can take an analysis before and after
 * an edit and check the set of names against the ones the edit should touch.
 */
#pragma once

#include "worksheet/Analysis.h"

#include <QString>

#include <map>
#include <set>

// The figures of worksheet sections 4 and 5 by name, for telling which of them moved.
inline std::map<QString, QString> analysisFigures(const worksheet::Analysis &a)
{
    std::map<QString, QString> f{{"highPrice", a.highPrice},
                                 {"calculatedLow", a.calculatedLow},
                                 {"calculatedLowLine", a.calculatedLowLine},
                                 {"currentPE", a.relativeValue.currentPE},
                                 {"currentRatio", a.relativeValue.currentRatio},
                                 {"relativeValue", a.relativeValue.relativeValue},
                                 {"peg", a.peg.peg},
                                 {"projectedPeg", a.peg.projectedPeg}};
    // The zones are optional: without them their six names are left out of the map altogether, not
    // entered as empty text.
    if (a.zones) {
        f["zoning"] = a.zones->zoning;
        f["buyZone"] = a.zones->buyZoneText;
        f["holdZone"] = a.zones->holdZoneText;
        f["sellZone"] = a.zones->sellZoneText;
        f["upDown"] = a.zones->upDown;
        f["recommendation"] = a.zones->recommendation;
    }
    // An absent optional line in this section is entered as empty text, so its name stays in the
    // map, and absent and empty compare as equal.
    const worksheet::Section5 &s = a.section5;
    f.insert({{"fiveYearYield", s.fiveYearYield},
              {"priceTarget", s.priceTarget},
              {"aveTotalReturn", s.aveTotalReturn},
              {"aveYield", s.aveYield},
              {"currentYield", s.currentYield},
              {"currentYieldLine", s.currentYieldLine.value_or(QString())},
              {"aveYieldTotal", s.aveYieldTotal},
              {"appreciation", s.appreciation},
              {"totalReturn", s.totalReturn},
              {"annualReturnLine", s.annualReturnLine},
              {"parAppreciation", s.parAppreciation},
              {"par", s.par},
              {"projectedRatio", s.projectedRatio},
              {"projectedPELine", s.projectedPELine.value_or(QString())},
              {"projectedRV", s.projectedRV},
              {"rv", s.rv}});
    return f;
}

inline std::set<QString> movedFigures(const worksheet::Analysis &before, const worksheet::Analysis &after)
{
    const std::map<QString, QString> a = analysisFigures(before);
    std::set<QString> moved;
    // The walk is over the later figures: a name new to them counts as moved, so zones that appear
    // add all six of theirs, while a name found only in the earlier ones is not reported.
    for (const auto &[name, text] : analysisFigures(after))
        if (!a.contains(name) || a.at(name) != text)
            moved.insert(name);
    return moved;
}
