#include "StandInArt.h"

#include "platform/Platform.h"

#include <string>

namespace board::testing {

using platform::Graphics;
using platform::Props;
using platform::SymbolDef;
using platform::Symbols;

namespace {

// Centres the box on the clip's origin: 48 by 55 spans -24 to 24 and -27.5 to 27.5. The sizes and
// colour are captured by value because the drawing can run after this function has returned.
void box(SymbolDef& def, int from, int to, double w, double h, uint32_t colour) {
    def.drawing(from, to, [=](Graphics& g) {
        g.beginFill(colour);
        g.drawRect(-w / 2, -h / 2, w, h);
        g.endFill();
    });
}

bool hasChild(const char* symbol, const char* child) {
    const SymbolDef* def = Symbols::find(symbol);
    if (!def) return false;
    for (const auto& p : def->placements())
        if (p.name == child) return true;
    return false;
}

// A clip of `frames` frames that stops on each listed frame.
void stopper(const char* name, int frames, std::initializer_list<int> stops, double w = 20,
             double h = 20) {
    if (Symbols::find(name)) return;
    SymbolDef def(name);
    def.frames(frames);
    box(def, 1, frames, w, h, 0x88AACC);
    def.stopAt(stops);
    Symbols::define(std::move(def));
}

}  // namespace

void defineStandInArt() {
    if (!Symbols::has("standInText"))
        Symbols::defineClass("standInText", [] {
            // The cast gives the factory the base pointer type, so a text field can be placed by
            // name like a drawn symbol.
            return std::static_pointer_cast<platform::DisplayObject>(
                platform::make<platform::TextField>());
        });
    if (!Symbols::find("griKup")) {
        SymbolDef def("griKup");
        def.frames(5);
        def.drawing(1, 5, [](Graphics& g) {
            g.beginFill(0xC8D8EC);
            // Drawn from the origin to the right and down, not centred as box does, so the clip's
            // position is its top left corner.
            g.drawRect(0, 0, 48.2, 55.7);
            g.endFill();
        });
        def.stopAt({1, 2, 3, 4, 5});
        Symbols::define(std::move(def));
    }
    // Once played, the clip runs to the next listed stop: from frame 8 it halts at 16.
    stopper("ickupStandIn", 32, {1, 8, 16, 24, 32});
    stopper("faceStandIn", 10, {1, 10});
    if (!hasChild("Symbol1az_255", "ickup")) {
        SymbolDef def("Symbol1az_255");
        def.frames(6);
        def.stopAt({1, 2, 3, 4, 5, 6});
        def.place("ickup", "ickupStandIn", 1, 6);
        Symbols::define(std::move(def));
    }
    if (!hasChild("ustaKupp", "icerde")) {
        SymbolDef def("ustaKupp");
        box(def, 1, 1, 48, 55, 0xF08080);
        def.stopAt({1});
        def.place("icerde", "Symbol1az_255", 1, 1);
        for (const char* face : {"sagalt", "sagust", "solalt", "solust"})
            def.place(face, "faceStandIn", 1, 1);
        Symbols::define(std::move(def));
    }
    if (!Symbols::find("sagust_138")) {
        SymbolDef def("sagust_138");
        def.frames(120);
        // Frame 1 has no drawing and is a stop, so the clip rests unseen until it is played.
        box(def, 2, 120, 20, 20, 0x66BB66);
        def.stopAt({1});
        // Played from the start, the clip reaches frame 50 and then repeats 16 to 50 until
        // something stops it.
        def.gotoAndPlayAt(50, 16);
        Symbols::define(std::move(def));
    }
    // Frame 1 is not a stop for these three: they run through once and rest on frame 30.
    stopper("kirmizi", 30, {30});
    stopper("yesil", 30, {30});
    stopper("pulse", 30, {30});
    stopper("pressEffectStandIn", 10, {1, 10});
    stopper("twoFrameStandIn", 2, {1, 2});
    stopper("efektkup", 20, {1, 20});
    stopper("tutorialStandIn", 2, {1, 2});
    if (!Symbols::find("swipeArea_165")) {
        SymbolDef def("swipeArea_165");
        def.frames(2);
        def.drawing(1, 2, [](Graphics& g) {
            // Alpha 0 keeps the rectangle unseen while it still gives the clip an extent, y 100 to
            // 620. Both frames share it, so a change of frame does not alter that extent.
            g.beginFill(0xFFFFFF, 0);
            g.drawRect(0, 100, 480, 520);
            g.endFill();
        });
        def.stopAt({1, 2});
        Symbols::define(std::move(def));
    }
    for (int n = 1; n <= 13; ++n) stopper(("con" + std::to_string(n)).c_str(), 1, {1}, 8, 8);

    auto button = [](const char* name, std::initializer_list<std::pair<const char*, const char*>>
                                           children) {
        if (Symbols::find(name)) return;
        SymbolDef def(name);
        box(def, 1, 1, 60, 60, 0xAACCEE);
        def.stopAt({1});
        for (auto [child, symbol] : children) def.place(child, symbol, 1, 1);
        Symbols::define(std::move(def));
    };
    button("closeStandIn", {{"cross", "twoFrameStandIn"}, {"arkaEfekt", "pressEffectStandIn"}});
    button("refreshStandIn", {{"pulse", "pulse"}, {"arkaEfekt", "pressEffectStandIn"}});
    button("undoStandIn", {});
    button("axisButtonStandIn", {{"axis_mc", "twoFrameStandIn"}});
    // The number field sits two levels down, hammertxt and then hammernumtxt, so both names must
    // stay as the board code reaches them.
    button("hammerTextStandIn", {{"hammernumtxt", "standInText"}});
    button("hammerStandIn", {{"hammertxt", "hammerTextStandIn"}});
    button("coverStandIn", {});
    button("bannerStandIn", {{"maske", "coverStandIn"}, {"levelTxt", "standInText"}});
    if (!Symbols::find("directionsStandIn")) {
        SymbolDef def("directionsStandIn");
        def.place("levelTxt", "standInText", 1, 1);
        def.place("maske", "coverStandIn", 1, 1);
        // One symbol serves all four corners, each 40 from the centre on both axes; only the
        // instance names tell them apart.
        def.place("solust", "sagust_138", 1, 1, {.x = -40, .y = -40});
        def.place("sagalt", "sagust_138", 1, 1, {.x = 40, .y = 40});
        def.place("solalt", "sagust_138", 1, 1, {.x = -40, .y = 40});
        def.place("sagust", "sagust_138", 1, 1, {.x = 40, .y = -40});
        def.place("yesil", "yesil", 1, 1);
        def.place("kirmizi", "kirmizi", 1, 1);
        Symbols::define(std::move(def));
    }
    // The undo_mc child stands for the whole layer: a symbol that has it is kept as it is,
    // whatever else it holds.
    if (!hasChild("Symbol34_131", "undo_mc")) {
        SymbolDef def("Symbol34_131");
        // At y 920 the view's 60-high box starts at 890, below the 800-high screen. The axis view
        // tests expect this 920, and 650 for axis_mc, as the closed positions.
        def.place("axisView", "coverStandIn", 1, 1, {.x = 240, .y = 920});
        def.place("directions", "directionsStandIn", 1, 1, {.x = 240, .y = 110});
        def.place("efektkup", "efektkup", 1, 1);
        def.place("tutorial", "tutorialStandIn", 1, 1, {.x = 240, .y = 600});
        def.place("isim", "standInText", 1, 1, {.x = 20, .y = 20});
        def.place("close_mc", "closeStandIn", 1, 1, {.x = 40, .y = 50});
        def.place("undo_mc", "undoStandIn", 1, 1, {.x = 120, .y = 740});
        def.place("refresh_mc", "refreshStandIn", 1, 1, {.x = 200, .y = 740});
        def.place("axis_mc", "axisButtonStandIn", 1, 1, {.x = 280, .y = 650});
        def.place("hammer_mc", "hammerStandIn", 1, 1, {.x = 360, .y = 740});
        def.place("hammermaske", "coverStandIn", 1, 1);
        def.place("levelGecis", "bannerStandIn", 1, 1, {.x = 240, .y = 400});
        Symbols::define(std::move(def));
    }
}

}  // namespace board::testing
