// One tick of the engine with 1,000 live tweens of three properties each, beside flat loops that
// make the same writes (an eased ratio and three writes an object) with no engine at all: one
// where the compiler takes the ratio once for every object, one that takes it for each object
// from its own start and duration, as the engine must. The tick's counters give medians of rounds
// of ticks between rounds of both loops, and the ratios, so each figure stands beside its
// baselines from the same moments of the run; its time is that of one tick.
#include "bench/WorkDone.h"
#include "platform/Platform.h"
#include "tween/Tween.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation, so a tick can show it makes none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
using namespace tween;
namespace prop = platform::prop;

// The same writes as the engine's with no engine: x to 400, y to 300 and alpha to 0, Strong.easeOut.
class FlatLoop {
public:
    explicit FlatLoop(long objects) {
        for (long i = 0; i < objects; ++i)
            tracks_.push_back({platform::make<platform::Shape>(), 0, 400, 0, 300, 1, -1, 0, 1e9});
    }
    // The ratio taken once for all objects (the compiler hoists it out of the loop).
    void oneRatio(double p) const {
        benchmark::DoNotOptimize(p);
        for (const Track& t : tracks_) {
            const double r = powerRatio(1, 4, p);
            t.o->setX(t.cx * r + t.sx);
            t.o->setY(t.cy * r + t.sy);
            t.o->setAlpha(t.ca * r + t.sa);
        }
        benchmark::ClobberMemory();
    }
    // The ratio taken for each object from its own start and duration.
    void ratioEach(double now) const {
        benchmark::DoNotOptimize(now);
        for (const Track& t : tracks_) {
            const double r = powerRatio(1, 4, (now - t.start) / t.duration);
            t.o->setX(t.cx * r + t.sx);
            t.o->setY(t.cy * r + t.sy);
            t.o->setAlpha(t.ca * r + t.sa);
        }
        benchmark::ClobberMemory();
    }

private:
    struct Track {
        std::shared_ptr<platform::Shape> o;
        double sx, cx, sy, cy, sa, ca, start, duration;
    };
    std::vector<Track> tracks_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_TickOfLiveTweens(benchmark::State& state) {
    constexpr int kRound = 50;  // ticks (and passes of each loop) a round
    platform::Runtime rt;
    std::vector<std::shared_ptr<platform::Shape>> objects;
    std::vector<std::shared_ptr<Tween>> tweens;
    for (int i = 0; i < state.range(0); ++i) {
        auto o = platform::make<platform::Shape>();
        objects.push_back(o);
        tweens.push_back(Tween::to(o, 1e9, {{prop::x, 400}, {prop::y, 300}, {prop::alpha, 0}},
                                   {.ease = Strong::easeOut}));
    }
    rt.step();  // every tween starts and resolves its properties; the clock stands after this
    const FlatLoop flat(state.range(0));
    using Clock = std::chrono::steady_clock;
    auto us = [](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / kRound;
    };
    std::vector<double> tick, oneRatio, ratioEach;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        const auto t0 = Clock::now();
        for (int i = 0; i < kRound; ++i) Tween::_updateRoot();
        const auto t1 = Clock::now();
        allocations += g_allocations.load() - before;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / kRound);
        for (int i = 0; i < kRound; ++i) flat.oneRatio(1e-9);
        const auto t2 = Clock::now();
        for (int i = 0; i < kRound; ++i) flat.ratioEach(1);
        const auto t3 = Clock::now();
        tick.push_back(us(t1 - t0));
        oneRatio.push_back(us(t2 - t1));
        ratioEach.push_back(us(t3 - t2));
    }
    bench::workDone(state,
                    std::none_of(tweens.begin(), tweens.end(),
                                 [](const auto& t) { return !t || t->killed(); }),
                    "a tween ended before the ticks were timed");
    state.counters["allocs/tick"] =
        benchmark::Counter(double(allocations) / double(state.iterations() * kRound));
    state.counters["tweens"] = double(state.range(0));
    if (state.range(0) == 0) return;
    state.counters["tickUs"] = median(tick);
    state.counters["flatUs"] = median(oneRatio);
    state.counters["flatRatioEachUs"] = median(ratioEach);
    state.counters["xFlat"] = median(tick) / median(oneRatio);
    state.counters["xFlatRatioEach"] = median(tick) / median(ratioEach);
}
BENCHMARK(BM_TickOfLiveTweens)
    ->Arg(1000)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

void BM_FlatLoopOfTheSameWrites(benchmark::State& state) {
    platform::Runtime rt;
    const FlatLoop flat(state.range(0));
    for (auto _ : state) flat.oneRatio(1e-9);
}
BENCHMARK(BM_FlatLoopOfTheSameWrites)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
