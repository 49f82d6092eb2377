// The play layer and its parts: the controls around the board, the level banner, the first
// level's hint and the swipe surface that leaves the buttons free.
#include "art/Art.h"
#include "board/art/SymbolGroups.h"

#include <algorithm>
#include <cmath>

namespace board::art {

using namespace ::art;

using platform::SymbolDef;
using platform::Symbols;

namespace {

// Stage positions of the layer's children; the board's cubes keep to y 150..560 between them.
constexpr double kTopRowY = 48;
constexpr double kArrowTopY = 116, kArrowBottomY = 606, kArrowLeftX = 70, kArrowRightX = 410;
constexpr double kAxisButtonY = 650;  // the code moves it to 590.15 while the view is open
constexpr double kAxisViewClosedY = 920;
constexpr double kHintY = 742;
// The shared level's title: "level by" over up to three lines of the name, above the stage's foot.
constexpr double kTitleY = 712, kTitleW = 320, kTitleH = 80;
// The axis button and its caption, kept free of the swipe surface.
constexpr double kAxisHoleR = 44;
constexpr double kSwipeTop = 100;
constexpr double kSwipeBottomWithView = 558;

void drawLayerBackground(Graphics& g) {
    g.noLine();
    drawBackdrop(g, {{70, 250, 110, kGlowPeach, 0.35}, {420, 330, 120, kGlowSky, 0.5},
                     {90, 560, 120, kGlowPaleSky, 0.45}, {400, 620, 100, kGlowApricot, 0.4}});
    g.noLine();
    g.beginFill(kPaper, 0.55);
    g.drawRoundRect(8, 8, 464, 92, 24);
    g.endFill();
}

void drawBanner(Graphics& g) {
    g.noLine();
    g.beginFill(kInk, 0.12);
    g.drawRoundRect(-92, -36, 184, 80, 24);
    g.endFill();
    g.lineStyle(2, kLine);
    g.beginFill(kPaper);
    g.drawRoundRect(-92, -40, 184, 80, 24);
    g.endFill();
    g.noLine();
    drawCentredText(g, "L E V E L", 0, -34, 12, kInkSoft, true, 160);
}

// Covers the number with a small stack of cubes until the banner reveals it.
void drawBannerCover(Graphics& g) {
    g.noLine();
    g.beginFill(kPaper);
    g.drawRoundRect(-72, -16, 144, 52, 14);
    g.endFill();
    const CubeShades shades[] = {kNormalCube, masterCubeColor(1), kNormalCube};
    for (int i = 0; i < 3; ++i) drawSmallCube(g, -22 + 22 * i, -2, 9, shades[i]);
}

// A fingertip that slides up along the board's diagonal to the right, fades and starts again.
SymbolDef swipeFinger() {
    constexpr int kFrames = 54;
    SymbolDef d("boardSwipeFinger");
    d.frames(kFrames);
    const double dx = 24.75 / std::hypot(24.75, 14.0), dy = -14 / std::hypot(24.75, 14.0);
    for (int f = 1; f <= kFrames; ++f) {
        const double p = std::min(1.0, (f - 1) / 32.0);
        const double e = 1 - (1 - p) * (1 - p);
        const double alpha = f > 40 ? 0 : std::min({1.0, f / 6.0, (40 - f) / 8.0});
        d.drawing(f, [=](Graphics& g) {
            if (alpha <= 0) return;
            const double sx = 8 * dx, sy = 8 * dy, x = sx + 20 * dx * e, y = sy + 20 * dy * e;
            g.lineStyle(4, kAccentBlue, 0.35 * alpha);
            g.moveTo(sx, sy);
            g.lineTo(x, y);
            g.noLine();
            g.lineStyle(2.5, kAccentBlue, alpha);
            g.beginFill(kPaper, alpha);
            g.drawCircle(x, y, 6);
            g.endFill();
            g.noLine();
        });
    }
    return d;
}

void drawHint(Graphics& g, const std::string& line, double side) {
    g.noLine();
    g.beginFill(kInk, 0.1);
    g.drawRoundRect(-170, -29, 340, 64, 22);
    g.endFill();
    g.beginFill(kPaper, 0.95);
    g.drawRoundRect(-170, -32, 340, 64, 22);
    g.endFill();
    g.beginFill(kFloor);
    g.drawCircle(-128, 0, 25);
    g.endFill();
    drawSmallCube(g, -128 - 10 * side, -6, 10, masterCubeColor(1));
    drawCentredText(g, line, 30, -22, 16, kInk, true, 260);
    drawCentredText(g, "to roll your cube", 30, 1, 13, kInkSoft, false, 260);
}

// Frame 1: the up-right swipe; frame 2: the up-left swipe.
SymbolDef tutorialHint() {
    SymbolDef d("boardTutorialHint");
    d.frames(2).stopAt({1, 2});
    d.drawing(1, [](Graphics& g) { drawHint(g, "Swipe up and right", 1); });
    d.drawing(2, [](Graphics& g) { drawHint(g, "Swipe up and left", -1); });
    d.place("finger", "boardSwipeFinger", 1, 1, {.x = -132, .y = 2});
    d.place("finger", "boardSwipeFinger", 2, 2, {.x = -124, .y = 2, .scaleX = -1});
    return d;
}

// Frame 2 (axis view closed): everything below the top bar but the axis button. Frame 1 (open):
// only the part above the raised axis button and the view. Invisible, it only takes touches.
SymbolDef swipeArea() {
    SymbolDef d("swipeArea_165");
    d.frames(2).stopAt({1, 2});
    d.drawing(1, [](Graphics& g) {
        g.beginFill(kPaper, 0);
        g.drawRect(0, kSwipeTop, 480, kSwipeBottomWithView - kSwipeTop);
        g.endFill();
    });
    d.drawing(2, [](Graphics& g) {
        g.beginFill(kPaper, 0);
        g.drawRect(0, kSwipeTop, 480, 800 - kSwipeTop);
        g.drawCircle(240, kAxisButtonY + 12, kAxisHoleR);
        g.endFill();
    });
    return d;
}

SymbolDef directions() {
    SymbolDef d("boardDirections");
    const auto arrow = [&](const char* name, double x, double y, double sx, double sy) {
        d.place(name, "sagust_138", 1, 1, {.x = x, .y = y, .scaleX = sx, .scaleY = sy, .frame = 1});
    };
    arrow("sagust", kArrowRightX, kArrowTopY, 1, 1);
    arrow("sagalt", kArrowRightX, kArrowBottomY, 1, -1);
    arrow("solust", kArrowLeftX, kArrowTopY, -1, 1);
    arrow("solalt", kArrowLeftX, kArrowBottomY, -1, -1);
    // The signals sit in the middle of the top bar, where the board never reaches.
    d.place("kirmizi", "boardStuckSignal", 1, 1, {.x = 240, .y = kTopRowY, .frame = 1});
    d.place("yesil", "boardSolvedSignal", 1, 1, {.x = 240, .y = kTopRowY, .frame = 1});
    d.place("levelTxt", "boardDirectionsText", 1, 1,
            {.x = 190, .y = kTopRowY - 12, .visible = false});
    d.place("maske", kEmptySymbol, 1, 1);
    return d;
}

SymbolDef banner() {
    SymbolDef d("boardLevelBanner");
    d.drawing(1, drawBanner);
    d.place("levelTxt", "boardBannerNumber", 1, 1, {.x = -80, .y = -15});
    d.place("maske", "boardBannerCover", 1, 1);
    return d;
}

SymbolDef layer() {
    SymbolDef d("Symbol34_131");
    d.drawing(1, drawLayerBackground);
    d.place("directions", "boardDirections", 1, 1);
    d.place("tutorial", "boardTutorialHint", 1, 1, {.x = 240, .y = kHintY, .frame = 1});
    // A shared level's title takes the hint's place, under the board; the axis view covers it.
    d.place("isim", "boardTitleText", 1, 1, {.x = 240 - kTitleW / 2, .y = kTitleY});
    d.place("axisView", "boardAxisPanel", 1, 1, {.x = 0, .y = kAxisViewClosedY});
    d.place("axis_mc", "boardAxisButton", 1, 1, {.x = 240, .y = kAxisButtonY});
    d.place("close_mc", "boardCloseButton", 1, 1, {.x = 40, .y = kTopRowY});
    d.place("undo_mc", "boardUndoButton", 1, 1, {.x = 100, .y = kTopRowY});
    d.place("refresh_mc", "boardRestartButton", 1, 1, {.x = 380, .y = kTopRowY});
    d.place("hammer_mc", "boardHammerButton", 1, 1, {.x = 440, .y = kTopRowY});
    d.place("efektkup", "boardLostCubeEffect", 1, 1, {.x = -100, .y = -100, .frame = 1});
    d.place("hammermaske", "boardHammerShade", 1, 1, {.visible = false});
    d.place("levelGecis", "boardLevelBanner", 1, 1, {.x = 240, .y = 400, .alpha = 0});
    return d;
}

}  // namespace

void definePlayLayer() {
    defineTextField("boardBannerNumber", {.size = 34, .color = kInk, .bold = true, .width = 160,
                                          .height = 46, .text = "1"});
    defineTextField("boardDirectionsText", {.size = 14, .color = kInkSoft, .width = 100});
    defineTextField("boardTitleText", {.size = 15, .color = kInk, .bold = true, .width = kTitleW,
                                       .height = kTitleH, .multiline = true});
    Symbols::define(SymbolDef("boardBannerCover").drawing(1, drawBannerCover));
    Symbols::define(banner());
    Symbols::define(swipeFinger());
    Symbols::define(tutorialHint());
    Symbols::define(swipeArea());
    Symbols::define(directions());
    Symbols::define(layer());
}

}  // namespace board::art
