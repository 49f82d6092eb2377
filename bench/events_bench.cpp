// Cost of the runtime's bookkeeping on a busy board: a frame of 600 cube clips that each listen
// for the frame event, and finding children by name in a container of 600.
#include "bench/WorkDone.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kCubes = 600;

void defineCube() {
    Symbols::define(SymbolDef("eventsBenchCube").frames(2).drawing(1, 2, [](Graphics& g) {
        g.beginFill(0x9fd0ee);
        g.drawPolygon({{24, 0}, {48, 14}, {24, 28}, {0, 14}});
        g.endFill();
    }));
}

// A cube that counts frames, as the play board's animated pieces do.
struct ListeningCube : MovieClip {
    ListeningCube() : MovieClip("eventsBenchCube") {
        addEventListener(Event::ENTER_FRAME, this, &ListeningCube::tick);
    }
    // Adds one per delivered event, so the total can be compared with the number of steps.
    void tick(Event&) { ++ticks; }
    long ticks = 0;
};

// Index 0 gives kup_111 and 599 gives kup_710, so the 600 names are all distinct.
std::string cellName(int i) { return "kup_" + std::to_string(111 + i); }

void BM_FrameOf600CubesWith600FrameListeners(benchmark::State& state) {
    Runtime rt;
    defineCube();
    auto board = make<Sprite>();
    rt.stage().addChild(board);
    std::vector<std::shared_ptr<ListeningCube>> cubes;
    for (int i = 0; i < kCubes; ++i) {
        cubes.push_back(make<ListeningCube>());
        cubes.back()->setName(cellName(i));
        board->addChild(cubes.back());
    }
    // One step per iteration and none before the loop: ticks must equal the iteration count, and
    // an extra step anywhere would fail the check below.
    for (auto _ : state) rt.step();
    bench::workDone(state,
                    std::all_of(cubes.begin(), cubes.end(),
                                [&](const auto& c) { return c->ticks == state.iterations(); }),
                    "a cube missed a frame event");
}
BENCHMARK(BM_FrameOf600CubesWith600FrameListeners);

void BM_1000LookupsByNameIn600Children(benchmark::State& state) {
    Runtime rt;
    defineCube();
    auto board = make<Sprite>();
    for (int i = 0; i < kCubes; ++i) {
        auto cube = make<MovieClip>("eventsBenchCube");
        cube->setName(cellName(i));
        board->addChild(cube);
    }
    std::vector<std::string> names;
    // 7919 % 600 is 119, which shares no factor with 600, so the first 600 lookups hit each child
    // once in scattered order (kup_111, kup_230, kup_349) and the last 400 repeat the start of it.
    // Built ahead so that making the strings is not timed.
    for (int i = 0; i < 1000; ++i) names.push_back(cellName((i * 7919) % kCubes));
    int found = 0;
    for (auto _ : state) {
        // Reset on each pass, so the check expects 1000 whatever the iteration count.
        found = 0;
        for (const auto& name : names) {
            auto child = board->getChildByName(name);
            benchmark::DoNotOptimize(child);
            found += child != nullptr;
        }
    }
    bench::workDone(state, found == 1000, "a child was not found by its name");
}
BENCHMARK(BM_1000LookupsByNameIn600Children);

void BM_Build600NamedChildren(benchmark::State& state) {
    Runtime rt;
    defineCube();
    std::vector<std::string> names;
    for (int i = 0; i < kCubes; ++i) names.push_back(cellName(i));
    int built = 0;
    for (auto _ : state) {
        // The board is local to the iteration, so releasing it and its children is timed along
        // with building them.
        auto board = make<Sprite>();
        for (const auto& name : names) {
            auto cube = make<Sprite>();
            cube->setName(name);
            board->addChild(cube);
        }
        benchmark::DoNotOptimize(board);
        // Copied out because the board is gone by the time of the check.
        built = board->numChildren();
    }
    bench::workDone(state, built == kCubes, "the children were not all added");
}
BENCHMARK(BM_Build600NamedChildren);

}  // namespace
