#include "services/RequestLimits.h"

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;

// 0: each preset's own time-out.
int g_totalMs = 0;
int g_silenceMs = 0;

RequestLimits limited(qint64 maxBytes, int totalMs, int silenceMs)
{
    return {maxBytes, g_totalMs ? g_totalMs : totalMs, g_silenceMs ? g_silenceMs : silenceMs, 5};
}

} // namespace

// A study is about 20 KB; the services answer in well under a second, so 30 s (what the batch
// update always allowed) is generous.
RequestLimits RequestLimits::studyText()
{
    return limited(512 * kKiB, 30'000, 15'000);
}

// About 40 bytes a ticker: a thousand tickers stay far below the limit.
RequestLimits RequestLimits::quoteCsv()
{
    return limited(1 * kMiB, 30'000, 15'000);
}

RequestLimits RequestLimits::page()
{
    return limited(8 * kMiB, 60'000, 20'000);
}

// The reader fetches its feeds one after another, so one that hangs holds up the rest.
RequestLimits RequestLimits::commentaryFeed()
{
    return limited(4 * kMiB, 7'000, 5'000);
}

RequestLimits RequestLimits::updateFeed()
{
    return limited(64 * kKiB, 30'000, 15'000);
}

// A release is some tens of megabytes; a slow line may take many minutes, so only silence ends
// it early.
RequestLimits RequestLimits::download()
{
    return limited(512 * kMiB, 60 * 60'000, 60'000);
}

ScopedRequestTimeouts::ScopedRequestTimeouts(int totalMs, int silenceMs)
    : m_previousTotal(g_totalMs), m_previousSilence(g_silenceMs)
{
    g_totalMs = totalMs;
    g_silenceMs = silenceMs;
}

ScopedRequestTimeouts::~ScopedRequestTimeouts()
{
    g_totalMs = m_previousTotal;
    g_silenceMs = m_previousSilence;
}
