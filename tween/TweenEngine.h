#pragma once
// The run's tween engine: the list of live tweens' records, the ticker and the clock.
#include "tween/Tween.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tween {

struct Tween::Engine {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    double time;
    std::uint32_t frame = 0;
    // The records in creation order. A tween that leaves clears its record's `tween`; such records
    // are dropped between walks, so that a walk can go by index.
    std::vector<TweenRecord> list;
    std::size_t left = 0;  // records cleared and not yet dropped
    // While a walk runs, tweens that leave the list are kept here until it ends.
    int walking = 0;
    std::vector<std::shared_ptr<Tween>> ended;
    std::shared_ptr<platform::Shape> ticker;
    platform::Event tickEvent{"tick"};

    Engine();
    ~Engine();

    // The first record at or after `i` of a tween still in the list, or npos.
    std::size_t nextLive(std::size_t i) const {
        while (i < list.size() && !list[i].tween) ++i;
        return i < list.size() ? i : npos;
    }
    // The same between two pointers: `end` when there is none.
    static TweenRecord* firstLive(TweenRecord* r, TweenRecord* end) {
        while (r != end && !r->tween) ++r;
        return r;
    }
    // Drops the cleared records, keeping the order.
    void compact();
};

}  // namespace tween
