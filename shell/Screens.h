#pragma once
// The shell's own screens on the root timeline: the main menu (frame 2), the level select (3)
// and the pack choice (5), and a stand-in for the load screen (6) that leads back to the menu.
#include "shell/MainTimeline.h"

namespace shell {

void installShellScreens(MainTimeline& root);

}  // namespace shell
