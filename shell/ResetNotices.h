#pragma once
// What the player is told at start when the saved record is set back, in the player's words.
#include "game/SavedKeys.h"
#include "platform/Platform.h"

#include <vector>

namespace shell::saved {

// A record that belongs to no new installation yet lacks its settings: the game starts afresh.
platform::ResetNotice incompleteNotice();
// A record of which the keys `lost` (progress or hammers) are set back; the rest is kept. Tells
// what the player has after that, as the upgrades and the repair leave `data`: the level each
// pack set back is played from, and the hammers of all stocks together.
platform::ResetNotice partlyResetNotice(const std::vector<const game::IntKey*>& lost,
                                        const platform::Value& data);

}  // namespace shell::saved
