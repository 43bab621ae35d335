// Study text splitting and serialising: any bytes split without fault, and a split study written
// out reads back line for line.
#include "study/StudyText.h"

#include <cstdint>
#include <cstdlib>

using namespace study;

namespace {

// Single-line reads scan from the start, so only a few lines are compared each run.
constexpr int kSampleLines[] = {1, 2, 3, 120, 236, 537, 538};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    StudyLines lines;
    splitText(text, lines);
    check(lines[0].isEmpty());

    const QString written = serialise(lines);
    check(written.count(u"\r\n") == kLineCount && (written.isEmpty() || written.endsWith(u"\r\n")));

    StudyLines reread;
    splitTextAtCrLf(written, reread);
    for (int n = 1; n <= kLineCount; ++n)
        check(reread[n] == lines[n]);
    check(reread[kLastElement].isEmpty());
    for (int n : kSampleLines)
        check(crLfLine(written, n) == (n <= kLineCount ? lines[n] : QString()));

    for (int n = 1; n <= kLastElement; ++n)
        check(!lines[n].contains(u'\r') && !lines[n].contains(u'\n'));
    StudyLines again;
    splitText(written, again);
    check(again == reread);

    StudyLines downloaded;
    splitTextAtCrLf(text, downloaded);
    for (int n : kSampleLines)
        check(downloaded[n].isEmpty() || downloaded[n] == crLfLine(text, n));
    return 0;
}
