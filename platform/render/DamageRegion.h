#pragma once
// What changed on the frame since the last one. The painter records each part it puts on the
// frame (which object and part it is, a hash of all that decides its pixels, and the device box it
// may touch); comparing two frames' records gives the few boxes to draw again.
#include "platform/render/PixelBox.h"

#include <cstdint>
#include <vector>

namespace platform {

struct PaintedPart {
    uint64_t key = 0;   // the object and which of its parts
    uint64_t look = 0;  // hash of what decides its pixels
    PixelBox box;       // device pixels it may touch
};

class DamageTracker {
public:
    // The boxes of a `width` by `height` frame whose pixels may differ between the last frame's
    // parts and `now`'s: all of it the first time, after `reset` or when the size changes. The
    // boxes do not overlap and lie inside the frame; none when nothing changed.
    // `now` is taken, and left holding the last frame's parts (its storage is used again).
    const std::vector<PixelBox>& update(std::vector<PaintedPart>& now, int width, int height);
    // The next update covers the whole frame.
    void reset() { valid_ = false; }
    const std::vector<PixelBox>& damage() const { return damage_; }

private:
    void compare(const std::vector<PaintedPart>& now);
    void add(PixelBox b);
    PixelBox clip(const PixelBox& b) const;  // into the frame
    void addWhole();

    std::vector<PaintedPart> last_;
    std::vector<PixelBox> damage_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
};

// Mixes the values that decide how a part looks into one number.
class LookHash {
public:
    void add(uint64_t v) {
        h_ ^= v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xff51afd7ed558ccdull;
        h_ ^= h_ >> 33;
    }
    void add(double v);
    void add(const void* p) { add(uint64_t(reinterpret_cast<uintptr_t>(p))); }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace platform
