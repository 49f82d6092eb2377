// The settings panels of the main menu: two sound switches and six colour swatches.
#include "game/Game.h"
#include "shell/ScreenHelpers.h"
#include "shell/menu/MainMenu.h"
#include "shell/symbols/TimelineSymbols.h"
#include "tween/Tween.h"

namespace shell {

using platform::TouchEvent;
using tween::Tween;
namespace prop = platform::prop;

namespace {

platform::MovieClipPtr onMark(const platform::MovieClipPtr& soundPanel, const char* sw) {
    return screen::clip(screen::clip(soundPanel, sw), "selected");
}

// Fades a switch's on-mark to the setting's new state.
void showSwitch(const platform::MovieClipPtr& mark, int on) {
    Tween::killTweensOf(mark);
    Tween::to(mark, 1, {{prop::alpha, double(on)}}, {.ease = tween::Strong::easeOut});
}

}  // namespace

void MainMenu::showSettings() {
    game::Game& r = *root_;
    auto colors = panel(kColorPanel);
    auto marker = screen::clip(colors, "selectedColor");
    // A colour the swatches do not show (an edited save) leaves the marker where the art has it.
    if (auto swatch =
            colors->getChildByName("color" + std::to_string(r.progress.selectedColor()))) {
        marker->setX(swatch->x());
        marker->setY(swatch->y());
    }
    screen::clip(r.clips.colorButton, "colorStatus")->gotoAndStop(r.progress.selectedColor());
    auto sound = panel(kSoundPanel);
    onMark(sound, "fx_mc")->setAlpha(r.progress.soundFX() != 0 ? 1 : 0);
    onMark(sound, "music_mc")->setAlpha(r.progress.soundMusic() != 0 ? 1 : 0);
}

void MainMenu::centerSoundFxDown(TouchEvent&) {
    game::Progress& settings = root_->progress;
    settings.setSoundFX(settings.soundFX() == 0 ? 1 : 0);
    showSwitch(onMark(panel(kSoundPanel), "fx_mc"), settings.soundFX());
}

void MainMenu::centerSoundMusicDown(TouchEvent&) {
    game::Game& r = *root_;
    r.progress.setSoundMusic(r.progress.soundMusic() == 0 ? 1 : 0);
    showSwitch(onMark(panel(kSoundPanel), "music_mc"), r.progress.soundMusic());
    // Music still playing (after a return from a level) fades out; switching on waits for a level.
    if (r.progress.soundMusic() == 0 && r.sound.stt && r.sound.stt->isPlaying())
        r.sound.fadeMusicOut();
}

void MainMenu::centerColorDown(TouchEvent& e) {
    auto* swatch = dynamic_cast<platform::DisplayObject*>(e.currentTarget());
    if (!swatch || swatch->name().size() < 6) return;
    const int n = swatch->name()[5] - '0';
    game::Game& r = *root_;
    if (n == r.progress.selectedColor()) return;
    r.progress.setColor(n);
    auto marker = screen::clip(panel(kColorPanel), "selectedColor");
    Tween::killTweensOf(marker);
    marker->setX(swatch->x());
    marker->setY(swatch->y());
    marker->setScaleX(0);
    marker->setScaleY(0);
    Tween::to(marker, 0.5, {{prop::scaleX, 1}, {prop::scaleY, 1}},
              {.ease = tween::Strong::easeOut});
    screen::clip(r.clips.colorButton, "colorStatus")->gotoAndStop(r.progress.selectedColor());
}

}  // namespace shell
