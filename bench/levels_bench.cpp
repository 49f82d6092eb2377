/*
 * Times constructing and destroying both level packs together, then checks their combined level
 * count.
 */
#include "bench/WorkDone.h"
#include "levels/LevelPack.h"

#include <benchmark/benchmark.h>

// Both packs are built at start-up.
static void BM_ConstructBothPacks(benchmark::State& state) {
    std::size_t built = 0;
    for (auto _ : state) {
        levels::lev first;
        levels::lev_2 second;
        // Keeps the compiler from dropping the construction as unused work.
        benchmark::DoNotOptimize(first.levels.data());
        benchmark::DoNotOptimize(second.levels.data());
        built = first.levels.size() + second.levels.size();
    }
    // Outside the timed loop, on the last iteration's sum: 150 + 100 = 250.
    bench::workDone(state, built == 250, "the packs do not hold 150 and 100 levels");
}
BENCHMARK(BM_ConstructBothPacks)->Unit(benchmark::kMicrosecond);
