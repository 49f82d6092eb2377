#pragma once
// What a frame of the stage shows, kept as a list of numbers: each shown object's identity,
// transform, opacity and filters, and its content (drawing versions, the clip's frame drawing,
// text and its look, the bitmap's pixels). Equal lists draw the same picture, so a window can
// skip painting and presenting the frames in which nothing changed.
#include "platform/display/Stage.h"

#include <cstdint>
#include <vector>

namespace platform {

class SceneSignature {
public:
    // Takes the stage's list; true when it differs from the last one (always the first time).
    bool update(const Stage& stage);
    // The next update reports a change.
    void reset() { valid_ = false; }

private:
    void record(const DisplayObject& o);
    void add(double v);
    void add(uint64_t v) { now_.push_back(v); }

    std::vector<uint64_t> now_, last_;
    bool valid_ = false;
};

}  // namespace platform
