/*
 * Defines the main menu's symbols: the round centre button `Symbol1_40`, the separate item buttons
 * and the quick-play hint. registerMenuArt() defines the press rings and logo parts, then the
 * panels, items and hint, and assembles the centre button last. The logo, quick play, both panels
 * and the close button are children of that one symbol. What can change, such as a switch or the
 * chosen colour, sits in named child clips (`selected`, `selectedColor`, `colorStatus`) laid over
 * fixed drawings.
 */
#include "shell/art/MenuArt.h"

#include "shell/art/Style.h"

#include <string>

namespace shell::art {

using platform::Graphics;
using platform::Props;
using platform::SymbolDef;
using platform::Symbols;
using platform::TextRun;

namespace {

constexpr double kDiscR = 175;
constexpr double kItemR = 34;
constexpr double kCloseR = 28;
constexpr double kSwatchR = 36;
const Props kAtRest{.frame = kPressRest};

void drawDisc(Graphics& g) {
    // A soft shadow, 26 wider than the disc and 22 lower, that fades to nothing at its own edge
    // and so shows no rim.
    g.beginRadialFill({{0, kInk, 0.16}, {1, kInk, 0}}, 0, 22, kDiscR + 26);
    g.drawCircle(0, 22, kDiscR + 26);
    g.endFill();
    g.lineStyle(7, kDiscRim);
    // The gradient's centre is 40 above the disc's and its radius is longer by the same 40, so it
    // ends exactly at the disc's bottom edge: -40 + 215 = 175.
    g.beginRadialFill({{0, kPaper}, {0.75, kDiscMiddle}, {1, kDiscOuter}}, 0, -40, kDiscR + 40);
    g.drawCircle(0, 0, kDiscR);
    g.endFill();
    g.noLine();
}

// --- Logo and quick play --------------------------------------------------------------------

SymbolDef logoArt() {
    SymbolDef d("menuLogoArt");
    // One scale serves both the cubes and the steps between them, so the stack keeps its fit if
    // the scale changes. `top` moves the whole stack up, clear of the title.
    const double s = 0.72, top = -108;
    struct At {
        const char* name;
        double x, y;
    };
    const double dx = levels::kBoardSteps.dx * s, dy = levels::kBoardSteps.dy * s;
    // Back to front, as the intro stacks them.
    for (const At& a : {At{"c1", 0, 0}, At{"c2", -dx, dy}, At{"c3", dx, dy}, At{"c4", 0, 2 * dy},
                        At{"c5", 0, -2 * dy}})
        d.place(a.name, "logoCube", 1, 1, {.x = a.x, .y = top + a.y, .scaleX = s, .scaleY = s});
    // Placed after the five cubes, so it is in front of them. It shares the stack's origin, so its
    // height above them has to come from the `logoHero` symbol itself.
    d.place("hero", "logoHero", 1, 1, {.x = 0, .y = top, .scaleX = s, .scaleY = s});
    d.place("title", "menuLogoTitle", 1, 1, {.y = 0});
    return d;
}

void drawLogoTitle(Graphics& g) {
    // The pale copy goes first, 2 to the right and 2 below the dark one, which leaves a light edge
    // at the lower right of the letters.
    g.drawText({.text = "vantu", .x = -120, .y = -34, .width = 240, .size = 50,
                .color = kPaper, .bold = true, .align = TextRun::Align::Center});
    g.drawText({.text = "vantu", .x = -122, .y = -36, .width = 240, .size = 50, .color = kInk,
                .bold = true, .align = TextRun::Align::Center});
}

// The origin is the middle of the face, not of face and label together; the label starts at y 44,
// 6 below the face's edge.
void drawQuickPlay(Graphics& g) {
    drawRoundFace(g, 38, kAccentCoral, kCoralDeep);
    drawPlayTriangle(g, 3, 0, 34, kPaper);
    drawLabel(g, "quick play", 0, 44, 160, 17, kInkSoft, true);
}

// --- Close button ---------------------------------------------------------------------------

void drawCloseFace(Graphics& g) {
    drawRoundFace(g, kCloseR, kPaper, kCardLine);
    drawCross(g, 9, 4, kInk);
}

// --- Sound panel ----------------------------------------------------------------------------

void drawSpeaker(Graphics& g, double x, double y, uint32_t c) {
    // The shape is lopsided around x: the body starts at x - 11, while the outer wave peaks at x +
    // 15.5, halfway to its control point at x + 19. Callers pass an x left of the middle to
    // balance this; -3 in the sound item gives -14 to 12.5.
    g.beginFill(c);
    g.drawPolygon({{x - 11, y - 5}, {x - 5, y - 5}, {x + 3, y - 12}, {x + 3, y + 12},
                   {x - 5, y + 5}, {x - 11, y + 5}});
    g.endFill();
    g.lineStyle(2.6, c);
    g.moveTo(x + 8, y - 6);
    g.curveTo(x + 12, y, x + 8, y + 6);
    g.moveTo(x + 12, y - 11);
    g.curveTo(x + 19, y, x + 12, y + 11);
    g.noLine();
}

void drawNote(Graphics& g, double x, double y, uint32_t c) {
    g.beginFill(c);
    g.drawEllipse(x - 12, y + 4, 12, 9);
    g.drawEllipse(x + 4, y + 1, 12, 9);
    g.endFill();
    g.lineStyle(3, c);
    // Each stem is half a line width (1.5) inside the right edge of its note head, so the two are
    // flush on the outside.
    g.moveTo(x - 1.5, y + 8);
    g.lineTo(x - 1.5, y - 12);
    g.lineTo(x + 14.5, y - 15);
    g.lineTo(x + 14.5, y + 5);
    g.noLine();
}

// In the row the track runs from 53 to 111. The knob's centre is at 69 when off and at 95 when on.
constexpr double kTrackX = 82, kTrackW = 58, kTrackH = 32;

// Draws the switch in its off state only; the on state is the `selected` clip that the row's
// symbol places on top.
void drawSwitchRow(Graphics& g, const std::string& label, bool music) {
    drawCard(g, -140, -34, 280, 68, kPaper, kCardLine);
    if (music) drawNote(g, -104, 0, kCalm);
    else drawSpeaker(g, -106, 0, kCalm);
    g.drawText({.text = label, .x = -78, .y = -13, .width = 130, .size = 21, .color = kInk,
                .bold = true});
    // The switch when off: a grey track with the knob on the left.
    g.beginFill(kSwitchOff);
    g.drawRoundRect(kTrackX - kTrackW / 2, -kTrackH / 2, kTrackW, kTrackH, kTrackH);
    g.endFill();
    g.beginFill(kPaper);
    g.drawCircle(kTrackX - kTrackW / 2 + kTrackH / 2, 0, kTrackH / 2 - 3);
    g.endFill();
}

// The on-mark drawn over the switch: a green track with the knob on the right.
void drawSwitchOn(Graphics& g) {
    // As large as the grey track and centred on the origin, so at kTrackX it hides the whole off
    // switch, knob included.
    g.beginFill(kSwitchOn);
    g.drawRoundRect(-kTrackW / 2, -kTrackH / 2, kTrackW, kTrackH, kTrackH);
    g.endFill();
    g.beginFill(kPaper);
    g.drawCircle(kTrackW / 2 - kTrackH / 2, 0, kTrackH / 2 - 3);
    g.endFill();
}

void soundPanel() {
    Symbols::define(SymbolDef("menuSwitchOn").drawing(1, drawSwitchOn));
    Symbols::define(SymbolDef("menuSwitchFx")
                        .drawing(1, [](Graphics& g) { drawSwitchRow(g, "effects", false); })
                        .place("selected", "menuSwitchOn", 1, 1, {.x = kTrackX}));
    Symbols::define(SymbolDef("menuSwitchMusic")
                        .drawing(1, [](Graphics& g) { drawSwitchRow(g, "music", true); })
                        .place("selected", "menuSwitchOn", 1, 1, {.x = kTrackX}));
    // The rows are 84 apart and 68 high, which leaves a gap of 16.
    Symbols::define(SymbolDef("menuSoundPanel")
                        .place("fx_mc", "menuSwitchFx", 1, 1, {.y = -22})
                        .place("music_mc", "menuSwitchMusic", 1, 1, {.y = 62}));
}

// --- Colour panel ---------------------------------------------------------------------------

void colorPanel() {
    SymbolDef panel("menuColorPanel");
    // Placed before the swatches, so it lies beneath them; it still shows because its ring and
    // badge are drawn outside a swatch's radius.
    panel.place("selectedColor", "menuSwatchMarker", 1, 1);
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "menuSwatch" + std::to_string(n);
        // A local of this turn of the loop, so the drawing keeps its own copy.
        const CubeShades colors = masterCubeColor(n);
        Symbols::define(SymbolDef(name).drawing(1, [colors](Graphics& g) {
            drawRoundFace(g, kSwatchR, kPaper, kCardLine);
            drawMiniCube(g, 0, 1, 0.82, colors);
        }));
        // Three columns and two rows, counted from n - 1: n = 5 is column 1 of row 1, so x is 0
        // and y is 74.
        const double x = -88 + 88 * ((n - 1) % 3), y = -18 + 92 * ((n - 1) / 3);
        panel.place("color" + std::to_string(n), name, 1, 1, {.x = x, .y = y});
    }
    Symbols::define(SymbolDef("menuSwatchMarker").drawing(1, [](Graphics& g) {
        g.lineStyle(5, kCoralDeep);
        // With its line the ring covers radius 40.5 to 45.5: outside the swatch's 36, and short of
        // the next swatch, which begins at 88 - 36 = 52.
        g.drawCircle(0, 0, kSwatchR + 7);
        g.noLine();
        // The badge's centre is at (35.08, -35.08), about 49.6 from the middle, so its radius of
        // 11 just clears the swatch.
        const double cx = kSwatchR * 0.78 + 7, cy = -kSwatchR * 0.78 - 7;
        g.beginFill(kCoralDeep);
        g.drawCircle(cx, cy, 11);
        g.endFill();
        g.lineStyle(3, kPaper);
        g.moveTo(cx - 5, cy);
        g.lineTo(cx - 1.5, cy + 4);
        g.lineTo(cx + 5, cy - 4);
        g.noLine();
    }));
    Symbols::define(std::move(panel));
}

// --- Menu items -----------------------------------------------------------------------------

void drawItemFace(Graphics& g, const std::string& label, bool main) {
    drawRoundFace(g, kItemR, main ? kAccentCoral : kPaper, main ? kCoralDeep : kCardLine);
    drawLabel(g, label, 0, kItemR + 8, 110, 16, kInk, true);
}

void drawLevelsIcon(Graphics& g) {
    const CubeShades white = kBlushCube;
    drawMiniCube(g, -9, 6, 0.42, white);
    drawMiniCube(g, 9, 6, 0.42, white);
    // Drawn last, so the upper cube stands in front of the two lower ones.
    drawMiniCube(g, 0, -6, 0.42, white);
}

void drawTrophy(Graphics& g) {
    const uint32_t gold = kTrophyGold;
    g.beginFill(gold);
    g.moveTo(-12, -14);
    g.lineTo(12, -14);
    g.curveTo(12, 4, 0, 6);
    g.curveTo(-12, 4, -12, -14);
    g.endFill();
    g.lineStyle(3, gold);
    g.moveTo(-12, -10);
    g.curveTo(-21, -10, -17, -2);
    g.curveTo(-15, 2, -9, 2);
    g.moveTo(12, -10);
    g.curveTo(21, -10, 17, -2);
    g.curveTo(15, 2, 9, 2);
    g.noLine();
    g.beginFill(gold);
    // The stem starts at y 5, one unit inside the cup, whose lowest point is 6, so no gap shows.
    g.drawRect(-2.5, 5, 5, 6);
    g.drawRoundRect(-10, 11, 20, 5, 3);
    g.endFill();
}

void drawShareIcon(Graphics& g) {
    // A card with a square code on it.
    g.beginFill(kInk);
    for (auto [x, y] : {std::pair{-13.0, -13.0}, {5.0, -13.0}, {-13.0, 5.0}}) {
        g.drawRect(x, y, 8, 8);
    }
    g.endFill();
    g.lineStyle(2.4, kInk);
    // Each frame starts 1.5 before its square and is 3 larger, which gives an even margin: -14.5
    // to -3.5 around -13 to -5.
    for (auto [x, y] : {std::pair{-14.5, -14.5}, {3.5, -14.5}, {-14.5, 3.5}})
        g.drawRect(x, y, 11, 11);
    g.noLine();
    g.beginFill(kCalm);
    g.drawRect(4, 4, 4, 4);
    g.drawRect(10, 4, 4, 4);
    g.drawRect(7, 10, 4, 4);
    g.endFill();
}

void items() {
    // The press ring has the same child name, `arkaEfekt`, in all five items, so the same code can
    // play it on whichever was pressed.
    Symbols::define(SymbolDef("menuPlayItem")
                        .drawing(1, [](Graphics& g) {
                            drawItemFace(g, "play", true);
                            drawLevelsIcon(g);
                        })
                        .place("arkaEfekt", "pressRingItem", 1, 1, kAtRest));
    Symbols::define(SymbolDef("menuGameItem")
                        .drawing(1, [](Graphics& g) {
                            drawItemFace(g, "best", false);
                            drawTrophy(g);
                        })
                        .place("arkaEfekt", "pressRingItem", 1, 1, kAtRest));
    Symbols::define(SymbolDef("menuShareItem")
                        .drawing(1, [](Graphics& g) {
                            drawItemFace(g, "share", false);
                            drawShareIcon(g);
                        })
                        .place("arkaEfekt", "pressRingItem", 1, 1, kAtRest));
    Symbols::define(SymbolDef("menuSoundItem")
                        .drawing(1, [](Graphics& g) {
                            drawItemFace(g, "sound", false);
                            drawSpeaker(g, -3, 0, kInk);
                        })
                        .place("arkaEfekt", "pressRingItem", 1, 1, kAtRest));
    // The colour item shows the chosen colour on a small cube (one frame per colour).
    SymbolDef status("menuColorStatus");
    // Frame n shows colour n, the numbering of the swatches `color1` to `color6`, so a colour's
    // number serves as its frame.
    for (int n = 1; n <= 6; ++n)
        status.drawing(n, [c = masterCubeColor(n)](Graphics& g) {
            drawMiniCube(g, 0, 1, 0.6, c);
        });
    // Without a stop on every frame the clip would run through the colours.
    status.stopAt({1, 2, 3, 4, 5, 6});
    Symbols::define(std::move(status));
    Symbols::define(SymbolDef("menuColorFace").drawing(1, [](Graphics& g) {
        drawItemFace(g, "colour", false);
    }));
    // The face's outline ring, drawn apart so the face can be recoloured.
    Symbols::define(SymbolDef("menuColorRing").drawing(1, [](Graphics& g) {
        g.lineStyle(2.5, kCardLine);
        g.drawCircle(0, 0, kItemR);
        g.noLine();
    }));
    // The cube and the ring are siblings of the face, so a colour change applied to `renkliButon`
    // leaves them as they are.
    Symbols::define(SymbolDef("Symbol2pp_25")
                        .place("renkliButon", "menuColorFace", 1, 1)
                        .place("colorStatus", "menuColorStatus", 1, 1)
                        .place("siyahButon", "menuColorRing", 1, 1)
                        .place("arkaEfekt", "pressRingItem", 1, 1, kAtRest));
}

void hint() {
    Symbols::define(SymbolDef("menuHintBubble").drawing(1, [](Graphics& g) {
        g.beginFill(kInk, 0.08);
        g.drawRoundRect(-96, 4, 192, 42, 21);
        g.endFill();
        g.lineStyle(2, kNoticeLine);
        g.beginFill(kNotice);
        g.drawRoundRect(-96, 0, 192, 40, 20);
        g.endFill();
        g.noLine();
        g.beginFill(kNotice);
        g.lineStyle(2, kNoticeLine);
        // The pointer's feet stand on the bubble's top border and its tip is at y -12, because
        // this bubble hangs below what it points at.
        g.moveTo(-10, 1);
        g.lineTo(0, -12);
        g.lineTo(10, 1);
        g.noLine();
        g.endFill();
        g.beginFill(kNotice);
        // Covers the border between the pointer's feet, where the line spans y -1 to 1, so bubble
        // and pointer read as one outline.
        g.drawRect(-9, -1, 18, 4);
        g.endFill();
        drawLabel(g, "tap here to play", 0, 9, 192, 17, kInk, true);
    }));
    defineBobbing("fastPlayHint", "menuHintBubble");
}

}  // namespace

