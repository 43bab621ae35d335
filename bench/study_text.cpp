// Splitting a full study text into its lines and writing it back out, as every load and save does.
#include "study/StudyText.h"

#include <benchmark/benchmark.h>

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

void SplitAndSerialise(benchmark::State &state)
{
    const QString text = fullStudyText();
    for (auto _ : state) {
        study::StudyLines lines;
        study::splitText(text, lines);
        benchmark::DoNotOptimize(study::serialise(lines));
    }
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(SplitAndSerialise);

} // namespace

BENCHMARK_MAIN();
