// Writing one emergency copy of a full document, in a folder of the current
// directory (run it where the state folder's file system is).
#include "core/RecoveryStore.h"
#include "core/TextFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

namespace {

recovery::Copy fullDocument()
{
    recovery::Copy copy;
    copy.path = "/home/ann/a rather long folder name/notes.txt";
    copy.processId = 1234;
    // A line holds 31 characters but the test asks for room for 32, so the loop stops with at most
    // 31 left and the subtraction below cannot wrap.
    while (copy.text.size() + 32 <= textfile::kCapacity)
        copy.text += u"The quick brown fox jumps over\n";
    copy.text.append(textfile::kCapacity - copy.text.size(), u'x');
    return copy;
}

void serializeAFullDocument(benchmark::State& state)
{
    const recovery::Copy copy = fullDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(recovery::serialize(copy));
}
BENCHMARK(serializeAFullDocument)->Unit(benchmark::kMicrosecond);

void writeOneCopyOfAFullDocument(benchmark::State& state)
{
    // mkdtemp writes the folder's name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "recovery-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("cannot make a folder here");
        return;
    }
    const std::string folder = std::filesystem::absolute(pattern).string();
    {
        // The inner block ends the store's life before its folder is deleted.
        recovery::Store store(folder);
        const std::string file = store.newCopyFile();
        const recovery::Copy copy = fullDocument();
        for (auto _ : state)
            if (!store.write(file, copy))
                state.SkipWithError("the copy was not written");
        store.remove(file);
    }
    std::filesystem::remove_all(folder);
}
// Real time counts the waits for the disk, which CPU time would leave out.
BENCHMARK(writeOneCopyOfAFullDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
