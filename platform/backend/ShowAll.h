#pragma once
// Show-all scaling of the design stage into a window: the whole stage visible, aspect kept,
// centred, with borders on the sides that are left over.
#include "platform/geom/Geom.h"

#include <algorithm>
#include <cmath>

namespace platform {

struct ShowAll {
    double scale = 1;          // stage pixels to window pixels
    int frameWidth = 0;        // the stage drawn at that scale, in window pixels
    int frameHeight = 0;
    int left = 0, top = 0;     // where the stage frame starts in the window

    ShowAll() = default;
    ShowAll(int windowWidth, int windowHeight, int stageWidth, int stageHeight) {
        windowWidth = std::max(windowWidth, 1);
        windowHeight = std::max(windowHeight, 1);
        scale = std::min(double(windowWidth) / stageWidth, double(windowHeight) / stageHeight);
        frameWidth = std::clamp(int(std::lround(stageWidth * scale)), 1, windowWidth);
        frameHeight = std::clamp(int(std::lround(stageHeight * scale)), 1, windowHeight);
        left = (windowWidth - frameWidth) / 2;
        top = (windowHeight - frameHeight) / 2;
    }

    // A window pixel position as stage pixels (outside the stage on the borders).
    Point toStage(double windowX, double windowY) const {
        return {(windowX - left) / scale, (windowY - top) / scale};
    }
};

// The window's size over the stage's when it opens: the largest that fits the usable screen
// (with room for the window's frame) unless a scale is asked for, and never larger than that.
inline double windowScale(double requested, int usableWidth, int usableHeight, int stageWidth,
                          int stageHeight) {
    const double fit = 0.92 * std::min(double(usableWidth) / stageWidth,
                                       double(usableHeight) / stageHeight);
    const double scale = requested > 0 ? std::min(requested, fit) : fit;
    return std::max(scale, 0.25);
}

}  // namespace platform
