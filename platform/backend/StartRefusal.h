#pragma once
// A start the game refuses (another copy runs on the data folder, a file stands where a folder
// should be) is told in a small window too, as desktop programs do: started from a launcher, the
// game has no terminal to say it in.
#include <string>

namespace platform {

// Shows `message` in a small window titled `title` and returns once the player has closed it.
// False when it cannot be shown (no display reached).
bool showStartRefusal(const std::string& title, const std::string& message);

}  // namespace platform
