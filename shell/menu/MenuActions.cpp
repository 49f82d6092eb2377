// The main menu's buttons: play, quick play, share, leaderboard, the two panels and their close.
#include "game/Game.h"
#include "shell/ScreenHelpers.h"
#include "shell/menu/MainMenu.h"
#include "tween/Tween.h"

namespace shell {

using platform::TouchEvent;
using tween::Tween;
namespace prop = platform::prop;

namespace {
// These are root timeline frames: playDown and playDownSpec use the first two, while sharing
// leaves through kLoadFrame.
constexpr int kPackChoiceFrame = 5, kPlayFrame = 4, kLoadFrame = 6;
}

// Restarts the effect clip inside the button from its first frame, so a quick second press replays
// it from the start.
void MainMenu::pressEffect(const platform::MovieClipPtr& button) {
    screen::clip(button, "arkaEfekt")->gotoAndPlay(1);
}

void MainMenu::playDown(TouchEvent&) { leaveMenu(kPackChoiceFrame, root_->clips.playButton); }

void MainMenu::shareDown(TouchEvent&) { leaveMenu(kLoadFrame, root_->clips.shareButton); }

// The logo nods before the menu leaves for the quick-play level.
void MainMenu::playDownSpec(TouchEvent&) {
    root_->saved.quickPlayHintDone();
    // No button is passed, because the logo's nod stands in for the press effect. leaveMenu gets
    // its continuation back only when both tweens have ended, about 0.9 seconds after they start.
    leaveMenu(kPlayFrame, nullptr, [this](std::function<void()> on) {
        auto mark = logo();
        Tween::to(mark, 0.3, {{prop::scaleX, 0.9}, {prop::scaleY, 0.9}, {prop::alpha, 0.5}},
                  {.ease = tween::Strong::easeOut,
                   .onComplete = root_->timeline.whileHeld([this, mark, on] {
                       Tween::to(mark, 0.6,
                                 {{prop::scaleX, 1}, {prop::scaleY, 1}, {prop::alpha, 1}},
                                 {.ease = tween::Strong::easeOut,
                                  .onComplete = root_->timeline.whileHeld([this, on] {
                                      // The level is picked before `on` resumes the exit, so the
                                      // choice is already made when the play frame is reached.
                                      root_->progress.chooseQuickPlayLevel();
                                      on();
                                  })});
                   })});
        // Runs right after the first tween is set up, not after the nod.
        platform::System::gc();
    });
}

// Stays in the menu: nothing here calls leaveMenu, so the listeners remain in place.
void MainMenu::gameDown(TouchEvent&) {
    root_->sound.clickEffect();
    pressEffect(root_->clips.gameButton);
    root_->services.setGameCenter("showleaderboard", -1);
}

// The click and the effect play even when openPanel refuses the request.
void MainMenu::soundDown(TouchEvent&) {
    root_->sound.clickEffect();
    pressEffect(root_->clips.soundButton);
    openPanel(kSoundPanel);
}

void MainMenu::colorDown(TouchEvent&) {
    root_->sound.clickEffect();
    pressEffect(root_->clips.colorButton);
    openPanel(kColorPanel);
}

void MainMenu::centerCloseDown(TouchEvent&) {
    root_->sound.clickEffect();
    pressEffect(closeButton());
    closePanel();
}

}  // namespace shell
