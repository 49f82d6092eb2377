/*
 * Draws the load screen's panel from vector shapes and registers it as symbols. The helpers paint
 * faces and icons; registerLoadScreenArt wraps them from the smallest part up: glows, press
 * effects, buttons, then the panel that places the buttons by class name. The message card
 * differs: its symbol is registered empty, and drawMessageCard paints the face once the text
 * height is known. Button faces are drawn around their own centre, the panel and message card from
 * the top left corner.
 */
#include "editor/load/LoadScreenArt.h"

#include "art/Art.h"
#include "platform/Platform.h"

#include <string>

namespace editor {

using platform::Graphics;
using platform::SymbolDef;
using platform::Symbols;
using platform::TextRun;
using namespace ::art;

namespace {

// The press glow uses the same size, so it fits the card. The buttons are placed 128 apart, which
// leaves a gap of 16 between cards 112 high.
constexpr double kButtonW = 380, kButtonH = 112;

void drawPanelBackground(Graphics& g) {
    drawBackdrop(g, {{420, 120, 90, kGlowSalmon, 0.55},
                                 {60, 330, 100, kGlowCornflower, 0.55},
                                 {430, 720, 110, kGlowIce, 0.55}});
    // A small stack of cubes under the title, the hero on top.
    const double cx = 240, top = 150, dx = levels::kBoardSteps.dx * 0.8;
    // Painted from back to front: shadow, side cubes, middle cube, hero. Gradient and ellipse
    // share the centre (240, 236), as top + 72 + 28 / 2 = top + 86.
    g.beginRadialFill({{0, kInk, 0.18}, {1, kInk, 0}}, cx, top + 86, 70);
    g.drawEllipse(cx - 70, top + 72, 140, 28);
    g.endFill();
    drawIsoCube(g, cx - dx - 24, top + 30, kNormalCube);
    drawIsoCube(g, cx + dx + 24, top + 30, kNormalCube);
    drawIsoCube(g, cx, top + 12, kNormalCube);
    drawIsoCube(g, cx, top - 16, kCoralCube);
    g.drawText({.text = "Player levels", .x = 40, .y = 46, .width = 400, .size = 34, .color = kInk,
                .bold = true, .align = TextRun::Align::Center});
    g.drawText({.text = "Make a puzzle, or open a card a friend made.", .x = 40, .y = 92,
                .width = 400, .size = 16, .color = kInkSoft, .align = TextRun::Align::Center});
}

// Centred on the origin. The shadow is the same shape moved by (2, 5) and painted first, so that
// it shows at the right and below. The line style is set after it, to leave the shadow without an
// outline, and cleared at the end so that it does not carry over to the icon.
void drawCardFace(Graphics& g, double w, double h, uint32_t fill, uint32_t line) {
    g.beginFill(kInk, 0.08);
    g.drawRoundRect(-w / 2 + 2, -h / 2 + 5, w, h, 26);
    g.endFill();
    g.lineStyle(1.5, line);
    g.beginFill(fill);
    g.drawRoundRect(-w / 2, -h / 2, w, h, 26);
    g.endFill();
    g.noLine();
}

// A button card: an icon disc on the left, a title and a caption.
void drawButtonCard(Graphics& g, const std::string& title, const std::string& caption,
                    uint32_t disc, const std::function<void(Graphics&, double, double)>& icon) {
    drawCardFace(g, kButtonW, kButtonH, kPaper, kCardLine);
    // The disc centre is at -190 + 62 = -128 and its right edge at -90; the text starts at -72 and
    // is 244 wide, ending 18 short of the card's edge.
    const double iconX = -kButtonW / 2 + 62;
    g.beginFill(disc);
    g.drawCircle(iconX, 0, 38);
    g.endFill();
    icon(g, iconX, 0);
    const double textX = iconX + 56, textW = kButtonW / 2 - textX - 18;
    g.drawText({.text = title, .x = textX, .y = -30, .width = textW, .size = 22, .color = kInk,
                .bold = true});
    g.drawText({.text = caption, .x = textX, .y = 4, .width = textW, .size = 15,
                .color = kInkSoft});
}

void drawMakeIcon(Graphics& g, double x, double y) {
    drawIsoCube(g, x - 4, y - 30, kCoralCube);
    // A "new" badge: a plus on a round accent.
    const double bx = x + 20, by = y + 17;
    g.lineStyle(2.5, kPaper);
    g.beginFill(kAccentCoral);
    g.drawCircle(bx, by, 13);
    g.endFill();
    g.noLine();
    g.beginFill(kPaper);
    g.drawRect(bx - 7, by - 2, 14, 4);
    g.drawRect(bx - 2, by - 7, 4, 14);
    g.endFill();
}

void drawCardIcon(Graphics& g, double x, double y) {
    g.beginFill(kPaper);
    g.drawRoundRect(x - 22, y - 26, 44, 52, 6);
    g.endFill();
    // A code-like pattern: three finder squares and a few modules.
    for (auto [fx, fy] : {std::pair{-16.0, -20.0}, {4.0, -20.0}, {-16.0, 0.0}}) {
        // Squares of 12, 7 and 4 share one centre; separate fills let a later one cover the middle
        // of the one before.
        g.beginFill(kInk);
        g.drawRect(x + fx, y + fy, 12, 12);
        g.endFill();
        g.beginFill(kPaper);
        g.drawRect(x + fx + 2.5, y + fy + 2.5, 7, 7);
        g.endFill();
        g.beginFill(kInk);
        g.drawRect(x + fx + 4, y + fy + 4, 4, 4);
        g.endFill();
    }
    g.beginFill(kInk);
    for (auto [mx, my] :
         {std::pair{6.0, 2.0}, {12.0, 6.0}, {6.0, 10.0}, {12.0, 14.0}, {-2.0, 16.0}})
        g.drawRect(x + mx, y + my, 4, 4);
    g.endFill();
}

void drawCameraIcon(Graphics& g, double x, double y) {
    g.beginFill(kPaper);
    g.drawRoundRect(x - 24, y - 14, 48, 32, 8);
    g.drawRoundRect(x - 9, y - 20, 18, 10, 4);
    g.endFill();
    g.beginFill(kCalm);
    g.drawCircle(x, y + 2, 10);
    g.endFill();
    g.beginFill(kPaper);
    g.drawCircle(x, y + 2, 5);
    g.endFill();
}

void drawCloseButton(Graphics& g) {
    drawDisc(g, {.r = 26, .rim = kCardLine, .rimWidth = 1.5, .shadowAlpha = 0.1});
    drawCross(g, 8, 4, kInk);
}

// A press effect: a glow that swells and fades over frames 1..15, empty at rest.
SymbolDef glowEffect(const std::string& className, const std::string& glow) {
    // A card glow 112 high grows to about 125, under 7 on either side, so it does not reach the
    // next card 16 away.
    return pressEffect(className, "glow", glow, {.scaleX = 1, .scaleY = 1, .alpha = 0.55},
                       {.scaleX = 1.08, .scaleY = 1.12, .alpha = 0});
}

SymbolDef button(const std::string& className, const std::string& effect,
                 const std::function<void(Graphics&)>& draw) {
    // The effect is placed on its rest frame, where it is empty; starting at frame 1 would make a
    // new button flash without a press.
    SymbolDef d(className);
    d.drawing(1, draw);
    d.place("arkaEfekt", effect, 1, 1, {.frame = kPressRestFrame});
    return d;
}

}  // namespace

// The face is 400 wide and 28 higher than the text, so a text 40 high gets a card of 400 by 68.
// Nothing is cleared here: a caller that draws again for another message must clear the old face
// first.
void drawMessageCard(Graphics& g, double textHeight) {
    g.lineStyle(1.5, kNoticeLineSoft);
    g.beginFill(kNotice);
    g.drawRoundRect(0, 0, kMessageWidth + 2 * kMessageMarginX, textHeight + 2 * kMessageMarginY,
                    20);
    g.endFill();
    g.noLine();
}

void registerLoadScreenArt() {
    // Symbols refer to each other by name strings, so a renamed class must be changed both where
    // it is defined and where it is used.
    Symbols::define(roundRectShape("loadPressCardGlow", kButtonW, kButtonH, 26, kAccentCoral, 0.6));
    Symbols::define(SymbolDef("loadPressRingGlow").drawing(1, [](Graphics& g) {
        g.beginFill(kCalm, 0.5);
        g.drawCircle(0, 0, 30);
        g.endFill();
    }));
    Symbols::define(glowEffect("loadPressCard", "loadPressCardGlow"));
    Symbols::define(glowEffect("loadPressRing", "loadPressRingGlow"));

    Symbols::define(button("loadMakeButton", "loadPressCard", [](Graphics& g) {
        drawButtonCard(g, "Make a level", "Build, test and share your puzzle", kCoralPale,
                       drawMakeIcon);
    }));
    Symbols::define(button("loadOpenButton", "loadPressCard", [](Graphics& g) {
        drawButtonCard(g, "Open a level card", "Pick a card picture from the gallery", kCalmLight,
                       drawCardIcon);
    }));
    Symbols::define(button("loadCameraButton", "loadPressCard", [](Graphics& g) {
        drawButtonCard(g, "Use the camera", "Point the camera at a level card", kCalmLight,
                       drawCameraIcon);
    }));
    Symbols::define(button("loadCloseButton", "loadPressRing", drawCloseButton));
    Symbols::define(SymbolDef("loadPreviewFrame").drawing(1, [](Graphics& g) {
        g.beginFill(kInk, 0.85);
        g.drawRoundRect(-166, -166, 332, 332, 22);
        g.endFill();
    }));
    Symbols::define(SymbolDef("loadPreviewClose").drawing(1, drawCloseButton));
    // Its face is drawn to fit each message (drawMessageCard).
    Symbols::define(SymbolDef("loadMessageCard"));

    SymbolDef panel(kLoadPanelClass);
    panel.drawing(1, drawPanelBackground);
    panel.place("package1", "loadMakeButton", 1, 1, {.x = 240, .y = 318});
    panel.place("package2", "loadOpenButton", 1, 1, {.x = 240, .y = 446});
    panel.place("package3", "loadCameraButton", 1, 1, {.x = 240, .y = 574});
    panel.place("close_mc", "loadCloseButton", 1, 1, {.x = 428, .y = 52});
    // Moving the card back by the margins puts its corner at (40, 654), so that text at (60, 668)
    // sits inside it.
    panel.place("messageCard", "loadMessageCard", 1, 1,
                {.x = kMessageX - kMessageMarginX, .y = kMessageY - kMessageMarginY,
                 .visible = false});
    // The frame spans 74 to 406 across and 254 to 586 down, over the buttons, so it starts hidden.
    // Its close button sits 16 inside the top right corner.
    panel.place("hammermaske", "loadPreviewFrame", 1, 1, {.x = 240, .y = 420, .visible = false});
    panel.place("notOK", "loadPreviewClose", 1, 1, {.x = 390, .y = 270, .visible = false});
    Symbols::define(std::move(panel));
}

}  // namespace editor
