// The settings panels of the main menu: two sound switches and six colour swatches.
#include "game/Game.h"
#include "shell/Parts.h"
#include "shell/menu/MainMenu.h"
#include "shell/symbols/TimelineSymbols.h"
#include "tween/Tween.h"

namespace shell {

using platform::TouchEvent;
using tween::Tween;
namespace prop = platform::prop;

namespace {

platform::MovieClipPtr onMark(const platform::MovieClipPtr& soundPanel, const char* sw) {
    return parts::clip(parts::clip(soundPanel, sw), "selected");
}

// Toggles a 0/1 setting, saves it and fades the switch's on-mark to the new state.
int toggle(game::Game& root, int& field, const char* key, const platform::MovieClipPtr& mark) {
    field = field == 0 ? 1 : 0;
    parts::saved(root)[key] = field;
    root.saved.savedFile->flush();
    Tween::killTweensOf(mark);
    Tween::to(mark, 1, {{prop::alpha, double(field)}}, {.ease = tween::Strong::easeOut});
    return field;
}

}  // namespace

void MainMenu::showSettings() {
    game::Game& r = *root_;
    auto colors = panel(kColorPanel);
    auto marker = parts::clip(colors, "selectedColor");
    // A colour the swatches do not show (an edited save) leaves the marker where the art has it.
    if (auto swatch = colors->getChildByName("color" + std::to_string(r.progress.selectedColor))) {
        marker->setX(swatch->x());
        marker->setY(swatch->y());
    }
    parts::clip(r.clips.colorButton, "colorStatus")->gotoAndStop(r.progress.selectedColor);
    auto sound = panel(kSoundPanel);
    onMark(sound, "fx_mc")->setAlpha(r.progress.soundFX != 0 ? 1 : 0);
    onMark(sound, "music_mc")->setAlpha(r.progress.soundMusic != 0 ? 1 : 0);
}

void MainMenu::centerSoundFxDown(TouchEvent&) {
    toggle(*root_, root_->progress.soundFX, "soundfx", onMark(panel(kSoundPanel), "fx_mc"));
}

void MainMenu::centerSoundMusicDown(TouchEvent&) {
    game::Game& r = *root_;
    const int on =
        toggle(r, r.progress.soundMusic, "soundmusic", onMark(panel(kSoundPanel), "music_mc"));
    // Music still playing (after a return from a level) fades out; switching on waits for a level.
    if (on == 0 && r.sound.stt && r.sound.stt->isPlaying()) r.sound.fadeMusicOut();
}

void MainMenu::centerColorDown(TouchEvent& e) {
    auto* swatch = dynamic_cast<platform::DisplayObject*>(e.currentTarget());
    if (!swatch || swatch->name().size() < 6) return;
    const int n = swatch->name()[5] - '0';
    game::Game& r = *root_;
    if (n == r.progress.selectedColor) return;
    r.progress.selectedColor = n;
    parts::saved(r)["selectedColor"] = n;
    r.saved.savedFile->flush();
    auto marker = parts::clip(panel(kColorPanel), "selectedColor");
    Tween::killTweensOf(marker);
    marker->setX(swatch->x());
    marker->setY(swatch->y());
    marker->setScaleX(0);
    marker->setScaleY(0);
    Tween::to(marker, 0.5, {{prop::scaleX, 1}, {prop::scaleY, 1}},
              {.ease = tween::Strong::easeOut});
    parts::clip(r.clips.colorButton, "colorStatus")->gotoAndStop(r.progress.selectedColor);
}

}  // namespace shell
