/*
 * Gives a set of timeline clips their behaviour and makes them creatable by symbol name.
 * Constructors bind named children and attach frame scripts, which later stop, hide, loop or tween
 * the clip as its timeline reaches their frames. registerTimelineSymbols is the entry point: it
 * lays down placeholder art, then registers the classes. Clips that only stop share one class and
 * one table, which both the art and the registration walk, so a name added there gets both.
 */
#include "shell/symbols/TimelineSymbols.h"

#include "shell/art/Placeholders.h"
#include "tween/Tween.h"

#include <initializer_list>
#include <stdexcept>

namespace shell {

using platform::MovieClip;
using platform::Symbols;
using platform::TouchEvent;

namespace {
// A child the art must provide; a missing one ends the frame script with an error.
template <class T>
T& need(const std::shared_ptr<T>& child, const char* name) {
    if (!child) throw std::runtime_error(std::string("the art has no child ") + name);
    return *child;
}
}  // namespace

Symbol1_40::Symbol1_40() : MovieClip("Symbol1_40") {
    bind("close_mc", close_mc);
    bind("color_mc", color_mc);
    bind("gamePlayButton", gamePlayButton);
    bind("logoConta", logoConta);
    bind("sound_mc", sound_mc);
    addFrameScript(0, [this] {
        need(logoConta, "logoConta").setScaleX(1);
        logoConta->setScaleY(1);
    });
}

Symbol2pp_25::Symbol2pp_25() : MovieClip("Symbol2pp_25") {
    bind("arkaEfekt", arkaEfekt);
    bind("colorStatus", colorStatus);
    bind("renkliButon", renkliButon);
    bind("siyahButon", siyahButon);
    addFrameScript(0, [this] {
        stop();
        need(colorStatus, "colorStatus").setVisible(true);
    });
}

Symbol118_186::Symbol118_186() : MovieClip("Symbol118_186") {
    bind("OK", OK);
    addFrameScript(0, [this] {
        stop();
        // need has checked OK here, so the addEventListener call below can dereference it
        // directly. A cross that is not a MovieClip is left as it is.
        auto cross = need(OK, "OK").requireChild("cross");
        if (auto* clip = dynamic_cast<MovieClip*>(cross.get())) clip->gotoAndStop(2);
        // Set before the listener is added, because okDown dereferences it; it is null until this
        // script has run.
        that = this;
        OK->addEventListener(TouchEvent::TOUCH_BEGIN, this, &Symbol118_186::okDown);
    });
}

void Symbol118_186::okDown(TouchEvent&) { that->setVisible(false); }

// The name is a parameter so that Symbol136rr_171 can reuse these scripts. With the 12-frame
// placeholder, play from frame 2 shows frames 2 to 12, and the return to frame 1 hides the clip
// again.
Symbol136_168::Symbol136_168(const std::string& className) : MovieClip(className) {
    addFrameScript(0, [this] {
        stop();
        setVisible(false);
    });
    addFrameScript(1, [this] { setVisible(true); });
}

Symbol75_4::Symbol75_4() : MovieClip("Symbol75_4") {
    addFrameScript(0, [this] {
        stop();
        order = 0;
        sure = 0.4;
        // The counter is the member i, so it is left at 12 after the loop. Each item starts
        // transparent and 50 above its place: one at y 30 waits at -20.
        for (i = 1; i <= 11; ++i) {
            auto item = requireChild("s" + std::to_string(i));
            item->setAlpha(0);
            item->setY(item->y() - 50);
        }
        animateThem(1, "ac");
    });
}

// Brings in one item, then calls itself for the next when the tween completes, so the items move
// in turn. The frame script must have set sure and raised the items first. At 0.4 seconds each,
// eleven items take about 4.4 seconds.
void Symbol75_4::animateThem(int item, const std::string& state) {
    if (state != "ac") return;
    auto target = requireChild("s" + std::to_string(item));
    // The end position is worked out from y when this item's turn comes: -20 + 50 gives 30, its
    // place in the art.
    tween::Tween::to(target, sure,
                     {{platform::prop::alpha, 1}, {platform::prop::y, target->y() + 50}},
                     {.ease = tween::Strong::easeOut, .onComplete = whileHeld([this, item] {
                          if (item < 11) animateThem(item + 1, "ac");
                      })});
}

Symbol83_181::Symbol83_181() : MovieClip("Symbol83_181") {
    bind("arkaEfekt", arkaEfekt);
    addFrameScript(0, [this] {
        for (int k = 1; k <= 11; ++k) {
            auto r = requireChild("r" + std::to_string(k));
            if (auto* clip = dynamic_cast<MovieClip*>(r.get())) clip->gotoAndStop(2);
        }
    });
}

Symbol9i_2::Symbol9i_2() : MovieClip(kClassName) {
    bind("dondur", dondur);
    addFrameScript(59, [this] {
        need(dondur, "dondur");
        tween::Tween::to(dondur, 3, {{platform::prop::rotation, 90}},
                         {.ease = tween::Elastic::easeOut, .onComplete = [] {}});
        stop();
    });
}

LoopFrom2To40::LoopFrom2To40(const std::string& className) : MovieClip(className) {
    addFrameScript(0, [this] { stop(); });
    // Jumping to 2 rather than 1 matters: the script on frame 1 would stop the clip and end the
    // loop.
    addFrameScript(39, [this] { gotoAndPlay(2); });
}

Symbol36gg_89::Symbol36gg_89() : MovieClip("Symbol36gg_89") {
    addFrameScript(0, [] {});
}

StoppingClip::StoppingClip(const std::string& className, const std::vector<int>& stopFrames)
    : MovieClip(className) {
    // Frames count from 1 and script indexes from 0, hence the minus 1; a listed frame must be at
    // least 1.
    for (int frame : stopFrames) addFrameScript(frame - 1, [this] { stop(); });
}

namespace {

// One row of the table: every class in classes stops on every frame in frames. Keep frames
// non-empty and ascending, since placeholderArt takes the last entry as the clip's length.
struct StopOnly {
    std::vector<int> frames;
    std::vector<const char*> classes;
};

// Classes whose scripts only stop the clip, by the frames they stop on.
const std::vector<StopOnly>& stopOnlyClasses() {
    // The names are UTF-8, with \xC4\xB1 as the bytes of the dotless i. A hex escape swallows
    // every hex digit after it, so a name that goes on with a letter from a to f is split into two
    // literals, as the one ending in ff_207 is. The table is built on the first call and then
    // kept, so references to it stay valid.
    static const std::vector<StopOnly> table = {
        {{1},
         {"Symbol102_129", "Symbol2az_254", "Symbol47gg_91", "Symbol5558401483_83",
          "Symbol555840148_77", "Symbol55584014_71", "Symbol55584014tt_158", "Symbol555840_64",
          "Symbol5558_55", "Symbol59_114", "Symbol59pi_117", "Symbol5_11", "Symbol5cc_183",
          "Symbol5cc\xC4\xB1\xC4\xB1_211", "Symbol5cc\xC4\xB1\xC4\xB1s_225", "Symbol5po_145",
          "Symbol5pol_152", "Symbol5pp_35", "Symbol5rate_8", "Symbol67_110", "Symbol69_105",
          "Symbol81ddsss_215", "Symbol86_179", "Symbol86\xC4\xB1\xC4\xB1_195",
          "Symbol86\xC4\xB1\xC4\xB1" "ff_207", "rate_14"}},
        {{1, 2},
         {"Symbol52_148", "Symbol576678_104", "Symbol57_113", "Symbol57cc_185",
          "Symbol57cc\xC4\xB1\xC4\xB1_213", "Symbol57cc\xC4\xB1\xC4\xB1s_227", "soundIcon_13"}},
        {{1, 2, 3}, {"Symbol78s_132"}},
        {{1, 2, 3, 4, 5, 6}, {"Symbol18pp_26"}},
        {{1, 2, 3, 4, 5, 6, 7}, {"Symbol1yhn_163"}},
        {{1, 9}, {"Symbol1sdsdsds_155"}},
    };
    return table;
}

std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) names.push_back(prefix + std::to_string(k));
    return names;
}

