// The level editor: building the card of a full level, a frame of the page-2 grid while the
// cursor moves, and a frame of the name page while a name is typed.
#include "bench/WorkDone.h"
#include "board/art/BoardArt.h"
#include "editor/edit/LevelEditor.h"
#include "editor/edit/ShareCard.h"
#include "editor/edit/TestBoard.h"
#include "platform/Runtime.h"
#include "platform/media/ImageFiles.h"
#include "platform/render/Renderer.h"
#include "shell/Shell.h"
#include "tween/Tween.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

std::shared_ptr<editor::LevelEditor> makeEditor(platform::Runtime& rt) {
    tween::Tween::reset();
    shell::registerShellSymbols();
    board::art::registerBoardArt();
    editor::registerEditorSymbols();
    auto e = platform::make<editor::LevelEditor>();
    rt.stage().addChild(e);
    return e;
}

// An 80-cube level named in Cyrillic, started from the corner cube 881.
levels::SharedLevel fullLevel() {
    levels::SharedLevel level;
    level.name = "Полный уровень";
    level.levels.emplace();
    level.levels_2.emplace();
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y) {
            level.levels->push_back(100 * x + 10 * y + 1);
            if (x <= 2) level.levels_2->push_back(100 * x + 10 * y + 2);
        }
    level.cubePos = 881;
    return level;
}

// The process's resident memory, in KB.
double residentKb() {
    long size = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / 1024;
}

// The first emoji typed in a run: the frame of the name page at scale 2 after it, in which the
// emoji font is loaded, beside the frames after a letter typed before it and after a second
// emoji, and what the process's resident memory grew by in that first frame. Registered first
// and run once: alone in its process (--benchmark_filter=FirstEmoji), its emoji is the run's
// first.
void BM_FirstEmojiOfARun(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    platform::Runtime rt;
    auto e = makeEditor(rt);
    e->gotoAndStop(1);
    e->leveltxt->setText("Level");
    rt.stage().setFocus(e->leveltxt);
    platform::Renderer renderer(2);
    const auto frameAfter = [&](int code, const std::string& typed) {
        const auto start = Clock::now();
        rt.key(code, typed);
        rt.step();
        benchmark::DoNotOptimize(renderer.render(rt.stage()).pixels.data());
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    // The page settled, a letter typed and taken back: what a first key costs is not timed.
    for (int i = 0; i < 60; ++i) frameAfter(0, "");
    frameAfter('x', "x");
    frameAfter(8, "");
    const std::string thumb = "\U0001F44D";
    double letter = 0, first = 0, second = 0, grown = 0;
    for (auto _ : state) {
        letter = frameAfter('x', "x");
        const double before = residentKb();
        first = frameAfter(0, thumb);
        grown = residentKb() - before;
        second = frameAfter(0, thumb);
    }
    if (!bench::workDone(state, e->leveltxt->text() == "Levelx" + thumb + thumb,
                         "the keys were not taken"))
        return;
    state.counters["letterMs"] = letter;
    state.counters["firstEmojiMs"] = first;
    state.counters["secondEmojiMs"] = second;
    state.counters["firstEmojiKB"] = grown;
}
BENCHMARK(BM_FirstEmojiOfARun)->Iterations(1)->Unit(benchmark::kMillisecond);

// OK on page 3 without the page change: encode, lay out the card, draw it, write it as PNG.
void BM_BuildAndSaveFullCard(benchmark::State& state) {
    platform::Runtime rt;
    auto e = makeEditor(rt);
    e->mapinfo = fullLevel();
    e->gotoAndStop(3);
    auto& board = e->testBoard();
    for (auto _ : state) {
        const bool built =
            e->shareCard().build(board.container(), editor::ShareCard::Board::Test, board.master());
        auto picture = e->shareCard().snapshot();
        auto png = platform::encodePng(*picture);
        benchmark::DoNotOptimize(png.data());
        if (!bench::workDone(state, built && e->shareCard().qrImage() && !png.empty(),
                             "the card was refused: " +
                                 levels::checkSharedLevel(e->mapinfo).refusal))
            break;
    }
}
BENCHMARK(BM_BuildAndSaveFullCard)->Unit(benchmark::kMillisecond);

// Page 2 with 80 cubes among its 576 cells: a cursor move, a frame step and a render at scale 2.
void BM_GridFrameWhileCursorMoves(benchmark::State& state) {
    platform::Runtime rt;
    auto e = makeEditor(rt);
    e->mapinfo = fullLevel();
    e->mapinfo.cubePos.reset();
    e->gotoAndStop(2);
    platform::Renderer renderer(2);
    // From y 8, the cursor's start: four cells up, four down, on every frame.
    int step = 0;
    long moves = 0;
    for (auto _ : state) {
        const std::string from = e->cursorCode();
        platform::TouchEvent press(platform::TouchEvent::TOUCH_BEGIN, 0, 0);
        if (step++ % 8 < 4) e->upDown(press);
        else e->downDown(press);
        rt.step();
        benchmark::DoNotOptimize(renderer.render(rt.stage()).pixels.data());
        moves += e->cursorCode() != from;
    }
    bench::workDone(state, e->mapinfo.levels->size() == 64 && moves == state.iterations(),
                    "the cursor did not move on every frame of the full grid");
}
BENCHMARK(BM_GridFrameWhileCursorMoves)->Unit(benchmark::kMillisecond);

// Page 1 with a name in its field: a key typed or a backspace, a frame step and a render at
// scale 2 of what changed. Arg 0: a name of letters; arg 1: of emoji; arg 2: of 23 capital Ms,
// wider than the field, which moves the whole name at each key to keep its end in view.
void BM_NameFrameWhileTyping(benchmark::State& state) {
    platform::Runtime rt;
    auto e = makeEditor(rt);
    e->gotoAndStop(1);
    std::string name;
    for (int i = 0; i < 11; ++i)
        name += state.range(0) == 0 ? "Ab" : "\U0001F44D\U0001F3FD";  // a thumbs up, a skin tone
    if (state.range(0) == 2) name.assign(23, 'M');
    e->leveltxt->setText(name);
    rt.stage().setFocus(e->leveltxt);
    platform::Renderer renderer(2);
    renderer.render(rt.stage());
    int step = 0;
    for (auto _ : state) {
        if (step++ % 2 == 0) rt.key('x', "x");
        else rt.key(8, "");
        rt.step();
        benchmark::DoNotOptimize(renderer.render(rt.stage()).pixels.data());
    }
    bench::workDone(state, e->leveltxt->text() == name + (step % 2 ? "x" : ""),
                    "a key was not taken");
}
BENCHMARK(BM_NameFrameWhileTyping)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
