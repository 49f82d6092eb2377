// The main menu's buttons: play, quick play, share, leaderboard, the two panels and their close.
#include "game/Game.h"
#include "shell/Parts.h"
#include "shell/menu/MainMenu.h"
#include "tween/Tween.h"

#include <algorithm>

namespace shell {

using platform::TouchEvent;
using tween::Tween;
namespace prop = platform::prop;

namespace {
constexpr int kPackChoiceFrame = 5, kPlayFrame = 4, kLoadFrame = 6;
}

void MainMenu::pressEffect(const platform::MovieClipPtr& button) {
    parts::clip(button, "arkaEfekt")->gotoAndPlay(1);
}

void MainMenu::playDown(TouchEvent&) {
    root_->sound.clickEffect();
    pressEffect(root_->clips.playButton);
    exitStart();
    gatherItems();
    slideCentreOut(kPackChoiceFrame);
}

void MainMenu::shareDown(TouchEvent&) {
    root_->sound.clickEffect();
    pressEffect(root_->clips.shareButton);
    exitStart();
    gatherItems();
    slideCentreOut(kLoadFrame);
}

void MainMenu::playDownSpec(TouchEvent&) {
    game::Game& r = *root_;
    r.sound.clickEffect();
    r.saved.quickPlayHintDone();
    exitStart();
    auto mark = logo();
    Tween::to(mark, 0.3, {{prop::scaleX, 0.9}, {prop::scaleY, 0.9}, {prop::alpha, 0.5}},
              {.ease = tween::Strong::easeOut,
               .onComplete = r.timeline.whileHeld([this, mark] {
                   Tween::to(mark, 0.6, {{prop::scaleX, 1}, {prop::scaleY, 1}, {prop::alpha, 1}},
                             {.ease = tween::Strong::easeOut,
                              .onComplete = root_->timeline.whileHeld([this] {
                                  gatherItems();
                                  chooseQuickPlayLevel();
                                  slideCentreOut(kPlayFrame);
                              })});
               })});
    platform::System::gc();
}

// The pack and level of the quick-play record, kept inside what the player has unlocked: an
// edited or torn record may name any pack or level.
void MainMenu::chooseQuickPlayLevel() {
    game::Game& r = *root_;
    const platform::Value& record = r.progress.fastStore;
    const bool isRecord = record.isObject();
    const int typ = isRecord && record["typ"].asInt() >= 2 ? 2 : 1;
    const int lvl = isRecord ? int(std::clamp<std::int64_t>(record["lvl"].asInt(), 1, 100000)) : 1;
    r.progress.levelType = typ;
    r.progress.selectedPack = typ == 1 ? r.progress.pack : r.progress.pack2;
    r.progress.lastt = typ == 1 ? r.progress.lastLevel : r.progress.lastLevel_2;
    r.progress.curr = std::clamp(lvl, 1, std::max(1, r.progress.lastt));
}

void MainMenu::gameDown(TouchEvent&) {
    root_->sound.clickEffect();
    pressEffect(root_->clips.gameButton);
    root_->services.setGameCenter("showleaderboard", -1);
}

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
