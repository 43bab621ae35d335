#pragma once

// Each benchmark here prints its figure beside a baseline measured in the same run, and the ratio:
// the two are timed in alternating rounds and the medians compared, so both see the same machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

struct Ratio {
    double figure = 0;   // nanoseconds a call
    double baseline = 0; // nanoseconds a call
    double ratio() const { return figure / baseline; }
};

template <class F>
double nanosecondsPerCall(F &f, long calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < calls; ++i)
        f();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / double(calls);
}

// Enough calls for a round of about `roundMs` milliseconds of the slower of the two.
template <class F, class B>
Ratio compare(F &&figure, B &&baseline, int rounds = 21, double roundMs = 20)
{
    const double once = std::max(nanosecondsPerCall(figure, 1), nanosecondsPerCall(baseline, 1));
    const double probe = std::max(nanosecondsPerCall(figure, 10), nanosecondsPerCall(baseline, 10));
    const long calls = std::max(1L, long(roundMs * 1e6 / std::max({probe, once / 10, 1.0})));
    std::vector<double> a, b;
    for (int round = 0; round < rounds; ++round) {
        a.push_back(nanosecondsPerCall(figure, calls));
        b.push_back(nanosecondsPerCall(baseline, calls));
    }
    const auto median = [](std::vector<double> &v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {median(a), median(b)};
}

// Nanoseconds as a person reads them.
inline const char *human(double ns, char *out, size_t size)
{
    if (ns >= 1e6)
        std::snprintf(out, size, "%.2f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(out, size, "%.2f us", ns / 1e3);
    else
        std::snprintf(out, size, "%.0f ns", ns);
    return out;
}

inline void print(const char *figure, const char *baseline, const Ratio &r, double goal = 0)
{
    char a[32], b[32];
    std::printf("%-44s %12s   baseline %-34s %12s   ratio %6.2f", figure, human(r.figure, a, sizeof a), baseline,
                human(r.baseline, b, sizeof b), r.ratio());
    if (goal > 0)
        std::printf("   (goal %g: %s)", goal, r.ratio() <= goal ? "met" : "NOT met");
    std::printf("\n");
    std::fflush(stdout);
}

// A figure whose goal is a time of its own, whatever the baseline: a wait the user feels.
inline void printWithin(const char *figure, double ns, double goalNs)
{
    char a[32], g[32];
    std::printf("%-44s %12s   (goal %s: %s)\n", figure, human(ns, a, sizeof a), human(goalNs, g, sizeof g),
                ns <= goalNs ? "met" : "NOT met");
    std::fflush(stdout);
}

} // namespace bench
