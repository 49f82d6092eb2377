#pragma once
// The headless backend: the frame loop on the virtual clock (exactly 1000/60 ms a frame), as fast
// as the machine goes, with no window. It draws only the frames it is asked to write.
#include "platform/Runtime.h"

#include <string>

namespace platform {

struct HeadlessSettings {
    long frames = 1;
    std::string screenshot;  // PNG of the last frame; empty: nothing is drawn
    double scale = 1;        // stage pixels to PNG pixels
};

// One headless frame: first waits for the media work started in earlier frames, so that its
// answers arrive on the same frame in every run, then steps the runtime.
void stepHeadless(Runtime& runtime);

// Steps the frames, then writes the screenshot. False (with `message`) when it cannot be written.
bool runHeadless(Runtime& runtime, const HeadlessSettings& settings, std::string& message);

// Draws the stage at `scale` and writes it as a PNG. False when the file cannot be written.
bool writeStagePng(Stage& stage, double scale, const std::string& path);

}  // namespace platform
