#pragma once

#include <QtGlobal>

// What one request may take: a reply larger than `maxBytes` is cut off as soon as it passes it,
// a request still running after `totalMs` ends, and so does one that hears nothing for
// `silenceMs`. A limit of 0 does not apply, except `maxRedirects`: with 0 a redirect reply is
// delivered as it is.
struct RequestLimits {
    qint64 maxBytes = 0;
    int totalMs = 0;
    int silenceMs = 0;
    int maxRedirects = 5;

    // One study text (537 short lines, or a refusal).
    static RequestLimits studyText();
    // A few CSV lines: the batch quotes, a price history.
    static RequestLimits quoteCsv();
    // A web page or a feed.
    static RequestLimits page();
    // One commentary feed: a few dozen items, each request given 7 s.
    static RequestLimits commentaryFeed();
    // The update feed: a few short elements.
    static RequestLimits updateFeed();
    // A release file, held whole until it is written.
    static RequestLimits download();
};

// While one lives, every preset takes these time-outs (tests use short ones).
class ScopedRequestTimeouts {
public:
    ScopedRequestTimeouts(int totalMs, int silenceMs);
    ~ScopedRequestTimeouts();
    ScopedRequestTimeouts(const ScopedRequestTimeouts &) = delete;
    ScopedRequestTimeouts &operator=(const ScopedRequestTimeouts &) = delete;

private:
    int m_previousTotal;
    int m_previousSilence;
};
