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
    createSounds();
    openSavedState();
    copySavedState();
    stage.addEventListener(Event::ACTIVATE, this, &MainTimeline::aktif);
    stage.addEventListener(Event::DEACTIVATE, this, &MainTimeline::deaktif);
    signIn();
    stop();
}

void MainTimeline::initialValues() {
    globalTrans = 0.5;
    loadLevelInfo = Value::object();
    globaldistance = 13;
    curr = 0;
    lastt = 0;
    levelType = 1;
    lastLevel = 1;
    currentLevel = 1;
    lastLevel_2 = 1;
    currentLevel_2 = 1;
    soundFX = 1;
    soundMusic = 1;
    hammer3 = hammer8 = hammer14 = hammer40 = hammersum = 0;
    levelCursor = 0;
    pack = std::make_shared<levels::lev>();
    pack2 = std::make_shared<levels::lev_2>();
    fastStore = Value::object({{"typ", 1}, {"lvl", 1}});
    selectedPack = pack;
    fromWhere = 1;
    selectedColor = 1;
    selectedLang = 1;
    soundCount = 0;
}

void MainTimeline::createSounds() {
    using platform::Sounds;
    bgSound = Sounds::create("arkaplan");
    trueSound = Sounds::create("dogru");
    kaymaSound = Sounds::create("kayma");
    clickSound = Sounds::create("clickSoundd");
    // Idle channels, so every later step has a channel to address before the first play.
    sT = platform::SoundTransform(1);
    stt = std::make_shared<platform::SoundChannel>();
    sTKayma = platform::SoundTransform(1);
    sttKayma = std::make_shared<platform::SoundChannel>();
    sTClick = platform::SoundTransform(1);
    sttClick = std::make_shared<platform::SoundChannel>();
    sTClick.volume = 0.4;
    sT.volume = 0;
}

void MainTimeline::openSavedState() {
    // An unreadable record is moved aside by the store, which then starts empty: a first run.
    savedFile = platform::SharedObject::getLocal(saved::kStoreName);
    Value& data = savedFile->data();
    if (saved::isNewRecord(data)) {
        // A record with other keys but no "soundfx" is kept aside before it is replaced (where
        // the folder cannot be written, nothing is written over it either).
        if (!data.keys().empty()) savedFile->keepFileAside("incomplete");
        saved::writeFirstRunKeys(data);
        savedFile->flush();
        setGameCenter("reportrecord", lastLevel);
    }
    saved::upgrade(data, [this] { savedFile->flush(); });
}

void MainTimeline::copySavedState() {
    const Value& data = savedFile->data();
    currentLevel = toInt(data["lastLevel"]);
    lastLevel = toInt(data["lastLevel"]);
    currentLevel_2 = toInt(data["lastLevel_2"]);
    lastLevel_2 = toInt(data["lastLevel_2"]);
    soundFX = toInt(data["soundfx"]);
    soundMusic = toInt(data["soundmusic"]);
    selectedColor = toInt(data["selectedColor"]);
    levelCursor = toInt(data["levelCursor"]);
    hammer3 = toInt(data["hammer3"]);
    hammer8 = toInt(data["hammer8"]);
    hammer14 = toInt(data["hammer14"]);
    hammer40 = toInt(data["hammer40"]);
    hammersum = int(std::clamp<int64_t>(int64_t(hammer3) + hammer8 + hammer14 + hammer40, INT_MIN,
                                        INT_MAX));
    fastStore = data["fastStore"];
}

}  // namespace shell
