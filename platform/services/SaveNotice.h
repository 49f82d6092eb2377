#pragma once
// The notice a player gets when the data folder cannot be written: progress will not be saved.
#include "platform/display/Stage.h"

#include <string>

namespace platform {

// Shows "Progress cannot be saved" with the reason, over everything on the stage, until the
// player closes it.
void showSaveNotice(Stage& stage, const std::string& reason);

}  // namespace platform
