// The play board: a frame of the largest level while the master cube slides (advance and draw),
// each figure beside a baseline that only blits the rasters of the same visible cubes, measured
// in rounds between its own; and every stored solution of both packs replayed headless through
// the real play screen.
#include "app/GameRoot.h"
#include "bench/WorkDone.h"
#include "board/PlayScreen.h"
#include "platform/render/Renderer.h"
#include "shell/MainTimeline.h"
#include "tools/replay/ReplaySession.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

namespace {

using namespace platform;

constexpr int kLargestLevel = 110;  // of the first pack

struct LargestLevel {
    GameDriver driver{makeGameRoot};
    std::shared_ptr<shell::MainTimeline> root = driver.rootAs<shell::MainTimeline>();
    replay::Session session{driver};

    LargestLevel() {
        if (!session.reachMenu() || !session.open(1, kLargestLevel))
            throw std::runtime_error("level 110 did not open");
    }
    // Heights the master cube was seen at while it was kept sliding.
    std::set<double> places;
    // Ends the benchmark with an error unless the master cube slid.
    void checkSlid(benchmark::State& state) {
        places.insert(root->board->ustaKup->y());
        bench::workDone(state, places.size() > 1, "the master cube did not slide");
    }
    board::PlayBoard& board() {
        return static_cast<board::PlayScreen*>(root->screens.screen(4))->board();
    }
    // Slides the master cube between its support and the cell one step up, without moving in
    // the model: a slide is always running.
    void keepSliding(int frame, bool faces = true) {
        if (places.size() < 3) places.insert(root->board->ustaKup->y());
        if (frame % 36 != 0) return;
        auto& s = *root->board;
        auto support = board().cubeClip(game::clipName(s.model.support()));
        const int lift = (frame / 36) % 2 ? 0 : 28;  // up first: it stands at 0
        board().ustaKupMove(int(support->x()), int(support->y()) - 28 - lift,
                            faces ? std::optional(levels::Direction::DownRight) : std::nullopt);
    }
};

// The same visible cubes and the master cube, as plain clips on a bare stage: only their rasters
// are blitted, all of them every frame. The floor a frame of the board is measured against.
struct BlitBaseline {
    Stage bare{480, 800, 60};
    Renderer r;
    BlitBaseline(LargestLevel& level, double scale) : r(scale) {
        for (const auto& child : level.root->board->kupContainer->children()) {
            auto clip = std::dynamic_pointer_cast<MovieClip>(child);
            if (!clip || !clip->visible() || clip->alpha() == 0 || !clip->symbol()) continue;
            auto copy = std::dynamic_pointer_cast<MovieClip>(
                Symbols::create(clip->symbol()->className()));
            copy->gotoAndStop(clip->currentFrame());
            copy->setX(clip->x());
            copy->setY(clip->y());
            copy->setScaleX(clip->scaleX());
            copy->setScaleY(clip->scaleY());
            bare.addChild(copy);
        }
        r.setOnlyChanges(false);
        for (int i = 0; i < 3; ++i) frame();
    }
    void frame() { benchmark::DoNotOptimize(r.render(bare).pixels.data()); }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Rounds of `frames` frames of the board, each followed by as many frames of the blit baseline
// at the same scale (not timed by the benchmark); the counters give both medians per frame and
// their ratio, so the figure stands beside its baseline from the same moments of the run.
void besideBaseline(benchmark::State& state, LargestLevel& level,
                    const std::function<void()>& frame) {
    constexpr int kFrames = 20;
    BlitBaseline baseline(level, double(state.range(0)));
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / kFrames;
    };
    std::vector<double> board, blit;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kFrames; ++i) frame();
        auto t1 = Clock::now();
        state.PauseTiming();
        for (int i = 0; i < kFrames; ++i) baseline.frame();
        blit.push_back(ms(Clock::now() - t1));
        board.push_back(ms(t1 - t0));
        state.ResumeTiming();
    }
    state.counters["ms"] = median(board);
    state.counters["blitMs"] = median(blit);
    state.counters["xBlit"] = median(board) / median(blit);
}

