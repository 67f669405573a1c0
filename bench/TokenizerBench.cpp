// The extra-parameter tokenizer on a 1 MB text of "AND x " items, beside a plain split of the same
// text at its blanks that sorts the items the same way (the first "AND" item apart, the others
// dropped). Both must give the same list, which the program checks before it measures.

#include "host/CNmRuvel.h"
#include "platform/suite/Ugnnorma.h"

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

QString AndItems(qsizetype bytes)
{
    QString text;
    text.reserve(bytes);
    while (text.size() + 6 <= bytes) text += QStringLiteral("AND x ");
    return text;
}

bool BeginsWithAnd(const QString& item)
{
    return item.size() >= 3 && item.at(0).toLatin1() == 'A' && item.at(1).toLatin1() == 'N'
        && item.at(2).toLatin1() == 'D';
}

// What the tokenizer does on a text of plain words: split at blanks, set the first "AND" item
// apart, keep the rest.
QStringList PlainSplit(const QString& text, QString& hpv)
{
    hpv.clear();
    QStringList kept;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!BeginsWithAnd(item)) kept.append(item);
        else if (hpv.isEmpty()) hpv = item;
    }
    return kept;
}

void Tokenizer(benchmark::State& state)
{
    const QString text = AndItems(state.range(0));
    for (auto _ : state) {
        gStParHpv = text;
        SepararParametros(gStParHpv);
        benchmark::DoNotOptimize(gSlParams->Count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(Tokenizer)->Arg(480 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

void PlainSplitOfTheSameText(benchmark::State& state)
{
    const QString text = AndItems(state.range(0));
    for (auto _ : state) {
        QString hpv;
        const QStringList items = PlainSplit(text, hpv);
        benchmark::DoNotOptimize(items.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(PlainSplitOfTheSameText)->Arg(480 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Same result, or nothing is measured.
    const QString text = AndItems(1024 * 1024);
    gStParHpv = text;
    SepararParametros(gStParHpv);
    QString hpv;
    if (gSlParams->List() != PlainSplit(text, hpv) || gStParHpv != hpv) {
        std::fprintf(stderr, "bench_tokenizer: the tokenizer and the plain split differ\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