void placeholderArt() {
    using art::ensurePlaceholder;
    ensurePlaceholder({.className = "Symbol118_186", .label = "notice", .width = 300,
                       .height = 160, .children = {{"OK", "placeholderOkButton", {.y = 50}}}});
    for (const char* name : {"Symbol136_168", "Symbol136rr_171"})
        ensurePlaceholder(
            {.className = name, .label = "", .width = 60, .height = 60, .frames = 12});
    std::vector<art::PlaceholderChild> items;
    // items.size() is read before the push, so it is the row's index: s1 lies at y 0, s2 at 30 and
    // s11 at 300.
    for (const auto& n : numbered("s", 11))
        items.push_back({n, "placeholderDot", {.x = 0, .y = 30.0 * double(items.size())}});
    ensurePlaceholder({.className = "Symbol75_4", .label = "", .width = 40, .height = 340,
                       .children = items});
    std::vector<art::PlaceholderChild> rows;
    for (int k = 1; k <= 11; ++k) {
        rows.push_back({"r" + std::to_string(k), "placeholderToggle", {.x = -20, .y = 28.0 * k}});
        rows.push_back({"s" + std::to_string(k), "placeholderDot", {.x = 20, .y = 28.0 * k}});
    }
    rows.push_back({"arkaEfekt", "placeholderPressEffect"});
    ensurePlaceholder({.className = "Symbol83_181", .label = "", .width = 80, .height = 340,
                       .children = rows});
    ensurePlaceholder({.className = Symbol9i_2::kClassName, .label = "", .width = 60,
                       .height = 60, .frames = 60,
                       .children = {{"dondur", "placeholderDot"}}});
    for (const char* name : {"Symbol7045tg77_144", "Symbol7045tg_140", "Symbol70_141"})
        ensurePlaceholder(
            {.className = name, .label = "", .width = 40, .height = 40, .frames = 40});
    ensurePlaceholder({.className = "container2_96", .label = "", .width = 40, .height = 40,
                       .frames = 24});
    ensurePlaceholder({.className = "Symbol36gg_89", .label = "", .width = 40, .height = 40});
    // The last stop frame is the highest, so the clip is just long enough to reach it: stops on 1
    // and 9 give 9 frames.
    for (const auto& group : stopOnlyClasses())
        for (const char* name : group.classes)
            ensurePlaceholder({.className = name, .label = "", .width = 40, .height = 40,
                               .frames = group.frames.back()});
}

}  // namespace

