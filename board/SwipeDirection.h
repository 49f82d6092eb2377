#pragma once
// The boards' move for a swipe: each diagonal on screen leads to one neighbouring column.
#include "levels/BoardModel.h"
#include "platform/input/SwipeRecognizer.h"

namespace board {

inline levels::Direction moveDirection(platform::SwipeDiagonal d) {
    switch (d) {
        case platform::SwipeDiagonal::UpRight: return levels::Direction::UpRight;
        case platform::SwipeDiagonal::UpLeft: return levels::Direction::UpLeft;
        case platform::SwipeDiagonal::DownRight: return levels::Direction::DownRight;
        case platform::SwipeDiagonal::DownLeft: return levels::Direction::DownLeft;
    }
    return levels::Direction::UpRight;
}

}  // namespace board
