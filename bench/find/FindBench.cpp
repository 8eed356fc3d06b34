#include "core/TextFile.h"
#include "document/core/FindScan.h"

#include <benchmark/benchmark.h>

namespace {

// A document of exactly the capacity with a match every four characters.
std::u16string fullDocument()
{
    std::u16string text;
    while (text.size() + 4 <= textfile::kCapacity)
        text += u"cat ";
    text.append(textfile::kCapacity - text.size(), u'x');
    return text;
}

void replaceAllOnAFullDocument(benchmark::State& state)
{
    const std::u16string text = fullDocument();
    const textfile::Format format;
    const find::CapacityBudget budget{
        [&format](std::u16string_view piece) { return textfile::encodedPieceSize(piece, format); },
        textfile::kCapacity - textfile::encodedSize(text, format)};
    const find::ReplaceAllRequest request{u"cat", u"dog", find::CaseMatch::IgnoreCase, find::WordMatch::AnyText};
    std::size_t count = 0;
    for (auto _ : state) {
        const find::ReplaceAllResult result = find::replaceAll(text, {0, 0}, request, budget);
        count = result.count;
        benchmark::DoNotOptimize(result.text.data());
    }
    state.counters["replacements"] = static_cast<double>(count);
}
BENCHMARK(replaceAllOnAFullDocument)->Unit(benchmark::kMicrosecond);

void findWithoutAMatch(benchmark::State& state)
{
    const std::u16string text = fullDocument();
    const find::FindOptions options{find::Direction::Down,
                                    state.range(0) ? find::CaseMatch::MatchCase : find::CaseMatch::IgnoreCase,
                                    state.range(1) ? find::WordMatch::WholeWord : find::WordMatch::AnyText};
    for (auto _ : state) {
        const auto found = find::ScanBuffer(text, {0, 0}, u"cattle", options);
        if (found)
            state.SkipWithError("found a match in a document without one");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(findWithoutAMatch)
    ->ArgNames({"matchCase", "wholeWord"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
