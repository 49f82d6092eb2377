#pragma once
// Looks for dead and stray taps on the stage as it stands now:
// - every shown object that listens for touches (and is not switched off with mouseEnabled or
//   mouseChildren) takes a tap at its middle, unless something shown covers that point;
// - no hidden object (not visible, alpha 0, collapsed to scale 0, here or above) takes a tap
//   anywhere on the stage, tried on a grid of points.
// Each fault comes back as one line for a person to read; none when all is well.
//
//   for (const auto& fault : touchFaults(driver.stage())) ADD_FAILURE() << fault;
#include "platform/display/Stage.h"

#include <string>
#include <vector>

namespace platform {

std::vector<std::string> touchFaults(Stage& stage, double gridStep = 20);

// The instance path of an object from the stage ("root.levelPlay.close_mc"; "[3]" for an
// unnamed child at index 3).
std::string instancePath(const DisplayObject& o);

}  // namespace platform
