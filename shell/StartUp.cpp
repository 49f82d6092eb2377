// Start-up, the script of the root's frame 1: initial values, the level packs, the sounds, the
// saved state, activation handlers and the game-services sign-in. The intro logo then plays and
// sends the root to the menu.
#include "game/SavedKeys.h"
#include "platform/Platform.h"
#include "shell/MainTimeline.h"
#include "shell/ResetNotices.h"
#include "shell/SavedState.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace shell {

using platform::Event;
using platform::Value;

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
    screens.globaldistance = 13;
    progress.setInitialValues();
    screens.fromWhere = 1;
    sound.soundCount = 0;
}

void MainTimeline::openSavedState() {
    // An unreadable record is kept aside by the store, which then starts empty: a first run.
    saved.savedFile = platform::SharedObject::getLocal(saved::kStoreName, game::savedKeyNames());
    Value& data = saved.savedFile->data();
    // A key whose value is too long or too deep to read is set back like one of another type.
    game::standInForUnread(data, saved.savedFile->unreadOwnKeys());
    if (saved::isNewRecord(data)) {
        // A record with other keys but no "soundfx" is kept aside before it is replaced (where
        // the folder cannot be written, nothing is written over it either).
        if (!data.keys().empty())
            saved.savedFile->keepFileAside("incomplete", saved::incompleteNotice());
        saved::writeFirstRunKeys(data);
        saved.savedFile->flush();
        services.setGameCenter("reportrecord", progress.lastLevel());
    }
    // Progress or hammers that the upgrades or the repair below set back: the file is kept
    // aside as it is before anything is written over it.
    std::vector<const game::IntKey*> lost = game::keysRepairLoses(data);
    for (const game::IntKey* key : saved::keysUpgradeLoses(data))
        if (std::find(lost.begin(), lost.end(), key) == lost.end()) lost.push_back(key);
    if (!lost.empty())
        saved.savedFile->keepFileAside("reset", saved::partlyResetNotice(lost, data));
    // Values of the wrong type or out of range are read as their defaults, and written so, with
    // the upgrades in one save: the file holds the old record or the whole new one.
    const bool upgraded = saved::upgrade(data);
    if (game::repairRecord(data) || upgraded) saved.savedFile->flush();
}

void MainTimeline::copySavedState() { progress.copyFromRecord(); }

}  // namespace shell
