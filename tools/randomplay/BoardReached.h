#pragma once
// The way from the menu to a board that plays: quick play tapped, the board's intro waited for,
// and the level's stored solution swiped until the level is solved.
#include "tools/randomplay/Session.h"

#include <string>
#include <vector>

namespace randomplay {

// What stood in the way (empty when the level on the board was solved).
std::vector<std::string> playOnToABoard(Session& session);

}  // namespace randomplay
