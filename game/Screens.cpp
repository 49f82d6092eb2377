/*
 * Holds the screens by frame number and moves between them in two halves. leaveScreen() slides the
 * old panel out and changes the frame when that tween completes; enterScreen() slides the new
 * panel in and installs its handlers on arrival. The halves share fromWhere, which picks the new
 * panel's start x, and globalTrans, the slide time.
 */
#include "game/Screens.h"

#include "tween/Tween.h"

#include <stdexcept>

namespace game {

void Screens::setScreen(int frame, std::unique_ptr<Screen> screen) {
    if (frame < 2 || frame > 8) throw std::out_of_range("screens are frames 2 to 8");
    screens_[size_t(frame)] = std::move(screen);
}

Screen* Screens::screen(int frame) const {
    // Frames 0 and 1 pass this check, but setScreen() refuses to fill them, so they give null like
    // an uninstalled screen.
    return frame >= 0 && frame <= 8 ? screens_[size_t(frame)].get() : nullptr;
}

void Screens::run(int frame, Game& game) {
    if (Screen* s = screen(frame)) s->enter(game);
}

void Screens::leaveScreen(const ScreenExit& exit) {
    if (!exit.panel) throw std::runtime_error("the screen has no panel to slide out");
    if (exit.click) sound_.clickEffect();
    if (exit.pressEffect) exit.pressEffect->gotoAndPlay(exit.pressEffectFrame);
    if (exit.fromWhere) fromWhere = *exit.fromWhere;
    if (exit.sharedLevel) handOverSharedLevel(*exit.sharedLevel);
    if (exit.removeEvents) exit.removeEvents();
    platform::MovieClip& timeline = timeline_;
    // beforeSlide may call this after leaveScreen() has returned, so it copies what it needs out
    // of `exit`; only the timeline is held by reference.
    auto slideOut = [&timeline, panel = exit.panel, x = exit.panelX, t = globalTrans,
                     before = exit.beforeFrameChange, to = exit.toFrame] {
        tween::Tween::to(panel, t, {{platform::prop::x, x}},
                         {.ease = tween::Strong::easeIn,
                          .onComplete = timeline.whileHeld([&timeline, before, to] {
                              if (before) before();
                              timeline.gotoAndStop(to);
                          })});
    };
    if (exit.beforeSlide)
        exit.beforeSlide(timeline.whileHeld(slideOut));
    else
        slideOut();
}

void Screens::enterScreen(const ScreenEntry& entry) {
    if (!entry.panel) throw std::runtime_error("the screen has no panel to slide in");
    if (auto start = entry.startX.find(fromWhere); start != entry.startX.end())
        entry.panel->setX(start->second);
    tween::Tween::to(entry.panel, globalTrans, {{platform::prop::x, 0}},
                     {.ease = tween::Strong::easeOut, .onComplete = entry.setEvents});
}

}  // namespace game