void registerMenuArt() {
    definePressRing("pressRingItem", kItemR, kCalm);
    definePressRing("pressRingClose", kCloseR, kAccentCoral);
    Symbols::define(SymbolDef("menuLogoTitle").drawing(1, drawLogoTitle));
    Symbols::define(logoArt());
    Symbols::define(SymbolDef("menuLogo").place("art", "menuLogoArt", 1, 1));
    Symbols::define(SymbolDef("menuQuickPlay").drawing(1, drawQuickPlay));
    Symbols::define(SymbolDef("menuCloseButton")
                        .drawing(1, drawCloseFace)
                        .place("arkaEfekt", "pressRingClose", 1, 1, kAtRest));
    soundPanel();
    colorPanel();
    items();
    hint();
    // Both panels start at y 300, below the disc's edge at 175, and like the close button at alpha
    // 0. At first only the logo and quick play show on the disc.
    Symbols::define(SymbolDef("Symbol1_40")
                        .drawing(1, drawDisc)
                        .place("logoConta", "menuLogo", 1, 1)
                        .place("gamePlayButton", "menuQuickPlay", 1, 1, {.y = 88})
                        .place("sound_mc", "menuSoundPanel", 1, 1, {.y = 300, .alpha = 0})
                        .place("color_mc", "menuColorPanel", 1, 1, {.y = 300, .alpha = 0})
                        .place("close_mc", "menuCloseButton", 1, 1, {.y = -110, .alpha = 0}));
}

}  // namespace shell::art
