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

// Like the effects switch, it changes only the setting: music still playing (after a return from a
// level) plays on to the end of its track, and music switched on waits for the next level.
void MainMenu::centerSoundMusicDown(TouchEvent&) {
    game::Progress& settings = root_->progress;
    settings.setSoundMusic(settings.soundMusic() == 0 ? 1 : 0);
    showSwitch(onMark(panel(kSoundPanel), "music_mc"), settings.soundMusic());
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
