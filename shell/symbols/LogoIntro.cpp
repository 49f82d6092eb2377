/*
 * Defines the intro logo's vector art and its frame-by-frame animation, and hands over to the main
 * menu near the end. Small symbols (cube, hero, sparkle, shadow, two texts) are drawn around their
 * own origins, then placed and keyed on one content timeline. The outer logo symbol puts that
 * content over a backdrop and fades it out. Registering binds the outer symbol to the class whose
 * frame script moves the root timeline on. Timings are absolute frame numbers that depend on each
 * other, so moving one step usually means moving those after it.
 */
#include "shell/symbols/LogoIntro.h"

#include "shell/art/Style.h"

#include <stdexcept>

namespace shell {

using platform::Graphics;
using platform::Props;
using platform::SymbolDef;
using platform::Symbols;

namespace {

// Shared by the content and the outer symbol so both run in step; it must stay above
// LogoIntro::kMenuFrame, or the script's frame would not be reached.
constexpr int kFrames = 170;
constexpr double kCentreX = 240, kStackY = 300, kStackScale = 1.5;

void drawHero(Graphics& g) {
    // Origin at the bottom vertex, so a squash keeps the cube on the ground.
    art::drawIsoCube(g, 0, -4 * levels::kBoardSteps.dy, art::kCoralCube);
    // The eyes: each ellipse is given by its top left corner and size, so the first is centred at
    // about (8, -25).
    g.beginFill(art::kFaceInk);
    g.drawEllipse(6.2, -27.5, 3.6, 5);
    g.endFill();
    g.beginFill(art::kFaceInk);
    g.drawEllipse(15.2, -32.6, 3.6, 5);
    g.endFill();
    g.lineStyle(1.8, art::kFaceInk);
    g.moveTo(7.5, -18.5);
    g.curveTo(13, -16.5, 18.5, -24.5);
    // The stroke is switched off before the blush, which would otherwise get the mouth's outline.
    g.noLine();
    g.beginFill(art::kBlush, 0.45);
    g.drawEllipse(2.5, -19.5, 5, 3.2);
    g.endFill();
}

// A four-pointed star with tips 11 units from the origin; control points at 1.6 pull the sides
// inward. Being centred on the origin, it grows and turns in place.
void drawSparkle(Graphics& g) {
    g.beginFill(art::kGold);
    g.moveTo(0, -11);
    g.curveTo(1.6, -1.6, 11, 0);
    g.curveTo(1.6, 1.6, 0, 11);
    g.curveTo(-1.6, 1.6, -11, 0);
    g.curveTo(-1.6, -1.6, 0, -11);
    g.endFill();
}

// A cube dropping onto its cell and settling with a small bounce.
void dropCube(SymbolDef& d, const std::string& name, double offX, double offY, int start) {
    // Offsets are in unscaled cube units and are scaled along with the cube, so neighbours still
    // meet at 1.5 times the size.
    const double x = kCentreX + kStackScale * offX, y = kStackY + kStackScale * offY;
    d.place(name, "logoCube", start, kFrames)
        .key(start,
             {.x = x, .y = y - 110, .scaleX = kStackScale, .scaleY = kStackScale, .alpha = 0}, true,
             -1)
        .key(start + 14, {.y = y, .alpha = 1}, true, 1)
        .key(start + 18, {.y = y - 7}, true, -1)
        .key(start + 22, {.y = y});
}

// Grows for 10 frames and shrinks for 12, turning 45 degrees in each part. Started at 76, it is
// largest at 86 and gone at 98.
void twinkle(SymbolDef& d, const std::string& name, double x, double y, int start, double size) {
    d.place(name, "logoSparkle", start, kFrames)
        .key(start, {.x = x, .y = y, .scaleX = 0, .scaleY = 0, .rotation = 0}, true, 1)
        .key(start + 10, {.scaleX = size, .scaleY = size, .rotation = 45}, true, -1)
        .key(start + 22, {.scaleX = 0, .scaleY = 0, .rotation = 90});
}

SymbolDef contentArt() {
    SymbolDef d("logoContent");
    d.frames(kFrames).stopAt({kFrames});
    // Placed first so that it lies beneath the cubes; its y works out as 300 + 1.5 * 84 - 4 = 422.
    d.place("shadow", "logoShadow", 8, kFrames)
        .key(8,
             {.x = kCentreX,
              .y = kStackY + kStackScale * 84 - 4,
              .scaleX = 0.3,
              .scaleY = 0.3,
              .alpha = 0},
             true, 1)
        .key(46, {.scaleX = 1, .scaleY = 1, .alpha = 1});
    // Back to front, so nearer cubes cover farther ones.
    const double dx = levels::kBoardSteps.dx, dy = levels::kBoardSteps.dy;
    dropCube(d, "cube1", 0, 0, 8);
    dropCube(d, "cube2", -dx, dy, 16);
    dropCube(d, "cube3", dx, dy, 24);
    dropCube(d, "cube4", 0, 2 * dy, 32);
    // Two steps higher than cube1 and started 12 frames after cube4 instead of 8: it lands at 58,
    // when cube4 has been at rest since 54.
    dropCube(d, "cube5", 0, -2 * dy, 44);
    const double heroY = kStackY;
    const double s = kStackScale;
    // The hero starts to fall at 60 and lands at 74, after cube5 has settled at 66. It then
    // squashes to 1.71 by 1.17, stretches to 1.425 by 1.62, and returns to 1.5 both ways at 90.
    d.place("hero", "logoHero", 60, kFrames)
        .key(60, {.x = kCentreX, .y = heroY - 170, .scaleX = s, .scaleY = s, .alpha = 0}, true, -1)
        .key(74, {.y = heroY, .scaleX = s, .scaleY = s, .alpha = 1}, true, 1)
        .key(77, {.scaleX = s * 1.14, .scaleY = s * 0.78}, true, 1)
        .key(84, {.scaleX = s * 0.95, .scaleY = s * 1.08}, true, 1)
        .key(90, {.scaleX = s, .scaleY = s});
    // The sparkles begin just after the hero's landing at 74, and the last one is gone at 136,
    // before the outer fade starts at 146.
    twinkle(d, "spark1", 150, 250, 76, 1.0);
    twinkle(d, "spark2", 336, 214, 84, 1.3);
    twinkle(d, "spark3", 352, 372, 94, 0.9);
    twinkle(d, "spark4", 128, 366, 102, 1.1);
    twinkle(d, "spark5", 258, 150, 114, 1.2);
    // The title rises 15 units while growing past full size to 1.08, then eases back to 1. The
    // subtitle starts on frame 104, at the title's peak.
    d.place("title", "logoTitle", 86, kFrames)
        .key(86, {.x = kCentreX, .y = 505, .scaleX = 0.6, .scaleY = 0.6, .alpha = 0}, true, 2)
        .key(104, {.y = 490, .scaleX = 1.08, .scaleY = 1.08, .alpha = 1}, true, 1)
        .key(112, {.scaleX = 1, .scaleY = 1});
    d.place("subtitle", "logoSubtitle", 104, kFrames)
        .key(104, {.x = kCentreX, .y = 574, .alpha = 0}, true, 2)
        .key(122, {.y = 560, .alpha = 1});
    return d;
}

}  // namespace

LogoIntro::LogoIntro() : MovieClip(kClassName) {
    // Frame scripts count from zero, so 165 means frame 166, one frame after the content has faded
    // out completely.
    addFrameScript(kMenuFrame - 1, [this] {
        auto* root = dynamic_cast<platform::MovieClip*>(this->root());
        if (!root) throw std::runtime_error("the intro logo is not on the root timeline");
        root->gotoAndStop(2);
    });
}

void registerLogoSymbols() {
    Symbols::define(SymbolDef("logoCube").drawing(1, [](Graphics& g) {
        art::drawIsoCube(g, 0, 0, art::kNormalCube);
    }));
    Symbols::define(SymbolDef("logoHero").drawing(1, drawHero));
    Symbols::define(SymbolDef("logoSparkle").drawing(1, drawSparkle));
    Symbols::define(SymbolDef("logoShadow").drawing(1, [](Graphics& g) {
        // The gradient's radius equals the ellipse's half width, so the shadow fades to nothing
        // only at its left and right ends.
        g.beginRadialFill({{0, art::kInk, 0.22}, {1, art::kInk, 0}}, 0, 0, 110);
        g.drawEllipse(-110, -24, 220, 48);
        g.endFill();
    }));
    // The word is drawn twice: the pale copy goes first, 2 units right of and 3 below the dark
    // one, and shows as a light edge. Both boxes are roughly centred on the origin, so the title
    // scales about its middle.
    Symbols::define(SymbolDef("logoTitle").drawing(1, [](Graphics& g) {
        g.drawText({.text = "vantu",
                    .x = -160,
                    .y = -46,
                    .width = 320,
                    .size = 76,
                    .color = art::kPaper,
                    .alpha = 0.9,
                    .bold = true,
                    .align = platform::TextRun::Align::Center});
        g.drawText({.text = "vantu",
                    .x = -162,
                    .y = -49,
                    .width = 320,
                    .size = 76,
                    .color = art::kInk,
                    .bold = true,
                    .align = platform::TextRun::Align::Center});
    }));
    Symbols::define(SymbolDef("logoSubtitle").drawing(1, [](Graphics& g) {
        g.drawText({.text = "c u b e   p u z z l e",
                    .x = -160,
                    .y = -13,
                    .width = 320,
                    .size = 20,
                    .color = art::kInkSoft,
                    .align = platform::TextRun::Align::Center});
    }));
    Symbols::define(contentArt());
    // Only the content's alpha is keyed, so the backdrop stays fully visible while the logo fades
    // between 146 and 165.
    Symbols::define(SymbolDef(LogoIntro::kClassName)
                        .frames(kFrames)
                        .drawing(1, kFrames, art::drawScreenBackdrop)
                        .place("content", "logoContent", 1, kFrames)
                        .key(146, {.alpha = 1}, true, -1)
                        .key(165, {.alpha = 0})
                        .stopAt({kFrames}));
    Symbols::defineClass<LogoIntro>(LogoIntro::kClassName);
}

}  // namespace shell
