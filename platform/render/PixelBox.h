#pragma once
// A box of whole device pixels.

namespace platform {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace platform
