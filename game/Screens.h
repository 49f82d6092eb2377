#pragma once
// The screens of the root timeline (one per frame: 2 menu, 3 level select, 4 play, 5 pack choice,
// 6 create or load, 7 editor, 8 shared-level play) and the one protocol by which a screen hands
// over to the next.
//
// Exit half, run by a leave handler of screen N going to frame F:
//   game.screens.leaveScreen({.fromWhere = 5, .removeEvents = [this] { removeEvents5(); },
//                             .panel = game.clips.packagePlay, .panelX = 660, .toFrame = 2,
//                             .pressEffect = closeButton->arkaEfekt});
// Entry half, run last by the entry of screen F:
//   game.screens.enterScreen({.panel = game.clips.packagePlay, .startX = {{2, 660}, {3, -660}},
//                             .setEvents = [this] { setEvents5(); }});
#include "game/Sound.h"
#include "levels/SharedLevel.h"
#include "platform/Platform.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace game {

struct Game;

// One frame of the root timeline. Screens owns its screens and runs enter() as the frame's
// script, right after the timeline stopped. A screen's listeners end with it.
class Screen : public platform::ListenerOwner {
public:
    virtual ~Screen() = default;
    virtual void enter(Game& game) = 0;
};

struct ScreenExit {
    std::optional<int> fromWhere;       // the value the next screen reads; unset leaves it as is
    std::function<void()> removeEvents; // the screen's remove-events method
    platform::DisplayObjectPtr panel;   // the sliding panel
    double panelX = 0;                  // where it slides out to
    int toFrame = 0;                    // the root's frame once the slide ends
    platform::MovieClipPtr pressEffect; // the pressed button's feedback clip, if any
    int pressEffectFrame = 1;
    std::function<void()> beforeFrameChange;  // last step before the root changes frame
    bool click = true;                  // the click effect plays
    // Runs before the panel slides out, and calls `slideOut` when the panel is to go.
    std::function<void(std::function<void()> slideOut)> beforeSlide;
    // The checked level of a card, handed to the shared-level play screen.
    std::optional<levels::SharedLevel> sharedLevel;
};

struct ScreenEntry {
    platform::DisplayObjectPtr panel;
    std::map<int, double> startX;     // fromWhere -> start x; other values keep the laid-out x
    std::function<void()> setEvents;  // installed when the panel has arrived
};

class Screens {
public:
    // `timeline` is the root timeline whose frames are the screens; it owns this object.
    Screens(platform::MovieClip& timeline, Sound& sound) : timeline_(timeline), sound_(sound) {}

    // Installs the screen of a frame (2..8); its enter() becomes that frame's script.
    void setScreen(int frame, std::unique_ptr<Screen> screen);
    Screen* screen(int frame) const;
    void run(int frame, Game& game);

    // Exit half of a screen switch, the one way every screen is left: click, press effect,
    // fromWhere, handlers off, slide out, then the root goes to the next frame.
    void leaveScreen(const ScreenExit& exit);
    // Entry half: the panel starts where fromWhere says and slides to x 0; the screen's
    // handlers are installed when it arrives.
    void enterScreen(const ScreenEntry& entry);

    double globalTrans = 0;   // seconds of every screen slide
    int globaldistance = 0;   // swipe threshold in stage pixels
    int fromWhere = 0;        // the screen being left (1..8)

    // The level of a card that the shared-level play screen plays; none until one is handed over.
    const std::optional<levels::SharedLevel>& sharedLevel() const { return sharedLevel_; }
    void handOverSharedLevel(levels::SharedLevel level) { sharedLevel_ = std::move(level); }

private:
    platform::MovieClip& timeline_;
    Sound& sound_;
    std::array<std::unique_ptr<Screen>, 9> screens_;
    std::optional<levels::SharedLevel> sharedLevel_;
};

}  // namespace game
