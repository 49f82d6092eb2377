// The round buttons of the play layer, each with an icon and a caption that names it.
#include "art/Art.h"
#include "board/art/SymbolGroups.h"

namespace board::art {

using namespace ::art;

using platform::SymbolDef;
using platform::Symbols;

namespace {

constexpr double kRadius = 25;
constexpr double kCaptionY = kRadius + 5;
constexpr int kPressFrames = 15;

void drawUndoIcon(Graphics& g) {
    g.lineStyle(3.4, kInk);
    arcTo(g, 1, 3, 9.5, 20, -180);
    g.noLine();
    drawArrowHead(g, {-8.5, 9}, 90, 7, kInk);
}

void drawRestartIcon(Graphics& g) {
    g.lineStyle(3.4, kInk);
    arcTo(g, 0, 0, 10, -50, 235);
    g.noLine();
    drawArrowHead(g, {-6.6, -9.2}, -35, 7, kInk);
}

void drawHammerIcon(Graphics& g, double scale) {
    const double s = scale;
    g.noLine();
    g.beginFill(kHammerHandle);
    g.drawPolygon(turned({{-2.6 * s, -5 * s}, {2.6 * s, -5 * s}, {2.6 * s, 15 * s},
                          {-2.6 * s, 15 * s}},
                         -35, 0, 1));
    g.endFill();
    g.beginFill(kHammerHead);
    g.drawPolygon(turned({{-12 * s, -13 * s}, {10 * s, -13 * s}, {12 * s, -9 * s},
                          {10 * s, -4 * s}, {-12 * s, -4 * s}},
                         -35, 0, 1));
    g.endFill();
    g.beginFill(kPaper, 0.45);
    g.drawPolygon(turned({{-10 * s, -12 * s}, {8 * s, -12 * s}, {8 * s, -10 * s},
                          {-10 * s, -10 * s}},
                         -35, 0, 1));
    g.endFill();
}

SymbolDef button(const std::string& className, const std::string& caption,
                 void (*icon)(Graphics&)) {
    SymbolDef d(className);
    d.drawing(1, [=](Graphics& g) {
        drawDisc(g, {.r = kRadius});
        if (icon) icon(g);
        drawCaption(g, caption, kCaptionY);
    });
    return d;
}

// The axis button hangs a little below its origin, so that where the open view lifts it, it
// stays clear of the board's front cubes.
constexpr double kAxisDiscY = 8, kAxisRadius = 23;
SymbolDef axisButton() {
    SymbolDef d("boardAxisButton");
    d.drawing(1, [](Graphics& g) {
        drawDisc(g, {.r = kAxisRadius, .cy = kAxisDiscY});
        drawCaption(g, "views", kAxisDiscY + kAxisRadius + 3);
    });
    d.place("axis_mc", kAxisIconClass, 1, 1, {.y = kAxisDiscY, .frame = 1});
    return d;
}

// The hammer count's badge: frame 1 a disc for one or two digits, frames 2 and 3 a pill for
// three and four, grown to the left so that its right end stays where the disc's is.
constexpr double kCountR = 11, kCountTextW = 44;
constexpr double kCountWidths[] = {2 * kCountR, 36, 46};
SymbolDef hammerCount() {
    SymbolDef d("boardHammerCount");
    d.frames(3).stopAt({1, 2, 3});
    for (int f = 1; f <= 3; ++f)
        d.drawing(f, [w = kCountWidths[f - 1]](Graphics& g) {
            g.lineStyle(2, kPaper);
            g.beginFill(kCoralDeep);
            g.drawRoundRect(kCountR - w, -kCountR, w, 2 * kCountR, 2 * kCountR);
            g.endFill();
            g.noLine();
        });
    // The number stays centred on the badge.
    const auto textX = [](int f) { return kCountR - kCountWidths[f - 1] / 2 - kCountTextW / 2; };
    d.place("hammernumtxt", "boardHammerNumber", 1, 3, {.x = textX(1), .y = -10})
        .key(2, {.x = textX(2)})
        .key(3, {.x = textX(3)});
    return d;
}

// A ring that grows and fades once, then rests empty on its last frame.
SymbolDef pressEffect() {
    SymbolDef d("boardPressEffect");
    d.frames(kPressFrames).stopAt({kPressFrames});
    for (int f = 1; f < kPressFrames; ++f) {
        const double p = (f - 1) / double(kPressFrames - 2);
        d.drawing(f, [p](Graphics& g) {
            g.noLine();
            g.beginFill(kAccentBlue, 0.25 * (1 - p));
            g.drawCircle(0, 0, kRadius + 2 + 12 * p);
            g.endFill();
        });
    }
    return d;
}

}  // namespace

void defineButtons() {
    Symbols::define(pressEffect());
    // Frame 1 a back arrow, frame 2 a cross: the play screens show the cross.
    Symbols::define(SymbolDef("boardCloseIcon")
                        .drawing(1,
                                 [](Graphics& g) {
                                     g.lineStyle(3.6, kInk);
                                     g.moveTo(4, -9);
                                     g.lineTo(-5, 0);
                                     g.lineTo(4, 9);
                                     g.noLine();
                                 })
                        .drawing(2, [](Graphics& g) { drawCross(g, 7.5, 3.6, kInk); })
                        .stopAt({1, 2}));
    Symbols::define(button("boardCloseButton", "close", nullptr)
                        .place("cross", "boardCloseIcon", 1, 1, {.frame = 2})
                        .place("arkaEfekt", "boardPressEffect", 1, 1, {.frame = kPressFrames}));
    Symbols::define(button("boardUndoButton", "undo", drawUndoIcon));
    Symbols::define(button("boardRestartButton", "restart", drawRestartIcon)
                        .place("pulse", "boardRestartPulse", 1, 1, {.frame = 1})
                        .place("arkaEfekt", "boardPressEffect", 1, 1, {.frame = kPressFrames}));
    defineTextField("boardHammerNumber", {.size = 13, .color = kPaper, .bold = true,
                                          .width = kCountTextW, .height = 20, .text = "0"});
    Symbols::define(hammerCount());
    Symbols::define(button("boardHammerButton", "hammer", [](Graphics& g) { drawHammerIcon(g, 1); })
                        .place("hammertxt", "boardHammerCount", 1, 1, {.x = 19, .y = -18}));
    Symbols::define(axisButton());
}

}  // namespace board::art
