#pragma once
// The saved record. Progress and settings are written through game::Progress; the store reports
// a failed write in the game itself.
#include "platform/Platform.h"

#include <memory>

namespace game {

struct SavedState {
    std::shared_ptr<platform::SharedObject> savedFile;  // opened by start-up

    // The record; an error before start-up opened it.
    platform::Value& data();
    // The menu's quick-play hint is done with once the player has used the quick play: the
    // saved key "fastplaytutorial" becomes true (written once).
    void quickPlayHintDone();
};

}  // namespace game