void registerTimelineSymbols() {
    placeholderArt();
    Symbols::defineClass<Symbol1_40>("Symbol1_40");
    Symbols::defineClass<Symbol2pp_25>("Symbol2pp_25");
    Symbols::defineClass<Symbol118_186>("Symbol118_186");
    Symbols::defineClass<Symbol136_168>("Symbol136_168");
    Symbols::defineClass<Symbol136rr_171>("Symbol136rr_171");
    Symbols::defineClass<Symbol75_4>("Symbol75_4");
    Symbols::defineClass<Symbol83_181>("Symbol83_181");
    Symbols::defineClass<Symbol9i_2>(Symbol9i_2::kClassName);
    // This class takes its name as an argument, so it is registered through a factory. The
    // captured name points at a string literal and stays valid after the loop.
    for (const char* name : {"Symbol7045tg77_144", "Symbol7045tg_140", "Symbol70_141"})
        Symbols::defineClass(name, [name] {
            return std::static_pointer_cast<platform::DisplayObject>(
                platform::make<LoopFrom2To40>(name));
        });
    Symbols::defineClass("container2_96", [] {
        return std::static_pointer_cast<platform::DisplayObject>(
            platform::make<StoppingClip>("container2_96", std::vector<int>{1, 8, 16, 24}));
    });
    Symbols::defineClass<Symbol36gg_89>("Symbol36gg_89");
    for (const auto& group : stopOnlyClasses())
        for (const char* name : group.classes) {
            const std::vector<int> frames = group.frames;
            Symbols::defineClass(name, [name, frames] {
                return std::static_pointer_cast<platform::DisplayObject>(
                    platform::make<StoppingClip>(name, frames));
            });
        }
}

}  // namespace shell
