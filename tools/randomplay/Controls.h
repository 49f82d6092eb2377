#pragma once
// The controls a player can tap on the stage as it stands: the random input aims at their
// middles, and the way back to the menu looks among them for a close button.
#include "platform/display/Stage.h"

#include <string>
#include <vector>

namespace randomplay {

// Controls drawn with some opacity and an invertible transform, open to touches and listening for
// touch begins, whose middle lies on the stage; in drawing order (the topmost last).
struct ShownControl {
    platform::DisplayObject* control;
    platform::Point middle;
};
std::vector<ShownControl> shownControls(platform::Stage& stage);
// Whether a tap at the control's middle reaches it (or something inside it).
bool reaches(platform::Stage& stage, const ShownControl& c);

}  // namespace randomplay
