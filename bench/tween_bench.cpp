// One tick of the engine with 1,000 live tweens of three properties each, beside a flat loop that
// makes the same writes (one ease evaluation and three writes an object) with no engine at all.
#include "platform/Platform.h"
#include "tween/Tween.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

void BM_TickOfLiveTweens(benchmark::State& state) {
    platform::Runtime rt;
    std::vector<std::shared_ptr<platform::Shape>> objects;
    for (int i = 0; i < state.range(0); ++i) {
        auto o = platform::make<platform::Shape>();
        objects.push_back(o);
        Tween::to(o, 1e9, {{prop::x, 400}, {prop::y, 300}, {prop::alpha, 0}},
                  {.ease = Strong::easeOut});
    }
    rt.step();  // every tween starts and resolves its properties; the clock stands after this
    long before = g_allocations.load();
    for (auto _ : state) Tween::_updateRoot();
    state.counters["allocs/tick"] =
        benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
    state.counters["tweens"] = double(state.range(0));
}
BENCHMARK(BM_TickOfLiveTweens)->Arg(1000)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_FlatLoopOfTheSameWrites(benchmark::State& state) {
    platform::Runtime rt;
    struct Track {
        std::shared_ptr<platform::Shape> o;
        double sx, cx, sy, cy, sa, ca;
    };
    std::vector<Track> tracks;
    for (int i = 0; i < state.range(0); ++i)
        tracks.push_back({platform::make<platform::Shape>(), 0, 400, 0, 300, 1, -1});
    double p = 1e-9;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        for (const Track& t : tracks) {
            const double r = powerRatio(1, 4, p);
            t.o->setX(t.cx * r + t.sx);
            t.o->setY(t.cy * r + t.sy);
            t.o->setAlpha(t.ca * r + t.sa);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlatLoopOfTheSameWrites)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
