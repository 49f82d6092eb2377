// Start-up, the script of the root's frame 1: initial values, the level packs, the sounds, the
// saved state, activation handlers and the game-services sign-in. The intro logo then plays and
// sends the root to the menu.
#include "platform/Platform.h"
#include "shell/MainTimeline.h"
#include "shell/SavedState.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace shell {

using platform::Event;
using platform::Value;

namespace {
// A saved number as an int field takes it (out-of-range values are held at the ends).
int toInt(const Value& v) { return int(std::clamp<int64_t>(v.asInt(), INT_MIN, INT_MAX)); }
}  // namespace

void MainTimeline::frame1() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) throw std::runtime_error("start-up needs a runtime");
    platform::Stage& stage = rt->stage();
    // Touch points arrive as they are; the stage keeps its design size, scaled with borders.
    stage.scaleMode = "showAll";
    initialValues();
    sound.createSounds();
    openSavedState();
    copySavedState();
    stage.addEventListener(Event::ACTIVATE, this, &MainTimeline::aktif);
    stage.addEventListener(Event::DEACTIVATE, this, &MainTimeline::deaktif);
    signIn();
    stop();
}

void MainTimeline::initialValues() {
    screens.globalTrans = 0.5;
    progress.loadLevelInfo = Value::object();
    screens.globaldistance = 13;
    progress.curr = 0;
    progress.lastt = 0;
    progress.levelType = 1;
    progress.lastLevel = 1;
    progress.currentLevel = 1;
    progress.lastLevel_2 = 1;
    progress.currentLevel_2 = 1;
    progress.soundFX = 1;
    progress.soundMusic = 1;
    progress.hammer3 = progress.hammer8 = progress.hammer14 = progress.hammer40 =
        progress.hammersum = 0;
    progress.levelCursor = 0;
    progress.pack = std::make_shared<levels::lev>();
    progress.pack2 = std::make_shared<levels::lev_2>();
    progress.fastStore = Value::object({{"typ", 1}, {"lvl", 1}});
    progress.selectedPack = progress.pack;
    screens.fromWhere = 1;
    progress.selectedColor = 1;
    progress.selectedLang = 1;
    sound.soundCount = 0;
}

void MainTimeline::openSavedState() {
    // An unreadable record is moved aside by the store, which then starts empty: a first run.
    saved.savedFile = platform::SharedObject::getLocal(saved::kStoreName);
    Value& data = saved.savedFile->data();
    if (saved::isNewRecord(data)) {
        // A record with other keys but no "soundfx" is kept aside before it is replaced (where
        // the folder cannot be written, nothing is written over it either).
        if (!data.keys().empty()) saved.savedFile->keepFileAside("incomplete");
        saved::writeFirstRunKeys(data);
        saved.savedFile->flush();
        services.setGameCenter("reportrecord", progress.lastLevel);
    }
    saved::upgrade(data, [this] { saved.savedFile->flush(); });
}

void MainTimeline::copySavedState() {
    const Value& data = saved.savedFile->data();
    progress.currentLevel = toInt(data["lastLevel"]);
    progress.lastLevel = toInt(data["lastLevel"]);
    progress.currentLevel_2 = toInt(data["lastLevel_2"]);
    progress.lastLevel_2 = toInt(data["lastLevel_2"]);
    progress.soundFX = toInt(data["soundfx"]);
    progress.soundMusic = toInt(data["soundmusic"]);
    progress.selectedColor = toInt(data["selectedColor"]);
    progress.levelCursor = toInt(data["levelCursor"]);
    progress.hammer3 = toInt(data["hammer3"]);
    progress.hammer8 = toInt(data["hammer8"]);
    progress.hammer14 = toInt(data["hammer14"]);
    progress.hammer40 = toInt(data["hammer40"]);
    progress.hammersum = game::hammerTotal(progress);
    progress.fastStore = data["fastStore"];
}

}  // namespace shell
