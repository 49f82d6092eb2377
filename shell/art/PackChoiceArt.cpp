/*
 * Defines the pack choice panel, with two cards and a close button, and a separate notice about
 * the locked pack. drawPackCard() paints every card state from its texts and a Pill value, with
 * the pill in the same place each time. The second pack is one symbol with a locked and an open
 * frame, so opening it means changing the frame, not swapping the card.
 */
#include "shell/art/PackChoiceArt.h"

#include "shell/art/Style.h"

namespace shell::art {

using platform::Graphics;
using platform::Props;
using platform::SymbolDef;
using platform::Symbols;
using platform::TextRun;

namespace {

constexpr double kCardW = 384, kCardH = 176;
const Props kAtRest{.frame = kPressRest};

// A small pile of cubes; `special` puts a special cube on top.
void drawPile(Graphics& g, double cx, double cy, bool special) {
    // The intro's stack, back to front: four on the ground, one on the back one, the hero on top.
    const double s = 0.8, dx = levels::kBoardSteps.dx * s, dy = levels::kBoardSteps.dy * s,
                 y = cy - dy;
    // cy is the middle of the ground layer: its cubes run from cy - dy at the back to cy + dy in
    // front. Each layer up is 2 * dy higher.
    drawMiniCube(g, cx, y, s, kNormalCube);
    drawMiniCube(g, cx - dx, y + dy, s, kNormalCube);
    // `special` recolours this right-hand ground cube; the top cube has the first master colour
    // either way.
    drawMiniCube(g, cx + dx, y + dy, s, special ? kSpecialCube : kNormalCube);
    drawMiniCube(g, cx, y + 2 * dy, s, kNormalCube);
    drawMiniCube(g, cx, y - 2 * dy, s, kNormalCube);
    drawMiniCube(g, cx, y - 4 * dy, s, masterCubeColor(1));
}

void drawLock(Graphics& g, double x, double y, uint32_t c, double s = 1) {
    // Line width and shape scale together. The shackle's legs end one unit inside the body, which
    // is drawn afterwards and covers their ends.
    g.lineStyle(3.4 * s, c);
    g.moveTo(x - 7 * s, y - 2 * s);
    g.lineTo(x - 7 * s, y - 8 * s);
    g.curveTo(x - 7 * s, y - 16 * s, x, y - 16 * s);
    g.curveTo(x + 7 * s, y - 16 * s, x + 7 * s, y - 8 * s);
    g.lineTo(x + 7 * s, y - 2 * s);
    g.noLine();
    g.beginFill(c);
    g.drawRoundRect(x - 11 * s, y - 3 * s, 22 * s, 17 * s, 4 * s);
    g.endFill();
}

// PlaySpecial differs from Play only in the pill's fill colour.
enum class Pill { Play, PlaySpecial, Locked };

void drawPackCard(Graphics& g, const char* title, const char* count, bool special, Pill pill) {
    drawCard(g, -kCardW / 2, -kCardH / 2, kCardW, kCardH, kPaper, kCardLine);
    g.beginFill(special ? kCalmPale : kCalmLight);
    g.drawCircle(-104, 4, 66);
    g.endFill();
    drawPile(g, -104, 22, special);
    g.drawText({.text = title, .x = -14, .y = -48, .width = 200, .size = 32, .color = kInk,
                .bold = true});
    g.drawText({.text = count, .x = -14, .y = -4, .width = 200, .size = 19, .color = kInkSoft,
                .bold = true});
    // The locked pill is drawn in its own branch, which returns, so the code after it serves just
    // the two playable states.
    const double x = kPackPillX, y = kPackPillY;
    if (pill == Pill::Locked) {
        // A pale outlined pill with a lock: nothing to press yet.
        g.lineStyle(2, kLine);
        g.beginFill(kCalmLight);
        g.drawRoundRect(x, y, kPackPillW, kPackPillH, kPackPillH / 2);
        g.endFill();
        g.noLine();
        drawLock(g, x + 21, y + 15, kInkFaint, 0.72);
        g.drawText({.text = "locked", .x = x + 34, .y = y + 6, .width = 70, .size = 17,
                    .color = kInkSoft, .bold = true});
        return;
    }
    g.beginFill(pill == Pill::PlaySpecial ? kSpecialCube.right : kCalm);
    g.drawRoundRect(x, y, kPackPillW, kPackPillH, kPackPillH / 2);
    g.endFill();
    drawPlayTriangle(g, x + 22, y + 17, 14, kPaper);
    g.drawText({.text = "play", .x = x + 34, .y = y + 6, .width = 70, .size = 17,
                .color = kPaper, .bold = true});
}

void drawNotice(Graphics& g) {
    g.beginFill(kInk, 0.08);
    // The shadow is the card's own shape 4 lower, so only a thin strip shows along the bottom.
    g.drawRoundRect(-200, -38, 400, 84, 22);
    g.endFill();
    g.lineStyle(2, kNoticeLine);
    g.beginFill(kNotice);
    g.drawRoundRect(-200, -42, 400, 84, 22);
    g.endFill();
    g.noLine();
    drawLock(g, -166, 0, kLockGold);
    // The pack and level numbers are fixed text: if the unlock rule changes, this sentence has to
    // be changed with it.
    g.drawText({.text = "Pack 2 opens when you reach\nlevel 21 of pack 1.", .x = -136, .y = -24,
                .width = 324, .size = 18, .color = kInk, .bold = true});
}

void drawTitle(Graphics& g) {
    g.drawText({.text = "choose a pack", .x = 0, .y = 46, .width = 480, .size = 30,
                .color = kInk, .bold = true, .align = TextRun::Align::Center});
}

}  // namespace

void registerPackChoiceArt() {
    definePressCard("pressCardPack", kCardW, kCardH, kCalm);
    definePressRing("pressRingBack", 28, kAccentCoral);
    Symbols::define(SymbolDef("packCloseButton")
                        .drawing(1, [](Graphics& g) {
                            drawRoundFace(g, 28, kPaper, kCardLine);
                            drawCross(g, 9, 4, kInk);
                        })
                        .place("arkaEfekt", "pressRingBack", 1, 1, kAtRest));
    // The level counts on both cards are literals too, not read from the packs, so they need the
    // same care.
    Symbols::define(SymbolDef("packCard1")
                        .drawing(1, [](Graphics& g) {
                            drawPackCard(g, "pack 1", "150 levels", false, Pill::Play);
                        })
                        .place("arkaEfekt", "pressCardPack", 1, 1, kAtRest));
    // The press effect is placed across frames 1 to 2, so it is there in both states. Both frames
    // stop, so the card holds the state it was given.
    Symbols::define(SymbolDef("packCard2")
                        .frames(2)
                        .drawing(kPackLockedFrame,
                                 [](Graphics& g) {
                                     drawPackCard(g, "pack 2", "100 levels", true, Pill::Locked);
                                 })
                        .drawing(kPackOpenFrame,
                                 [](Graphics& g) {
                                     drawPackCard(g, "pack 2", "100 levels", true,
                                                  Pill::PlaySpecial);
                                 })
                        .stopAt({kPackLockedFrame, kPackOpenFrame})
                        .place("arkaEfekt", "pressCardPack", 1, 2, kAtRest));
    // The cards are 176 high and cover y 182 to 358 and 392 to 568, which leaves 34 between them.
    // At 384 wide and centred on x 240 they keep 48 free on either side of the 480 width.
    Symbols::define(SymbolDef("packagePlayPanel")
                        .drawing(1, drawTitle)
                        .place("package1", "packCard1", 1, 1, {.x = 240, .y = 270})
                        .place("package2", "packCard2", 1, 1, {.x = 240, .y = 480})
                        .place("close_mc", "packCloseButton", 1, 1, {.x = 52, .y = 64}));
    Symbols::define(SymbolDef("packNoticeCard").drawing(1, drawNotice));
    // The drawing is a child named `card`, so it can be moved or faded without touching the
    // position of the notice itself.
    Symbols::define(SymbolDef("packNotice").place("card", "packNoticeCard", 1, 1));
}

}  // namespace shell::art
