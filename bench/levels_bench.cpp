#include "levels/LevelPack.h"

#include <benchmark/benchmark.h>

// Both packs are built at start-up.
static void BM_ConstructBothPacks(benchmark::State& state) {
    for (auto _ : state) {
        levels::lev first;
        levels::lev_2 second;
        benchmark::DoNotOptimize(first.levels.data());
        benchmark::DoNotOptimize(second.levels.data());
    }
}
BENCHMARK(BM_ConstructBothPacks)->Unit(benchmark::kMicrosecond);
