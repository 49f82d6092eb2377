#include "shell/art/Placeholders.h"

#include "art/Palette.h"

#include <algorithm>

namespace shell::art {

using namespace ::art;

using platform::Graphics;
using platform::SymbolDef;
using platform::Symbols;
using platform::TextRun;

namespace {


void drawCard(Graphics& g, const PlaceholderCard& s) {
    // A centred 100 by 100 card starts at (-50, -50); otherwise its corner is the origin.
    const double x = s.centred ? -s.width / 2 : 0, y = s.centred ? -s.height / 2 : 0;
    // At alpha 0 only the outline is skipped; the fill is still drawn, so the card keeps its area.
    if (s.alpha > 0) g.lineStyle(2, kLine, s.alpha);
    g.beginFill(s.color, s.alpha);
    // The corner size is a quarter of the width, up to 24: a card 40 wide gets 10, one of 96 or
    // more gets 24.
    if (s.round) g.drawEllipse(x, y, s.width, s.height);
    else g.drawRoundRect(x, y, s.width, s.height, std::min(24.0, s.width / 4));
    g.endFill();
    g.noLine();
    if (!s.label.empty())
        g.drawText({.text = s.label, .x = x, .y = y + 14, .width = s.width, .size = 18,
                    .color = kInk, .alpha = 0.8, .bold = true, .align = TextRun::Align::Center});
}

void define(SymbolDef def) {
    if (!Symbols::find(def.className())) Symbols::define(std::move(def));
}

}  // namespace

void ensurePlaceholder(const PlaceholderCard& card) {
    if (Symbols::find(card.className)) return;
    SymbolDef def(card.className);
    def.frames(card.frames).drawing(1, card.frames, [&](Graphics& g) { drawCard(g, card); });
    // Each child spans all the card's frames, so a lookup by name works whichever frame shows.
    for (const auto& c : card.children) def.place(c.name, c.symbol, 1, card.frames, c.props);
    Symbols::define(std::move(def));
}

void registerPlaceholderParts() {
    define(SymbolDef("placeholderDot").drawing(1, [](Graphics& g) {
        g.beginFill(kStandInDot);
        g.drawCircle(0, 0, 9);
        g.endFill();
    }));
    // Two poses: off (outline) and on (filled).
    define(SymbolDef("placeholderToggle")
               .drawing(1, [](Graphics& g) {
                   g.lineStyle(2, kStandInDot);
                   g.drawCircle(0, 0, 9);
                   g.noLine();
               })
               .drawing(2, [](Graphics& g) {
                   g.beginFill(kAccentBlue);
                   g.drawCircle(0, 0, 9);
                   g.endFill();
               })
               .stopAt({1, 2}));
    // Both frames hold the same strokes, so a jump to frame 2 keeps the cross.
    define(SymbolDef("placeholderCross")
               .drawing(1, 2, [](Graphics& g) {
                   g.lineStyle(4, kPaper);
                   g.moveTo(-8, -8);
                   g.lineTo(8, 8);
                   g.moveTo(8, -8);
                   g.lineTo(-8, 8);
                   g.noLine();
               })
               .stopAt({1, 2}));
    define(SymbolDef("placeholderOkButton")
               .drawing(1, [](Graphics& g) {
                   g.beginFill(kAccentBlue);
                   g.drawCircle(0, 0, 24);
                   g.endFill();
               })
               .place("cross", "placeholderCross", 1, 1));
    define(SymbolDef("placeholderClose")
               .drawing(1, [](Graphics& g) {
                   g.beginFill(kCoralDeep);
                   g.drawCircle(0, 0, 22);
                   g.endFill();
               })
               .place("cross", "placeholderCross", 1, 1));
    // A ring that grows and fades once, then rests empty on its last frame.
    SymbolDef press("placeholderPressEffect");
    press.frames(14).stopAt({14});
    // The drawing ends at 13, which leaves frame 14 empty for the stop above.
    press.drawing(1, 13, [](Graphics& g) {
        g.lineStyle(3, kPaper, 0.8);
        g.drawCircle(0, 0, 30);
        g.noLine();
    });
    define(std::move(press));
    define(SymbolDef("placeholderLogo").drawing(1, [](Graphics& g) {
        g.drawText({.text = "vantu", .x = -120, .y = -70, .width = 240, .size = 44,
                    .color = kInk, .bold = true, .align = TextRun::Align::Center});
    }));
    define(SymbolDef("placeholderPlayButton").drawing(1, [](Graphics& g) {
        g.beginFill(kAccentBlue);
        g.drawCircle(0, 30, 42);
        g.endFill();
        g.beginFill(kPaper);
        g.drawPolygon({{-12, 10}, {20, 30}, {-12, 50}});
        g.endFill();
    }));
    define(SymbolDef("placeholderSettings").drawing(1, [](Graphics& g) {
        g.beginFill(kPaper, 0.95);
        g.drawRoundRect(-120, -80, 240, 160, 20);
        g.endFill();
    }));
    // One pose per colour of the master cube.
    SymbolDef status("placeholderColorStatus");
    // The colour is copied into each drawing, so pose k + 1 keeps entry k: pose 1 has entry 0,
    // pose 6 has entry 5.
    for (int k = 0; k < 6; ++k)
        status.drawing(k + 1, [c = kStandInColors[k]](Graphics& g) {
            g.beginFill(c);
            g.drawCircle(0, 0, 12);
            g.endFill();
        });
    status.stopAt({1, 2, 3, 4, 5, 6});
    define(std::move(status));
}

}  // namespace shell::art
