/*
 * Answers size and hit questions from the bitmap data alone; absent or disposed data gives an
 * empty box that nothing hits.
 */
#include "platform/render/Bitmap.h"

namespace platform {

Rectangle Bitmap::localBounds() const {
    if (!data_ || data_->disposed()) return {};
    return data_->rect();
}

bool Bitmap::hitsOwnContent(Point p) const {
    Rectangle r = localBounds();
    return !r.isEmpty() && r.contains(p.x, p.y);
}

}  // namespace platform