void BM_Lev110FrameDuringAMove(benchmark::State& state) {
    LargestLevel level;
    Renderer r(double(state.range(0)));
    int frame = 0;
    for (int i = 0; i < 3; ++i) r.render(level.driver.stage());
    besideBaseline(state, level, [&] {
        level.keepSliding(frame++);
        level.driver.step();
        benchmark::DoNotOptimize(r.render(level.driver.stage()).pixels.data());
    });
    state.counters["cubes"] = double(level.root->board->kalanKutular().size());
    level.checkSlid(state);
}
BENCHMARK(BM_Lev110FrameDuringAMove)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same, with the slide alone: no face animation of the master cube.
void BM_Lev110FrameDuringASlideWithoutFaces(benchmark::State& state) {
    LargestLevel level;
    Renderer r(double(state.range(0)));
    int frame = 0;
    for (int i = 0; i < 3; ++i) r.render(level.driver.stage());
    besideBaseline(state, level, [&] {
        level.keepSliding(frame++, false);
        level.driver.step();
        benchmark::DoNotOptimize(r.render(level.driver.stage()).pixels.data());
    });
    level.checkSlid(state);
}
BENCHMARK(BM_Lev110FrameDuringASlideWithoutFaces)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The two halves of that frame apart: advancing alone, and drawing with only the cube moved.
void BM_Lev110StepOnly(benchmark::State& state) {
    LargestLevel level;
    int frame = 0;
    for (auto _ : state) {
        level.keepSliding(frame++);
        level.driver.step();
    }
    level.checkSlid(state);
}
BENCHMARK(BM_Lev110StepOnly)->Unit(benchmark::kMillisecond);

void BM_Lev110DrawMovingCube(benchmark::State& state) {
    LargestLevel level;
    level.driver.step(60);  // the board has faded in
    Renderer r(double(state.range(0)));
    int frame = 0;
    auto cube = level.root->board->ustaKup;
    const double x0 = cube->x();
    besideBaseline(state, level, [&] {
        cube->setX(x0 + (frame++ % 60) * 0.37);
        benchmark::DoNotOptimize(r.render(level.driver.stage()).pixels.data());
    });
}
BENCHMARK(BM_Lev110DrawMovingCube)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The board at rest: drawing only, nothing moves.
void BM_Lev110DrawOnly(benchmark::State& state) {
    LargestLevel level;
    level.driver.step(60);  // the board has faded in
    Renderer r(double(state.range(0)));
    for (int i = 0; i < 3; ++i) r.render(level.driver.stage());
    besideBaseline(state, level,
                   [&] { benchmark::DoNotOptimize(r.render(level.driver.stage()).pixels.data()); });
}
BENCHMARK(BM_Lev110DrawOnly)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Lev110BlitBaseline(benchmark::State& state) {
    LargestLevel level;
    BlitBaseline baseline(level, double(state.range(0)));
    for (auto _ : state) baseline.frame();
    state.counters["clips"] = double(baseline.bare.numChildren());
}
BENCHMARK(BM_Lev110BlitBaseline)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// All 250 stored solutions swiped through the play screen, each slide waited out.
void BM_ReplayAllStoredSolutions(benchmark::State& state) {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/data/levels.json");
    const auto data = nlohmann::json::parse(in, nullptr, false);
    if (!bench::workDone(state, data.is_object() && data.contains("lev") && data.contains("lev_2"),
                         "no stored solutions (run it with GAME_SOURCE_DIR=.)"))
        return;
    long moves = 0;
    int won = 0;
    for (auto _ : state) {
        for (int pack = 1; pack <= 2; ++pack) {
            GameDriver driver(makeGameRoot);
            replay::Session session(driver);
            const auto& solutions = data[pack == 1 ? "lev" : "lev_2"]["solutions"];
            if (!bench::workDone(state, session.reachMenu() && session.open(pack, 1),
                                 "the first level did not open"))
                break;
            for (size_t level = 0; level < solutions.size(); ++level) {
                for (const auto& move : solutions[level]) {
                    session.play(move.get<std::string>());
                    ++moves;
                }
                if (!bench::workDone(state, session.won(),
                                     "level " + std::to_string(level + 1) + " was not won"))
                    break;
                ++won;
                if (level + 1 < solutions.size()) session.nextLevelReady();
            }
        }
    }
    const auto stored = data["lev"]["solutions"].size() + data["lev_2"]["solutions"].size();
    bench::workDone(state, std::size_t(won) == stored * std::size_t(state.iterations()),
                    "not every stored solution won its level");
    state.counters["moves"] = double(moves);
    state.counters["perMove"] = benchmark::Counter(
        double(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReplayAllStoredSolutions)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
