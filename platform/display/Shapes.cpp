/*
 * Extends the container's own bounds to take in the sprite's drawing.
 */
#include "platform/display/Shapes.h"

namespace platform {

Rectangle Sprite::localBounds() const {
    return graphics_.bounds().united(DisplayObjectContainer::localBounds());
}

}  // namespace platform
