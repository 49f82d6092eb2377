/*
 * Defines the symbols of the level choice, from small parts up to `levelViewPanel`, which places
 * them by name. The parts are registered first by buttons(), progressBar() and hint(); the panel
 * then gives them instance names and positions. Heights are thought of in stage coordinates and
 * pass through panelY(), because the panel itself is offset by kLevelViewY: stage y 656 becomes
 * 680 in the panel.
 */
#include "shell/art/LevelSelectArt.h"

#include "platform/Platform.h"
#include "shell/art/Style.h"

namespace shell::art {

using platform::Graphics;
using platform::Props;
using platform::SymbolDef;
using platform::Symbols;
using platform::TextRun;

namespace {

// The panel's y of a stage y: the panel hangs above the stage's top.
constexpr double panelY(double stageY) { return stageY - kLevelViewY; }

// The controls stand clear of the bar's number: the play button's shadow ends above it.
constexpr double kStepR = 28, kPlayR = 42, kControlsY = panelY(656), kBarY = panelY(768);
// Used both for the shapes and for their start position: a part placed at x 16 has its visible
// middle at 8, since it is drawn 8 left of its origin.
constexpr double kPointerW = 16;
// The bar sits left of the middle: the pointer of the last level but one stands furthest right
// (the last level's pointer steps back by its width), and its number is the widest.
constexpr double kBarX = 28, kTrackRight = 422, kLevelTextSize = 18;
// Also the frame the step buttons are placed on, so they stand at full size until they are played
// from frame 1.
constexpr int kStepFrames = 12;
const Props kAtRest{.frame = kPressRest};

void drawTitle(Graphics& g) {
    g.drawText({.text = "choose a level", .x = 0, .y = panelY(46), .width = 480, .size = 30,
                .color = kInk, .bold = true, .align = TextRun::Align::Center});
}

// A step button: its face squeezes and springs back when played from frame 1.
void stepButton(const std::string& name, const std::function<void(Graphics&)>& icon) {
    // The icon is copied into the drawing, because the parameter refers to a temporary that is
    // gone once the call has returned.
    Symbols::define(SymbolDef(name + "Face").drawing(1, [icon](Graphics& g) {
        drawRoundFace(g, kStepR, kPaper, kCardLine);
        icon(g);
    }));
    // The wrapper carries the animation and the face is its child, so the scaling is about the
    // face's origin. The stop on the last frame leaves the face at scale 1 instead of looping.
    SymbolDef d(name);
    d.frames(kStepFrames).stopAt({kStepFrames});
    d.place("face", name + "Face", 1, kStepFrames)
        .tweenFrom(1, {.scaleX = 0.82, .scaleY = 0.82}, 1)
        .key(kStepFrames, {.scaleX = 1, .scaleY = 1});
    Symbols::define(std::move(d));
}

// The box runs from -kStepR to kStepR, so centred text lands on the button's middle whatever its
// length.
void drawTen(Graphics& g, const char* text) {
    g.drawText({.text = text, .x = -kStepR, .y = -12, .width = 2 * kStepR, .size = 18,
                .color = kCalm, .bold = true, .align = TextRun::Align::Center});
}

void buttons() {
    stepButton("levelStepBack", [](Graphics& g) { drawChevron(g, -2, 0, 15, false, kCalm); });
    stepButton("levelStepNext", [](Graphics& g) { drawChevron(g, 2, 0, 15, true, kCalm); });
    stepButton("levelStepBack10", [](Graphics& g) { drawTen(g, "-10"); });
    stepButton("levelStepNext10", [](Graphics& g) { drawTen(g, "+10"); });
    Symbols::define(SymbolDef("levelPlayButton").drawing(1, [](Graphics& g) {
        drawRoundFace(g, kPlayR, kAccentCoral, kCoralDeep);
        drawPlayTriangle(g, 4, 0, 40, kPaper);
    }));
    definePressRing("levelPlayPress", kPlayR, kAccentCoral);
    definePressRing("levelClosePress", 28, kAccentCoral);
    // Two icons in one clip: a back chevron on frame 1 and a cross on frame 2. Both frames stop,
    // so the icon changes only when code moves the clip.
    Symbols::define(SymbolDef("levelCloseCross")
                        .frames(2)
                        .drawing(1, [](Graphics& g) { drawChevron(g, -2, 0, 14, false, kInk); })
                        .drawing(2, [](Graphics& g) { drawCross(g, 9, 4, kInk); })
                        .stopAt({1, 2}));
    Symbols::define(SymbolDef("levelCloseButton")
                        .drawing(1, [](Graphics& g) { drawRoundFace(g, 28, kPaper, kCardLine); })
                        .place("cross", "levelCloseCross", 1, 1)
                        .place("arkaEfekt", "levelClosePress", 1, 1, kAtRest));
}

void progressBar() {
    // The pointer and the marker are kPointerW wide, drawn left of their origin.
    Symbols::define(SymbolDef("levelPointer").drawing(1, [](Graphics& g) {
        // The triangle's tip points down at the dot, and the paper-coloured ring sets the dot off
        // from the bar behind it.
        const double c = -kPointerW / 2;
        g.beginFill(kCoralDeep);
        g.moveTo(c - 8, -22);
        g.lineTo(c + 8, -22);
        g.lineTo(c, -6);
        g.closePath();
        g.endFill();
        g.beginFill(kAccentCoral);
        g.drawCircle(c, 0, 7);
        g.endFill();
        g.lineStyle(2.5, kPaper);
        g.drawCircle(c, 0, 7);
        g.noLine();
    }));
    // Hangs below the track, from y 7 to 19, while the pointer stands on and above it, so both can
    // be seen at the same x.
    Symbols::define(SymbolDef("levelUnlockedMarker").drawing(1, [](Graphics& g) {
        const double c = -kPointerW / 2;
        g.beginFill(kCalm);
        g.moveTo(c, 7);
        g.lineTo(c + 8, 19);
        g.lineTo(c - 8, 19);
        g.closePath();
        g.endFill();
    }));
    // The fill has alpha 0, so the shape takes up room without showing: 404 wide and from y -30 to
    // 26, far taller than the 8-unit bar and easier to hit.
    Symbols::define(SymbolDef("levelTapArea").drawing(1, [](Graphics& g) {
        g.beginFill(kPaper, 0);
        g.drawRect(0, -30, 404, 56);
        g.endFill();
    }));
    // A text field has to be set up by code, so this name maps to a factory that makes a fresh
    // field on each call.
    Symbols::defineClass("levelTxtField", [] {
        auto text = platform::make<platform::TextField>();
        text->setSize(kLevelTextSize);
        text->setBold(true);
        text->setTextColor(kInk);
        text->setAlign(platform::TextField::Align::Center);
        text->setSelectable(false);
        text->setWidth(kLevelTextWidth);
        text->setHeight(28);
        // Keeps the number from taking touches itself.
        text->setMouseEnabled(false);
        return std::static_pointer_cast<platform::DisplayObject>(text);
    });
    Symbols::define(SymbolDef("levelProgress")
                        .drawing(1,
                                 [](Graphics& g) {
                                     // The width is counted from x -8, so the bar ends at
                                     // kTrackRight: -8 + 430 = 422.
                                     g.beginFill(kCardLine);
                                     g.drawRoundRect(-8, -4, kTrackRight + 8, 8, 8);
                                     g.endFill();
                                 })
                        .place("stickIbre", "levelUnlockedMarker", 1, 1, {.x = kPointerW})
                        .place("freeIbre", "levelPointer", 1, 1, {.x = kPointerW})
                        .place("levelTxt", "levelTxtField", 1, 1, {.y = -56})
                        .place("levelArea", "levelTapArea", 1, 1));
}

void hint() {
    // The shadow spans y -50 to -12, four lower than the bubble's -54 to -16. The tail's tip is at
    // (0, -4), so the origin lies just under the point the hint refers to.
    Symbols::define(SymbolDef("levelHintBubble").drawing(1, [](Graphics& g) {
        g.beginFill(kInk, 0.08);
        g.drawRoundRect(-80, -50, 160, 38, 19);
        g.endFill();
        g.lineStyle(2, kNoticeLine);
        g.beginFill(kNotice);
        g.moveTo(-61, -54);
        g.lineTo(61, -54);
        g.curveTo(80, -54, 80, -35);
        g.curveTo(80, -16, 61, -16);
        g.lineTo(10, -16);
        g.lineTo(0, -4);
        g.lineTo(-10, -16);
        g.lineTo(-61, -16);
        g.curveTo(-80, -16, -80, -35);
        g.curveTo(-80, -54, -61, -54);
        g.endFill();
        g.noLine();
        drawLabel(g, "tap to play", 0, -46, 160, 17, kInk, true);
    }));
    defineBobbing("levelHint", "levelHintBubble");
}

}  // namespace

void registerLevelSelectArt() {
    buttons();
    progressBar();
    hint();
    // The play button's top edge is at 680 - 42 = 638. The hint is placed at 636 and its tail ends
    // 4 higher, at 632, which is 6 clear of the button before any bobbing. The press ring is
    // placed before the play button and so lies beneath it. The step buttons mirror each other
    // around x 240: 130 with 350, and 50 with 430.
    const double y = kControlsY;
    Symbols::define(SymbolDef("levelViewPanel")
                        .drawing(1, drawTitle)
                        .place("close_mc", "levelCloseButton", 1, 1, {.x = 52, .y = panelY(64)})
                        .place("preLevel_big", "levelStepBack10", 1, 1,
                               {.x = 50, .y = y, .frame = kStepFrames})
                        .place("preLevel", "levelStepBack", 1, 1,
                               {.x = 130, .y = y, .frame = kStepFrames})
                        .place("nextLevel", "levelStepNext", 1, 1,
                               {.x = 350, .y = y, .frame = kStepFrames})
                        .place("nextLevel_big", "levelStepNext10", 1, 1,
                               {.x = 430, .y = y, .frame = kStepFrames})
                        .place("basildi", "levelPlayPress", 1, 1,
                               {.x = 240, .y = y, .frame = kPressRest})
                        .place("levelSelect", "levelPlayButton", 1, 1, {.x = 240, .y = y})
                        .place("progress", "levelProgress", 1, 1, {.x = kBarX, .y = kBarY})
                        .place("levelCursor", "levelHint", 1, 1, {.x = 240, .y = y - kPlayR - 2}));
}

}  // namespace shell::art
