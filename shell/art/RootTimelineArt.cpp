#include "shell/art/RootTimelineArt.h"

#include "shell/art/LevelSelectArt.h"
#include "shell/art/MenuArt.h"
#include "shell/art/PackChoiceArt.h"
#include "shell/art/Placeholders.h"
#include "shell/art/Style.h"
#include "shell/symbols/LogoIntro.h"

#include <string>
#include <vector>

namespace shell::art {

using platform::Props;
using platform::SymbolDef;
using platform::Symbols;

namespace {

// One row of the table: a named instance and the separate frames it stands on, with the same
// properties on each.
struct Instance {
    const char* name;
    const char* symbol;
    std::vector<int> frames;
    Props props = {};
};

// Root instances by frame: 1 start-up, 2 menu, 3 level select, 4 play, 5 pack choice,
// 6 create or load, 7 editor, 8 shared-level play. Back to front.
const std::vector<Instance>& rootInstances() {
    // Built on the first call and kept for the program's life; row order is stacking order within
    // a frame.
    static const std::vector<Instance> table = {
        {"logo", LogoIntro::kClassName, {1}},
        {"centerPlayButton", "Symbol1_40", {2}, {.x = 240, .y = kMenuCentreY}},
        {"fastplaytutorial", "fastPlayHint", {2}, {.x = 240, .y = 512}},
        {"playButton", "menuPlayItem", {2}, {.x = 68, .y = 636}},
        {"gameButton", "menuGameItem", {2}, {.x = 154, .y = 676}},
        {"shareButton", "menuShareItem", {2}, {.x = 240, .y = 692}},
        {"colorButton", "Symbol2pp_25", {2}, {.x = 326, .y = 676}},
        {"soundButton", "menuSoundItem", {2}, {.x = 412, .y = 636}},
        {"levelView", "levelViewPanel", {3}, {.x = 480, .y = kLevelViewY}},
        // The screens before play leave to the left; the play layer follows from the right.
        {"levelPlay", "Symbol34_131", {4, 8}, {.x = 480}},
        {"pressArea", "swipeArea_165", {4, 8}},
        {"hammermaske2", "hammerCover", {4}, {.visible = false}},
        {"hammerSwipe", "Symbol132_166", {4}, {.visible = false}},
        {"packagePlay", "packagePlayPanel", {5}},
        {"warningefekt", "packNotice", {5}, {.x = 240, .y = 680, .visible = false}},
        {"createPlay", "createPlayPanel", {6}},
        {"create1Play", "create1PlayPanel", {7}, {.x = 480}},
    };
    return table;
}

// A 480 by 800 card with its origin at the top-left corner, so an instance at x 0 covers that area
// and one at x 480 starts just past its right edge.
PlaceholderCard panel(const char* name, const char* label,
                      std::vector<PlaceholderChild> children = {}) {
    return {.className = name, .label = label, .width = 480, .height = 800, .centred = false,
            .color = kStandInPanel, .children = std::move(children)};
}

void panelPlaceholders() {
    ensurePlaceholder(panel("Symbol34_131", "play"));
    // Alpha 0 leaves nothing to see but keeps a full-size surface for touches.
    ensurePlaceholder({.className = "swipeArea_165", .label = "", .width = 480, .height = 800,
                       .centred = false, .color = kPaper, .alpha = 0});
    ensurePlaceholder({.className = "hammerCover", .label = "", .width = 480, .height = 800,
                       .centred = false, .color = kNight, .alpha = 0.5});
    ensurePlaceholder({.className = "Symbol132_166", .label = "hammer", .width = 420,
                       .height = 300, .children = {{"hammertutorial", "placeholderDot"}}});
    ensurePlaceholder(panel("createPlayPanel", "create or load",
                            {{"close_mc", "placeholderClose", {.x = 52, .y = 64}}}));
    ensurePlaceholder(panel("create1PlayPanel", "editor"));
}

}  // namespace

void registerRootTimelineArt() {
    registerLogoSymbols();
    registerMenuArt();
    registerPackChoiceArt();
    registerLevelSelectArt();
    registerPlaceholderParts();
    panelPlaceholders();
    SymbolDef root(kRootSymbol);
    root.frames(8);
    // One backdrop behind every screen after the intro.
    root.drawing(2, 8, drawScreenBackdrop);
    // Each frame gets a span of its own: {4, 8} places the instance on 4 and on 8, not on 5 to 7.
    for (const Instance& i : rootInstances())
        for (int frame : i.frames) root.place(i.name, i.symbol, frame, frame, i.props);
    Symbols::define(std::move(root));
}

}  // namespace shell::art
