#pragma once
// Finds button labels that crowd the edge of the face they are written on: for every button on
// show (an object that listens for touches), each text drawn on one of its faces (a filled shape
// under the text's middle) must keep its ink `margin` stage pixels inside that face. Texts beside
// a face, such as captions under a round button, are left alone.
#include "platform/display/DisplayObject.h"

#include <string>
#include <vector>

namespace testing_support {

struct CrampedLabel {
    std::string button;  // instance name of the button
    std::string text;
};

std::vector<CrampedLabel> crampedLabels(platform::DisplayObject& top, double margin);

// How many labels on faces the last call looked at.
int labelsChecked();

}  // namespace testing_support
