// The main menu's entry, entrance, logo and panel choreography, and the menu exit.
#include "shell/menu/MainMenu.h"

#include "game/Game.h"
#include "shell/ScreenHelpers.h"
#include "shell/symbols/TimelineSymbols.h"
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace shell {

using platform::TouchEvent;
using tween::Tween;
namespace prop = platform::prop;

namespace {
// Heights inside the centre button's clip. Panels wait below their shown place and the close
// button above its own.
constexpr double kPanelShownY = 0, kPanelParkedY = 200, kPanelHiddenY = 300;
constexpr double kCloseShownY = -110, kCloseStartY = -150, kCloseGoneY = -200;
constexpr double kLogoParkedAboveY = -240;
constexpr double kRestScale = 0.85, kSmallScale = 0.3, kOffStageX = -300, kCentreX = 240;
// Item k takes 0.5 + 0.3 * k, so the five items arrive at 0.5, 0.8, 1.1, 1.4 and 1.7.
constexpr double kPanelTime = 0.5, kLogoTime = 1, kFirstItemTime = 0.5, kItemTimeStep = 0.3;
}  // namespace

platform::MovieClipPtr MainMenu::panel(const std::string& name) const {
    return screen::clip(root_->clips.centerPlayButton, name);
}
platform::MovieClipPtr MainMenu::closeButton() const {
    return screen::clip(root_->clips.centerPlayButton, "close_mc");
}
platform::MovieClipPtr MainMenu::logo() const {
    return screen::clip(root_->clips.centerPlayButton, "logoConta");
}
platform::MovieClipPtr MainMenu::quickPlay() const {
    return screen::clip(root_->clips.centerPlayButton, "gamePlayButton");
}

void MainMenu::enter(game::Game& root) {
    root_ = &root;
    // The hint waits for the quick-play button to answer.
    screen::need(root.clips.fastplaytutorial, "fastplaytutorial").setVisible(false);
    resetFields();
    platform::trace("from1:", root.screens.fromWhere, "--",
                    screen::need(root.clips.soundButton, "soundButton").name());
    // The laid-out places must be read before the loop further down moves the items to the centre;
    // flyItemsOut sends them back here.
    elemsFirstPos.clear();
    for (const auto& item : elems) elemsFirstPos.push_back({item->x(), item->y()});
    for (const char* name : {kSoundPanel, kColorPanel, "close_mc"}) {
        auto p = panel(name);
        // The close button's alpha of 0 also serves as a mark: animateMenuItem reads it to tell
        // whether the button still has to be brought in.
        p->setAlpha(0);
        p->setY(kPanelHiddenY);
    }
    parkPanels();
    logo()->setY(kLogoParkedAboveY);
    // Needed once here, because the logo's alpha otherwise follows only from its tween's updates,
    // and none runs yet.
    fadeLogoOutsideDisc();
    for (const auto& item : elems) {
        item->setAlpha(0);
        item->setX(kCentreX);
        item->setY(root.clips.centerPlayButton->y());
    }
    showSettings();
    centreEntrance();
}

void MainMenu::resetFields() {
    game::Game& r = *root_;
    // The order sets the stagger of the flights, and elemsFirstPos uses the same indices.
    elems = {screen::need(r.clips.playButton, "playButton").self(),
             screen::need(r.clips.gameButton, "gameButton").self(),
             screen::need(r.clips.shareButton, "shareButton").self(),
             screen::need(r.clips.colorButton, "colorButton").self(),
             screen::need(r.clips.soundButton, "soundButton").self()};
    elemsFirstPos.clear();
    yRange = 240;
    // Must start true, or the first logoGosterim would do nothing and the logo would never land.
    buttonClick = true;
    // Makes the first landing of the logo install the listeners.
    firstTime = 1;
    selecteButton0.clear();
    selecteButton.clear();
    comeFromClose = false;
}

// A parked panel takes no touches: its switches and swatches are out of sight.
void MainMenu::parkPanels() {
    // An open panel keeps its touches; after resetFields none is open, so both are shut off.
    for (const char* name : {kSoundPanel, kColorPanel})
        if (name != selecteButton) screen::acceptTouches(*panel(name), false);
}

// Coming from start-up, the centre button grows in place from nothing. From any other screen it
// slides in small from the left and then grows, the reverse of how leaveMenu takes it out. Both
// ways end in flyItemsOut.
void MainMenu::centreEntrance() {
    game::Game& r = *root_;
    auto centre =
        screen::need(r.clips.centerPlayButton, "centerPlayButton").as<platform::MovieClip>();
    const double t = r.screens.globalTrans;
    if (r.screens.fromWhere == 1) {
        centre->setScaleX(0);
        centre->setScaleY(0);
        centre->setAlpha(0);
        Tween::to(centre, t,
                  {{prop::alpha, 1}, {prop::scaleX, kRestScale}, {prop::scaleY, kRestScale}},
                  {.ease = tween::Strong::easeOut,
                   .onComplete = r.timeline.whileHeld([this] { flyItemsOut(); })});
        return;
    }
    centre->setScaleX(kSmallScale);
    centre->setScaleY(kSmallScale);
    centre->setX(kOffStageX);
    centre->setAlpha(0);
    Tween::to(centre, t, {{prop::alpha, 1}, {prop::x, kCentreX}},
              {.ease = tween::Strong::easeOut,
               .onComplete = r.timeline.whileHeld([this, centre, t] {
                   // Growth waits for the slide to end, so the items fly out only once the button
                   // is at its resting size.
                   Tween::to(centre, t, {{prop::scaleX, kRestScale}, {prop::scaleY, kRestScale}},
                             {.ease = tween::Strong::easeOut,
                              .onComplete =
                                  root_->timeline.whileHeld([this] { flyItemsOut(); })});
               })});
}

// Starts the items and the logo together. The logo lands after 1, when the slower items are still
// on their way, and its landing is what makes the menu answer touches.
void MainMenu::flyItemsOut() {
    for (size_t k = 0; k < elems.size(); ++k)
        Tween::to(elems[k], kFirstItemTime + kItemTimeStep * double(k),
                  {{prop::alpha, 1},
                   {prop::x, elemsFirstPos[k][0]},
                   {prop::y, elemsFirstPos[k][1]}},
                  {.ease = tween::Strong::easeOut});
    logoGosterim(1);
    showQuickPlay(false);
}

// Brings the logo in for a nonzero argument and sends it out for 0. buttonClick is the gate: it is
// taken here and given back once the logo has landed or the chosen panel is in, so a call in
// between has no effect.
void MainMenu::logoGosterim(int show) {
    if (buttonClick) {
        buttonClick = false;
        if (show != 0) setLogoItemPos("s", 5, yRange, 1);
        else setLogoItemPos("s", 5, -yRange, 0);
    }
    platform::System::gc();
}

// Only YRange counts. 240 sends the logo to y 0, its shown place, and -240 sends it down to y 240.
// It first comes from above, at -240, but returns from below after a panel was open.
void MainMenu::setLogoItemPos(const std::string&, int, double YRange, double) {
    const double targetY = YRange >= 0 ? 0 : -YRange;
    Tween::to(logo(), kLogoTime, {{prop::alpha, 1}, {prop::y, targetY}},
              {.ease = tween::Strong::easeOut,
               .onComplete = root_->timeline.whileHeld([this] { logoLanded(); }),
               .onUpdate = root_->timeline.whileHeld([this] { fadeLogoOutsideDisc(); })});
}

// The logo's drawing fades as it moves out of the centre button, so it never shows parked.
void MainMenu::fadeLogoOutsideDisc() {
    auto mark = logo();
    // Both parked places are 240 away and give 0. Halfway, at 120, the alpha is 0.3, and from
    // about 171 on the clamp holds it at 0.
    const double away = std::abs(mark->y()) / std::abs(kLogoParkedAboveY);
    screen::clip(mark, "art")->setAlpha(std::clamp(1 - 1.4 * away, 0.0, 1.0));
}

// Ends the logo's motion in one of three ways. The first landing installs the listeners and frees
// the menu. A logo sent away by openPanel lets the chosen panel in, and buttonClick stays false
// until that panel has arrived. A logo back after a close frees the menu again.
void MainMenu::logoLanded() {
    if (firstTime != 0) {
        setEvents();
        firstTime = 0;
    } else if (!comeFromClose) {
        animateMenuItem(selecteButton0);
        comeFromClose = false;
        return;
    }
    buttonClick = true;
    showQuickPlay(true);
    comeFromClose = false;
}

void MainMenu::showQuickPlay(bool shown) {
    quickPlay()->setVisible(shown);
    const bool hintDone = game::readFlag(screen::saved(*root_), game::keys::fastplaytutorial);
    // The hint shows only together with the button, and not once the saved flag is set.
    root_->clips.fastplaytutorial->setVisible(shown && !hintDone);
}

// Ignores the request while something moves, when that panel is already open or while a close is
// under way. With no panel open the logo has to leave first, so the name waits in selecteButton0
// for logoLanded; otherwise the panels switch directly.
void MainMenu::openPanel(const std::string& name) {
    if (!buttonClick || selecteButton == name || comeFromClose) return;
    if (selecteButton.empty()) {
        selecteButton0 = name;
        logoGosterim(0);
    } else {
        animateMenuItem(name);
    }
}

void MainMenu::animateMenuItem(const std::string& menu) {
    showQuickPlay(false);
    buttonClick = false;
    auto next = panel(menu);
    auto close = closeButton();
    game::Game& r = *root_;
    if (selecteButton.empty()) {
        // A close motion still running would pull the button away again.
        Tween::killTweensOf(close);
        next->setY(kPanelParkedY);
        next->setAlpha(0);
        close->setY(kCloseStartY);
        screen::acceptTouches(*next, true);
        Tween::to(next, kPanelTime, {{prop::y, kPanelShownY}, {prop::alpha, 1}},
                  {.onComplete = r.timeline.whileHeld([this, close] {
                       // The close button follows once the panel is in place. The menu answers
                       // again at the same moment, before the button has finished its own motion.
                       Tween::to(close, kPanelTime, {{prop::y, kCloseShownY}, {prop::alpha, 1}});
                       buttonClick = true;
                   })});
    } else {
        auto open = panel(selecteButton);
        Tween::killTweensOf(open);
        // The leaving panel stops taking touches at once; the next one takes them only when it
        // starts to come in, so the two never answer together.
        screen::acceptTouches(*open, false);
        Tween::to(open, kPanelTime, {{prop::y, kPanelParkedY}, {prop::alpha, 0}},
                  {.onComplete = r.timeline.whileHeld([this, next, close, menu] {
                       next->setY(kPanelParkedY);
                       next->setAlpha(0);
                       // selecteButton already holds the new name by the time this runs, since it
                       // is set at the end of the method.
                       if (menu == selecteButton) screen::acceptTouches(*next, true);
                       Tween::to(next, kPanelTime, {{prop::y, kPanelShownY}, {prop::alpha, 1}},
                                 {.onComplete = root_->timeline.whileHeld([this, close] {
                                      // A close button already in view is left alone; this brings
                                      // in one that has not appeared yet.
                                      if (close->alpha() == 0) {
                                          Tween::killTweensOf(close);
                                          Tween::to(close, kPanelTime,
                                                    {{prop::y, kCloseShownY}, {prop::alpha, 1}});
                                      }
                                      buttonClick = true;
                                  })});
                   })});
    }
    // Set last, because the branches above still need the name of the panel that was open.
    selecteButton = menu;
    platform::System::gc();
}

void MainMenu::closePanel() {
    // A second close during the close motion finds no open panel; it must not stop that motion.
    if (selecteButton.empty()) return;
    // A close may come during a switch, when this is false; logoGosterim at the end of the motion
    // needs it true.
    buttonClick = true;
    // Blocks openPanel until the logo is back and tells logoLanded that no panel is waiting to
    // open.
    comeFromClose = true;
    auto close = closeButton();
    Tween::killTweensOf(close);
    // Both panels: during a switch the one leaving still moves, and its completion would bring
    // the other one in after the close.
    for (const char* name : {kSoundPanel, kColorPanel}) {
        auto p = panel(name);
        Tween::killTweensOf(p);
        screen::acceptTouches(*p, false);
        // A panel already faded out needs no motion.
        if (p->alpha() > 0) Tween::to(p, kPanelTime, {{prop::y, kPanelParkedY}, {prop::alpha, 0}});
    }
    // The logo comes back only after the close button has gone. Clearing the name right below
    // makes a second close return early.
    Tween::to(close, kPanelTime, {{prop::y, kCloseGoneY}, {prop::alpha, 0}},
              {.onComplete = root_->timeline.whileHeld([this] { logoGosterim(1); })});
    selecteButton.clear();
}

void MainMenu::exitStart() {
    // First, so that no further touch can start a panel or a second exit while the menu closes
    // down.
    removeEvents();
    comeFromClose = true;
    // Dropping the close button's tween also drops its completion, which would bring the logo back
    // during the exit.
    for (const char* name : {"close_mc", kColorPanel, kSoundPanel})
        Tween::killTweensOf(panel(name));
    // The button shows while the menu gathers; it no longer answers, so its hint goes.
    quickPlay()->setVisible(true);
    root_->clips.fastplaytutorial->setVisible(false);
}

// The reverse of flyItemsOut with the same stagger: each item fades into the centre button's
// place.
void MainMenu::gatherItems() {
    auto play = quickPlay();
    Tween::to(play, 0.5, {{prop::alpha, 1}}, {.ease = tween::Strong::easeOut});
    const double centreY = root_->clips.centerPlayButton->y();
    for (size_t k = 0; k < elems.size(); ++k)
        Tween::to(elems[k], kFirstItemTime + kItemTimeStep * double(k),
                  {{prop::alpha, 0}, {prop::x, kCentreX}, {prop::y, centreY}},
                  {.ease = tween::Strong::easeOut});
}

// Runs the exit in order: the listeners go, the optional prelude plays, the items gather, the
// centre button shrinks, and the panel slides out to the left. A prelude has to call the function
// it is given, or the exit stops there. A null `pressed` means no press effect.
void MainMenu::leaveMenu(int frame, const platform::MovieClipPtr& pressed,
                         std::function<void(std::function<void()> on)> prelude) {
    game::Game& r = *root_;
    auto centre = r.clips.centerPlayButton->as<platform::MovieClip>();
    auto shrink = [this, centre](std::function<void()> slideOut) {
        gatherItems();
        // The delay of 0.6 lets the first item, which takes 0.5, arrive before the button shrinks.
        // Sliding starts when the shrinking is done.
        Tween::to(centre, root_->screens.globalTrans,
                  {{prop::alpha, 1}, {prop::scaleX, kSmallScale}, {prop::scaleY, kSmallScale}},
                  {.ease = tween::Strong::easeOut, .delay = 0.6, .onComplete = slideOut});
        platform::System::gc();
    };
    r.screens.leaveScreen(
        {.fromWhere = 2,
         .removeEvents = [this] { exitStart(); },
         .panel = centre,
         .panelX = kOffStageX,
         .toFrame = frame,
         .pressEffect = pressed ? screen::clip(pressed, "arkaEfekt") : nullptr,
         .beforeSlide = [this, shrink, prelude](std::function<void()> slideOut) {
             if (!prelude) return shrink(slideOut);
             // The shrink is handed over as a continuation; its captures are copies, as it runs
             // after this call has returned.
             prelude(root_->timeline.whileHeld([shrink, slideOut] { shrink(slideOut); }));
         }});
}

// Called from the first landing of the logo, once per entry. The panels' own controls are
// registered here too, although the panels are still parked; acceptTouches decides when they can
// be reached.
void MainMenu::setEvents() {
    game::Game& r = *root_;
    using M = MainMenu;
    r.clips.playButton->addEventListener(TouchEvent::TOUCH_BEGIN, this, &M::playDown);
    quickPlay()->addEventListener(TouchEvent::TOUCH_BEGIN, this, &M::playDownSpec);
    r.clips.gameButton->addEventListener(TouchEvent::TOUCH_BEGIN, this, &M::gameDown);
    r.clips.shareButton->addEventListener(TouchEvent::TOUCH_BEGIN, this, &M::shareDown);
    r.clips.colorButton->addEventListener(TouchEvent::TOUCH_BEGIN, this, &M::colorDown);
    r.clips.soundButton->addEventListener(TouchEvent::TOUCH_BEGIN, this, &M::soundDown);
    closeButton()->addEventListener(TouchEvent::TOUCH_BEGIN, this, &M::centerCloseDown);
    auto colors = panel(kColorPanel);
    // The swatches are named color1 to color6 and share one handler.
    for (int n = 1; n <= 6; ++n)
        screen::clip(colors, "color" + std::to_string(n))
            ->addEventListener(TouchEvent::TOUCH_BEGIN, this, &M::centerColorDown);
    auto sound = panel(kSoundPanel);
    screen::clip(sound, "fx_mc")->addEventListener(TouchEvent::TOUCH_BEGIN, this,
                                                 &M::centerSoundFxDown);
    screen::clip(sound, "music_mc")
        ->addEventListener(TouchEvent::TOUCH_BEGIN, this, &M::centerSoundMusicDown);
}

// Mirrors setEvents entry by entry, with the same clip, event and method. A listener added there
// needs its removal here, or it stays on after the exit.
void MainMenu::removeEvents() {
    game::Game& r = *root_;
    using M = MainMenu;
    r.clips.playButton->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &M::playDown);
    quickPlay()->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &M::playDownSpec);
    r.clips.gameButton->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &M::gameDown);
    r.clips.shareButton->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &M::shareDown);
    r.clips.colorButton->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &M::colorDown);
    r.clips.soundButton->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &M::soundDown);
    closeButton()->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &M::centerCloseDown);
    auto colors = panel(kColorPanel);
    for (int n = 1; n <= 6; ++n)
        screen::clip(colors, "color" + std::to_string(n))
            ->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &M::centerColorDown);
    auto sound = panel(kSoundPanel);
    screen::clip(sound, "fx_mc")->removeEventListener(TouchEvent::TOUCH_BEGIN, this,
                                                    &M::centerSoundFxDown);
    screen::clip(sound, "music_mc")
        ->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &M::centerSoundMusicDown);
}

}  // namespace shell
