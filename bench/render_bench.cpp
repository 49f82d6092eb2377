// Frame cost of the runtime: advance + render of a busy play stage, a board of mostly hidden
// cells, and headless stepping without rendering.
#include "bench/WorkDone.h"
#include "levels/Isometric.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

// A cube of three outlined faces, about 48 by 56 pixels; frame 2 is a special cube.
void defineCube() {
    auto face = [](Graphics& g, uint32_t top, uint32_t left, uint32_t right) {
        g.lineStyle(1.2, 0x2b3a4a);
        g.beginFill(top);
        g.drawPolygon({{24, 0}, {48, 14}, {24, 28}, {0, 14}});
        g.beginFill(left);
        g.drawPolygon({{0, 14}, {24, 28}, {24, 56}, {0, 42}});
        g.beginFill(right);
        g.drawPolygon({{24, 28}, {48, 14}, {48, 42}, {24, 56}});
        g.endFill();
    };
    Symbols::define(SymbolDef("benchCube")
                        .frames(2)
                        .drawing(1, [&](Graphics& g) { face(g, 0x9fd0ee, 0x6a9cc4, 0x47759e); })
                        .drawing(2, [&](Graphics& g) { face(g, 0xf3c77a, 0xd69a44, 0xb17a2c); })
                        .stopAt({1, 2}));
}

MovieClipPtr cubeAt(int x, int y, int z) {
    auto c = make<MovieClip>("benchCube");
    const levels::IsoPoint at = levels::isoOffset({x, y, z});
    c->setX(240 + at.x);
    c->setY(150 + at.y);
    return c;
}

TextFieldPtr label(const std::string& text, double x, double y, double size) {
    auto t = make<TextField>();
    t->setSize(size);
    t->setAutoSize(TextField::AutoSize::Left);
    t->setText(text);
    t->setX(x);
    t->setY(y);
    return t;
}

SpritePtr button(double x, double y) {
    auto b = make<Sprite>();
    b->graphics().lineStyle(2, 0x335577);
    b->graphics().beginFill(0xe8f1f8);
    b->graphics().drawRoundRect(0, 0, 60, 60, 14);
    b->setX(x);
    b->setY(y);
    return b;
}

// Pieces that fall and turn on every frame, as confetti does.
struct Falling : Sprite {
    Falling() { addEventListener(Event::ENTER_FRAME, this, &Falling::tick); }
    void tick(Event&) {
        ++frames;
        for (auto& p : children()) {
            p->setY(p->y() > 800 ? -20 : p->y() + 3.3);
            p->setRotation(p->rotation() + 7);
        }
    }
    long frames = 0;
};

struct PlayStage {
    Runtime rt;
    SpritePtr board;
    std::shared_ptr<Falling> confetti;
    PlayStage() {
        defineCube();
        auto root = make<Sprite>();
        rt.setRoot(root);
        // 600 cubes: a full 8x8 ground in layers, cut off at 600.
        board = make<Sprite>();
        int n = 0;
        for (int z = 1; z <= 10 && n < 600; ++z)
            for (int y = 1; y <= 8 && n < 600; ++y)
                for (int x = 1; x <= 8 && n < 600; ++x, ++n) {
                    auto c = cubeAt(x, y, z);
                    if (n % 7 == 0) c->gotoAndStop(2);
                    board->addChild(c);
                }
        root->addChild(board);
        confetti = make<Falling>();
        for (int i = 0; i < 20; ++i) {
            auto p = make<Shape>();
            p->graphics().beginFill(0xff6f61 + uint32_t(i) * 0x0a1f07);
            p->graphics().drawRect(-6, -3, 12, 6);
            p->setX(20 + i * 22);
            p->setY(i * 37);
            confetti->addChild(p);
        }
        root->addChild(confetti);
        root->addChild(label("Level 42", 180, 20, 28));
        root->addChild(label("level by\nsomeone", 20, 700, 18));
        root->addChild(label("\u2593 3", 400, 720, 22));
        root->addChild(label("swipe to move", 170, 760, 16));
    }
};

// Ends the benchmark with an error unless the last frame is the stage at its scale, drawn.
void checkDrawn(benchmark::State& state, const Frame& frame) {
    const auto side = [&](double stage) { return int(std::lround(stage * double(state.range(0)))); };
    const bool drawn =
        frame.width == side(480) && frame.height == side(800) &&
        std::any_of(frame.pixels.begin(), frame.pixels.end(),
                    [&](uint32_t p) { return p != frame.pixels.front(); });
    bench::workDone(state, drawn, "the frame was not drawn");
}

void frame(benchmark::State& state, bool cache, double boardAlpha = 1) {
    PlayStage s;
    s.board->setAlpha(boardAlpha);
    Renderer r(double(state.range(0)));
    r.setRasterCache(cache);
    r.setOnlyChanges(false);  // the whole frame every time
    for (int i = 0; i < 3; ++i) {
        s.rt.step();
        r.render(s.rt.stage());
    }
    for (auto _ : state) {
        s.rt.step();
        benchmark::DoNotOptimize(r.render(s.rt.stage()).pixels.data());
    }
    checkDrawn(state, r.render(s.rt.stage()));
}

void BM_Frame600Cubes(benchmark::State& state) { frame(state, true); }
BENCHMARK(BM_Frame600Cubes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The board fading out: its cubes are composited as one group.
void BM_Frame600CubesFading(benchmark::State& state) { frame(state, true, 0.5); }
BENCHMARK(BM_Frame600CubesFading)->Arg(2)->Unit(benchmark::kMillisecond);

// The same frame drawn as vectors only, for comparison.
void BM_Frame600CubesNoCache(benchmark::State& state) { frame(state, false); }
BENCHMARK(BM_Frame600CubesNoCache)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A play board: 576 cells (8x8x9), 120 of them showing a cube, plus a few controls.
void BM_Board120Of576(benchmark::State& state) {
    defineCube();
    Runtime rt;
    auto root = make<Sprite>();
    rt.setRoot(root);
    auto board = make<Sprite>();
    int n = 0;
    for (int z = 1; z <= 9; ++z)
        for (int y = 1; y <= 8; ++y)
            for (int x = 1; x <= 8; ++x, ++n) {
                auto c = cubeAt(x, y, z);
                c->setVisible(n % 24 < 5);  // 5 of every 24: 120 of 576
                board->addChild(c);
            }
    root->addChild(board);
    for (int i = 0; i < 4; ++i) root->addChild(button(30 + i * 110, 700));
    root->addChild(label("Level 42", 180, 20, 28));
    root->addChild(label("3", 420, 715, 22));
    Renderer r(double(state.range(0)));
    r.setOnlyChanges(false);  // the whole frame every time
    for (int i = 0; i < 3; ++i) {
        rt.step();
        r.render(rt.stage());
    }
    for (auto _ : state) {
        rt.step();
        benchmark::DoNotOptimize(r.render(rt.stage()).pixels.data());
    }
    checkDrawn(state, r.render(rt.stage()));
}
BENCHMARK(BM_Board120Of576)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Headless1000Frames(benchmark::State& state) {
    PlayStage s;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) s.rt.step();
    bench::workDone(state, s.confetti->frames == 1000 * state.iterations(),
                    "the frames did not run");
}
BENCHMARK(BM_Headless1000Frames)->Unit(benchmark::kMillisecond);
}  // namespace
