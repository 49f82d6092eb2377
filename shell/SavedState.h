#pragma once
// The player's saved record ("vantu_local_data"): the keys of a first run and the upgrades that
// bring records of earlier versions up to date, with the values of game/SavedKeys.h.
#include "game/SavedKeys.h"
#include "platform/Platform.h"

#include <vector>

namespace shell::saved {

inline constexpr const char* kStoreName = "vantu_local_data";

// A record without "soundfx" (or holding only a null there) belongs to a new installation.
bool isNewRecord(const platform::Value& data);
// Writes the seventeen keys of a first run, in their order.
void writeFirstRunKeys(platform::Value& data);
// Fills in the keys that earlier versions did not write, each upgrade on its own. True when any
// applied (the caller saves the record once, with the repair).
bool upgrade(platform::Value& data);
// The hammer stocks the upgrades would set to 0 although they hold hammers.
std::vector<const game::IntKey*> keysUpgradeLoses(const platform::Value& data);
// The hammers of all stocks together once the upgrades and the repair have run, as the board
// shows them.
int hammersAfterUpgrade(const platform::Value& data);

}  // namespace shell::saved
