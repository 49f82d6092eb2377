/*
 * Turns the painted parts of two frames into a short list of boxes to draw again. update takes the
 * whole frame or lets compare pass the old and new boxes of changed parts to add, which clips and
 * merges them; the records are then swapped so that the next call compares with this frame.
 * Merging only enlarges boxes, so the damage may include unchanged pixels.
 */
#include "platform/render/DamageRegion.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace platform {

namespace {
constexpr size_t kMaxBoxes = 8;       // more are merged into their bounding box
constexpr int kTouching = 16;         // boxes this close merge into one
constexpr double kWholeShare = 0.6;   // damage beyond this share of the frame becomes all of it

bool empty(const PixelBox& b) { return b.width <= 0 || b.height <= 0; }

// The limit itself counts as near: with a gap of 16, a box ending at 10 reaches one starting at 26
// but not one at 27.
bool near(const PixelBox& a, const PixelBox& b, int gap) {
    return a.x <= b.x + b.width + gap && b.x <= a.x + a.width + gap &&
           a.y <= b.y + b.height + gap && b.y <= a.y + a.height + gap;
}

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    int l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    int r = std::max(a.x + a.width, b.x + b.width), btm = std::max(a.y + a.height, b.y + b.height);
    return {l, t, r - l, btm - t};
}

// Keys are not compared; the caller has already paired the parts by key.
bool differ(const PaintedPart& a, const PaintedPart& b) {
    return a.look != b.look || a.box.x != b.box.x || a.box.y != b.box.y ||
           a.box.width != b.box.width || a.box.height != b.box.height;
}
}  // namespace

void LookHash::add(double v) { add(std::bit_cast<uint64_t>(v)); }

const std::vector<PixelBox>& DamageTracker::update(std::vector<PaintedPart>& now, int width,
                                                   int height) {
    damage_.clear();
    if (!valid_ || width != width_ || height != height_) {
        // The size is stored first because addWhole and clip read it.
        width_ = width;
        height_ = height;
        addWhole();
    } else {
        compare(now);
    }
    // The boxes do not overlap, so their areas can be summed without counting a pixel twice. In a
    // 100 by 100 frame, more than 6000 damaged pixels become the whole frame.
    int64_t area = 0;
    for (const PixelBox& b : damage_) area += int64_t(b.width) * b.height;
    if (area > kWholeShare * width_ * height_) addWhole();
    last_.swap(now);
    valid_ = true;
    return damage_;
}

void DamageTracker::compare(const std::vector<PaintedPart>& now) {
    // Usually the same parts in the same order.
    const bool sameParts =
        now.size() == last_.size() &&
        std::equal(now.begin(), now.end(), last_.begin(),
                   [](const PaintedPart& a, const PaintedPart& b) { return a.key == b.key; });
    if (sameParts) {
        for (size_t i = 0; i < now.size(); ++i)
            if (differ(now[i], last_[i])) {
                // The old box must be drawn again to uncover what was behind the part, the new one
                // to show it.
                add(last_[i].box);
                add(now[i].box);
            }
        return;
    }
    std::unordered_map<uint64_t, size_t> before;
    before.reserve(last_.size());
    // With duplicate keys the first index is kept; the others are never marked as kept, so their
    // boxes count as damage.
    for (size_t i = 0; i < last_.size(); ++i) before.emplace(last_[i].key, i);
    std::vector<bool> kept(last_.size());
    // Matched parts must come in rising old order. Old A, B, C against new A, C, B gives indexes
    // 0, 2, 1, and the step back to 1 damages the whole frame.
    size_t previous = 0;
    bool first = true;
    for (const PaintedPart& p : now) {
        auto it = before.find(p.key);
        if (it == before.end()) {
            add(p.box);
            continue;
        }
        const size_t i = it->second;
        // Parts that changed places may now cover each other the other way round.
        if (!first && i < previous) return addWhole();
        first = false;
        previous = i;
        kept[i] = true;
        if (differ(p, last_[i])) {
            add(last_[i].box);
            add(p.box);
        }
    }
    for (size_t i = 0; i < last_.size(); ++i)
        if (!kept[i]) add(last_[i].box);
}

PixelBox DamageTracker::clip(const PixelBox& b) const {
    const int l = std::max(b.x, 0), t = std::max(b.y, 0);
    const int r = std::min(b.x + b.width, width_), btm = std::min(b.y + b.height, height_);
    return r <= l || btm <= t ? PixelBox{} : PixelBox{l, t, r - l, btm - t};
}

void DamageTracker::add(PixelBox b) {
    b = clip(b);
    if (empty(b)) return;
    // The new box absorbs every box near it before it is stored, which keeps the stored ones
    // apart.
    for (size_t i = 0; i < damage_.size();) {
        if (near(damage_[i], b, kTouching)) {
            b = unite(b, damage_[i]);
            damage_.erase(damage_.begin() + std::ptrdiff_t(i));
            i = 0;  // the larger box may now reach others
        } else {
            ++i;
        }
    }
    damage_.push_back(b);
    if (damage_.size() > kMaxBoxes) {
        PixelBox all = damage_.front();
        for (const PixelBox& d : damage_) all = unite(all, d);
        damage_.assign(1, all);
    }
}

void DamageTracker::addWhole() { damage_.assign(1, PixelBox{0, 0, width_, height_}); }

}  // namespace platform
