// Splitting a full study text into its lines and writing it back out, as every load and save does,
// against Qt's own split at CR+LF and join of the same text.
#include "BenchRatio.h"

#include "study/StudyText.h"

#include <QStringList>

namespace {

QString fullStudyText()
{
    QString text;
    for (int n = 1; n <= study::kLineCount; ++n) {
        if (n % 7 != 0) // some lines empty, as in real studies
            text += QString::number(n * 12.345, 'f', 3);
        text += u"\r\n";
    }
    return text;
}

} // namespace

int main()
{
    const QString text = fullStudyText();
    const auto splitAndSerialise = [&] {
        study::StudyLines lines;
        study::splitText(text, lines);
        benchmark::DoNotOptimize(study::serialise(lines));
    };
    const auto splitAndJoin = [&] {
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        benchmark::DoNotOptimize(lines.join(QStringLiteral("\r\n")));
    };
    bench::print("study split and serialise", "QString::split and join at CR+LF",
                 bench::compare(splitAndSerialise, splitAndJoin));
    return 0;
}
