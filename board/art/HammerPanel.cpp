// The hammer panel: a sheet at the bottom with the verdict on the aimed cell and the break and
// cancel buttons, a first-time explanation at the top, and the shade laid over the controls.
#include "art/Art.h"
#include "board/art/SymbolGroups.h"

namespace board::art {

using namespace ::art;

using platform::SymbolDef;
using platform::Symbols;

namespace {

// These are stage positions, not offsets from one another. Moving the sheet means changing all
// three, and the hint at y 770 in drawPanel() as well.
constexpr double kSheetTop = 604;
constexpr double kVerdictY = 668;
constexpr double kButtonsY = 724;

void drawIconCheck(Graphics& g, uint32_t color) {
    g.lineStyle(4, color);
    g.moveTo(-8, 0);
    g.lineTo(-2.5, 6);
    g.lineTo(8.5, -6.5);
    g.noLine();
}

void drawPanel(Graphics& g) {
    // The whole stage takes the touches while the panel is open.
    g.noLine();
    g.beginFill(kPaper, 0);
    g.drawRect(0, 0, 480, 800);
    g.endFill();
    g.beginFill(kInk, 0.12);
    g.drawRoundRect(6, kSheetTop - 4, 468, 220, 26);
    g.endFill();
    g.beginFill(kPaper);
    // From 604 the sheet's 220 reach down to 824, past the 800 high stage, so its bottom edge
    // stays out of sight.
    g.drawRoundRect(6, kSheetTop, 468, 220, 26);
    g.endFill();
    drawCentredText(g, "Pick a cube to break", 240, kSheetTop + 12, 17, kInk, true, 300);
    drawCentredText(g, "swipe anywhere to move the aim", 240, 770, 12, kInkSoft, false, 300);
}

// Builds a verdict that pops in once and then stays. Frame 1 is empty, so a verdict stopped there
// is hidden; the badge enters on frame 2, reaches full size on frame 8, and the clip stops on its
// last frame with the badge showing.
SymbolDef verdict(const std::string& className, const std::string& badge, bool shake) {
    const int last = shake ? 24 : 12;
    SymbolDef d(className);
    d.frames(last).stopAt({last});
    d.place("badge", badge, 2, last)
        .key(2, {.x = 0, .scaleX = 0.6, .scaleY = 0.6, .alpha = 0}, true, 1.5)
        .key(8, {.scaleX = 1, .scaleY = 1, .alpha = 1}, shake);
    if (shake) {
        const double xs[] = {-7, 6, -4, 2, 0};
        // The keys fall on frames 11, 14, 17, 20 and 23, inside the 24 of a shaking verdict. The
        // swings shrink and end at x = 0, so the badge comes to rest centred; the last key has no
        // further one to move towards.
        for (int i = 0; i < 5; ++i) d.key(11 + 3 * i, {.x = xs[i]}, i < 4);
    }
    return d;
}

void drawTutorial(Graphics& g) {
    g.noLine();
    g.beginFill(kInk, 0.12);
    g.drawRoundRect(14, 18, 452, 116, 20);
    g.endFill();
    g.beginFill(kWarmCard);
    g.drawRoundRect(14, 14, 452, 116, 20);
    g.endFill();
    g.beginFill(kGold);
    g.drawRoundRect(14, 14, 8, 116, 4);
    g.endFill();
    // The text is centred on 244 rather than 240, the middle of the space between the gold strip,
    // which ends at 22, and the card's right edge at 466.
    drawCentredText(g, "How the hammer works", 244, 24, 15, kInk, true, 420);
    const char* lines[] = {
        "Swipe \u2198 \u2196 \u2199 \u2197 to move the aim across the floor,",
        "\u2191 \u2193 to aim higher or lower.",
        "Tap \u2713 to break the aimed cube: one hammer,",
        "two for a special cube.",
    };
    // The lines start at y 47, 66, 85 and 104. The card ends at 130, so a fifth line at 123 would
    // not fit without a taller card and shadow.
    for (int i = 0; i < 4; ++i)
        drawCentredText(g, lines[i], 244, 47 + i * 19, 13, kInkSoft, false, 420);
}

}  // namespace

void defineHammerPanel() {
    // Frame 1 is a cross and frame 2 a check. The break button places this symbol on frame 2, so
    // its child shows the check although it is named "cross".
    Symbols::define(SymbolDef("boardOkMark")
                        .drawing(1, [](Graphics& g) { drawCross(g, 7, 4, kPaper); })
                        .drawing(2, [](Graphics& g) { drawIconCheck(g, kPaper); })
                        .stopAt({1, 2}));
    Symbols::define(SymbolDef("boardHammerOk")
                        .drawing(1,
                                 [](Graphics& g) {
                                     drawDisc(g, {.r = 25, .fill = kGood, .rim = kPaper});
                                     drawCaption(g, "break", 30, kInk);
                                 })
                        .place("cross", "boardOkMark", 1, 1, {.frame = 2}));
    // The cross here is part of the button's own drawing, so unlike the break button it has no
    // child whose frame could be switched.
    Symbols::define(SymbolDef("boardHammerCancel").drawing(1, [](Graphics& g) {
        drawDisc(g, {.r = 25});
        drawCross(g, 7, 4, kCoralDeep);
        drawCaption(g, "cancel", 30, kInk);
    }));
    // The width is chosen by hand for this text; change the two together.
    Symbols::define(SymbolDef("boardCanBadge").drawing(1, [](Graphics& g) {
        drawBadge(g, "\u2713 this cube can go", 200, kGood);
    }));
    Symbols::define(SymbolDef("boardCannotBadge").drawing(1, [](Graphics& g) {
        drawBadge(g, "\u2717 nothing to break here", 230, kCoralDeep);
    }));
    Symbols::define(verdict("boardHammerCan", "boardCanBadge", false));
    Symbols::define(verdict("boardHammerCannot", "boardCannotBadge", true));
    Symbols::define(SymbolDef("boardHammerTutorial").drawing(1, drawTutorial));
    // The layer's shade over the controls, and the root's cover that the play screen keeps
    // hidden.
    for (const char* shade : {"boardHammerShade", "hammerCover"})
        Symbols::define(SymbolDef(shade).drawing(1, [](Graphics& g) {
            g.noLine();
            g.beginFill(kInk, 0.3);
            g.drawRect(0, 0, 480, 800);
            g.endFill();
        }));
    // Both verdicts share one spot and start on their empty frame 1, so neither shows until it is
    // played; one has to be sent back to frame 1 before the other appears, or they overlap. The
    // buttons sit 31.6 to either side of the middle at 240, which leaves 13.2 between their discs
    // of radius 25. The tutorial is placed last, at the origin, because its drawing already uses
    // stage positions.
    Symbols::define(SymbolDef("Symbol132_166")
                        .drawing(1, drawPanel)
                        .stopAt({1})
                        .place("isproper", "boardHammerCan", 1, 1,
                               {.x = 240, .y = kVerdictY, .frame = 1})
                        .place("notproper", "boardHammerCannot", 1, 1,
                               {.x = 240, .y = kVerdictY, .frame = 1})
                        .place("OK", "boardHammerOk", 1, 1, {.x = 208.4, .y = kButtonsY})
                        .place("notOK", "boardHammerCancel", 1, 1, {.x = 271.6, .y = kButtonsY})
                        .place("hammertutorial", "boardHammerTutorial", 1, 1));
}

}  // namespace board::art
