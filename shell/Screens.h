#pragma once
// The shell's own screens on the root timeline: the main menu (frame 2), the level select (3)
// and the pack choice (5).
#include "game/Game.h"

namespace shell {

void installShellScreens(game::Game& root);

}  // namespace shell
