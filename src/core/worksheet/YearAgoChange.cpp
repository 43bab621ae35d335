/*
 * Works out year-on-year changes as a percent or a reason there is none, and turns that reason
 * into marker text and recognises it again.
 */
#include "worksheet/YearAgoChange.h"

#include "text/NumberText.h"

namespace worksheet {

namespace {

constexpr char16_t kToProfit[] = u"NMF (P)";
constexpr char16_t kToLoss[] = u"NMF (L)";
constexpr char16_t kNoMeaning[] = u"NMF";

} // namespace

QStringView YearAgoChange::marker() const
{
    switch (kind) {
    case ToProfit:
        return kToProfit;
    case ToLoss:
        return kToLoss;
    case NoMeaning:
        return kNoMeaning;
    case Percent:
        break;
    }
    return {};
}

// Strict comparisons send a zero on either side, and a loss followed by a loss, to the default
// NoMeaning. From 10 to 12 gives 100 x 2 / 10 = 20.
YearAgoChange earningsChange(double now, double before)
{
    if (before > 0 && now > 0)
        return {YearAgoChange::Percent, 100 * (now - before) / before};
    if (before < 0 && now > 0)
        return {YearAgoChange::ToProfit};
    if (before > 0 && now < 0)
        return {YearAgoChange::ToLoss};
    return {};
}

// Keeps a percent from the earnings rule and reduces its profit and loss markers to plain "NMF".
YearAgoChange salesChange(double now, double before)
{
    const YearAgoChange change = earningsChange(now, before);
    return change.isPercent() ? change : YearAgoChange{};
}

bool isChangeMarker(QStringView text)
{
    const QStringView shown = text.trimmed();
    for (const QStringView marker : {kToProfit, kToLoss, kNoMeaning}) {
        if (text::sameWord(shown, marker))
            return true;
    }
    return false;
}

} // namespace worksheet
