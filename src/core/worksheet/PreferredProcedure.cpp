/*
 * Works out an EPS from projected sales by taking off expenses, taxes and the preferred dividend
 * and dividing by the shares, and finds compound yearly growth rates towards an EPS in year 15.
 * The three functions share no state, and each leaves an optional empty where its result is
 * undefined.
 */
#include "worksheet/PreferredProcedure.h"

#include "text/NumberText.h"

#include <cmath>

using text::format;
using text::toNumber;

using namespace Qt::StringLiterals;

namespace worksheet {

std::optional<Preferred> preferredProcedure(const PreferredInput &in)
{
    if (!(in.projectedSales > 0))
        return std::nullopt;

    // Earnings per share are earnings over the shares out, not over those the charter allows.
    double shares = 0;
    if (!in.sharesIssued.isEmpty())
        shares = toNumber(in.sharesIssued);
    else if (!in.sharesAuthorized.isEmpty())
        shares = toNumber(in.sharesAuthorized);

    const double sales = in.projectedSales;
    // Without a year in use the rate is 0 and the EPS stays undefined below, though the steps are
    // still filled in.
    const double taxRate = in.yearInUse > 0 ? toNumber(in.taxRate) / 100 : 0;
    const double margin = toNumber(in.averageMargin);
    // Sales of 1000 at a 20 % margin leave 200 pretax; 30 % tax takes 60 and a dividend of 10
    // leaves earnings of 130, or 2.60 a share on 50 shares.
    const double expenses = sales * (1 - margin / 100);
    const double pretax = sales - expenses;
    const double taxes = pretax * taxRate;
    const double dividend = toNumber(in.preferredDividend);
    const double earnings = sales - expenses - taxes - dividend;

    Preferred out;
    if (shares > 0 && in.yearInUse > 0) {
        out.eps = earnings / shares;
        out.label = u"Preferred Method EPS = $"_s + format(*out.eps, u"-#.00");
    } else {
        out.label = QStringLiteral("Preferred Method EPS   = Undefined");
    }
    // An undefined EPS is written as 0 here and in the total; out.eps and the label still tell it
    // from a real 0.
    const double eps = out.eps.value_or(0);
    out.line = format(eps, u"-#.00");

    out.steps.sales = format(sales, u"#.00");
    out.steps.expenses = format(expenses, u"#.00");
    out.steps.taxes = format(taxes, u"#.00");
    out.steps.preferredDividend = in.preferredDividend;
    out.steps.shares = plainText(shares);
    out.steps.taxRate = format(100 * taxRate, u"#.0");
    out.steps.earnings = format(earnings, u"-#.00");
    out.steps.income = pretax;
    out.steps.total = format(eps, u"-#.00");
    return out;
}

PreferredRate preferredRate(const PreferredRateInput &in)
{
    PreferredRate out;
    double start = 0;
    // A quarter count outside 1 to 4 falls back to the annual series, which keeps the index in
    // range; two quarters start at 10.5.
    if (in.projectionType == 1 && in.quarters > 0 && in.quarters < int(in.quarterlyEps.size())) {
        out.startYear = 10 + 0.25f * float(in.quarters);
        start = in.quarterlyEps[size_t(in.quarters)];
        out.startEps = start;
    } else {
        const int year = latestYearInUse(in.leftOut);
        out.startYear = float(year);
        start = in.epsSeries[size_t(year)];
    }
    // Single precision throughout, as the rate has always been kept.
    if (!(float(start) > 0) || in.preferredYear == 15)
        return out;
    const float ratio = float(double(in.preferred) / double(float(start)));
    if (!(ratio > 0))
        return out;
    // Year 15 has already returned, so the divisor is not 0; a ratio of 2 from year 10 gives
    // 2^0.2, about 14.9 % a year.
    const double exponent = 1.0 / (15 - in.preferredYear);
    const float power = float(std::pow(double(ratio), exponent));
    out.rate = float((double(power) - 1) * 100);
    return out;
}

std::optional<double> impliedGrowthRate(double projectedEps, double startEps, double startYear)
{
    if (startEps == 0)
        return std::nullopt;
    const double ratio = projectedEps / startEps;
    const double years = 15 - startYear;
    // Written as negations so that a NaN is turned away too.
    if (!(ratio > 0) || !(years > 0))
        return std::nullopt;
    return (std::pow(ratio, 1 / years) - 1) * 100;
}

} // namespace worksheet
