#pragma once
// Dead taps: controls drawn on the stage, listening for touches, that a tap at their middle does
// not reach although nothing visible covers them there (a collapsed or transparent object above
// takes the tap instead).
#include "platform/display/Stage.h"

#include <string>
#include <vector>

namespace randomplay {

struct DeadControl {
    std::string control;  // instance path from the stage
    std::string takenBy;  // what the tap reaches instead
    platform::Point middle;
};

std::vector<DeadControl> deadControls(platform::Stage& stage);

// Controls drawn with some opacity and an invertible transform, open to touches and listening for
// touch begins, whose middle lies on the stage; in drawing order (the topmost last).
struct ShownControl {
    platform::DisplayObject* control;
    platform::Point middle;
};
std::vector<ShownControl> shownControls(platform::Stage& stage);
// Whether a tap at the control's middle reaches it (or something inside it).
bool reaches(platform::Stage& stage, const ShownControl& c);

// "root.levelView.close_mc": the names up to the stage ("root" for the unnamed top object, "?"
// for others without a name).
std::string pathOf(const platform::DisplayObject* o);

}  // namespace randomplay
