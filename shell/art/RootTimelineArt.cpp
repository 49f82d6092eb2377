#include "shell/art/RootTimelineArt.h"

#include "shell/art/Placeholders.h"
#include "shell/symbols/LogoIntro.h"

#include <string>
#include <vector>

namespace shell::art {

using platform::Props;
using platform::SymbolDef;
using platform::Symbols;

namespace {

struct Instance {
    const char* name;
    const char* symbol;
    std::vector<int> frames;
    Props props = {};
};

// Root instances by frame: 1 start-up, 2 menu, 3 level select, 4 play, 5 pack choice,
// 6 create or load, 7 editor, 8 shared-level play. Back to front.
const std::vector<Instance>& rootInstances() {
    static const std::vector<Instance> table = {
        {"logo", LogoIntro::kClassName, {1}},
        {"centerPlayButton", "Symbol1_40", {2}, {.x = 240, .y = 380}},
        {"playButton", "menuPlayItem", {2}, {.x = 72, .y = 660}},
        {"gameButton", "menuGameItem", {2}, {.x = 156, .y = 700}},
        {"shareButton", "menuShareItem", {2}, {.x = 240, .y = 716}},
        {"colorButton", "Symbol2pp_25", {2}, {.x = 324, .y = 700}},
        {"soundButton", "menuSoundItem", {2}, {.x = 408, .y = 660}},
        {"fastplaytutorial", "fastPlayHint", {2}, {.x = 240, .y = 560}},
        {"levelView", "levelViewPanel", {3}, {.x = 480}},
        {"levelPlay", "Symbol34_131", {4, 8}},
        {"pressArea", "swipeArea_165", {4, 8}},
        {"hammermaske2", "hammerCover", {4}, {.visible = false}},
        {"hammerSwipe", "Symbol132_166", {4}, {.visible = false}},
        {"packagePlay", "packagePlayPanel", {5}},
        {"createPlay", "createPlayPanel", {6}},
        {"create1Play", "create1PlayPanel", {7}, {.x = 480}},
    };
    return table;
}

PlaceholderCard panel(const char* name, const char* label,
                      std::vector<PlaceholderChild> children = {}) {
    return {.className = name, .label = label, .width = 480, .height = 800, .centred = false,
            .color = 0xF1F5FC, .children = std::move(children)};
}

PlaceholderCard menuItem(const char* name, const char* label) {
    return {.className = name, .label = label, .width = 72, .height = 72, .round = true,
            .children = {{"arkaEfekt", "placeholderPressEffect"}}};
}

void panelPlaceholders() {
    ensurePlaceholder(menuItem("menuPlayItem", "play"));
    ensurePlaceholder(menuItem("menuGameItem", "best"));
    ensurePlaceholder(menuItem("menuShareItem", "share"));
    ensurePlaceholder(menuItem("menuSoundItem", "sound"));
    ensurePlaceholder({.className = "fastPlayHint", .label = "quick play", .width = 140,
                       .height = 40, .color = 0xFFF1C9});
    ensurePlaceholder(panel("levelViewPanel", "level select"));
    ensurePlaceholder(panel("Symbol34_131", "play"));
    ensurePlaceholder({.className = "swipeArea_165", .label = "", .width = 480, .height = 800,
                       .centred = false, .color = 0xFFFFFF, .alpha = 0});
    ensurePlaceholder({.className = "hammerCover", .label = "", .width = 480, .height = 800,
                       .centred = false, .color = 0x0B1220, .alpha = 0.5});
    ensurePlaceholder({.className = "Symbol132_166", .label = "hammer", .width = 420,
                       .height = 300, .children = {{"hammertutorial", "placeholderDot"}}});
    ensurePlaceholder(panel("packagePlayPanel", "packs",
                            {{"warningefekt", "placeholderPressEffect", {.x = 240, .y = 400}}}));
    ensurePlaceholder(panel("createPlayPanel", "create or load"));
    ensurePlaceholder(panel("create1PlayPanel", "editor"));
}

}  // namespace

void registerRootTimelineArt() {
    registerLogoSymbols();
    registerPlaceholderParts();
    panelPlaceholders();
    SymbolDef root(kRootSymbol);
    root.frames(8);
    for (const Instance& i : rootInstances())
        for (int frame : i.frames) root.place(i.name, i.symbol, frame, frame, i.props);
    Symbols::define(std::move(root));
}

}  // namespace shell::art
