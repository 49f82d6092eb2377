#include "qr/reader/LabelingClass.h"

#include "platform/Platform.h"

#include <memory>

namespace qr {

void LabelingClass::Labeling(platform::BitmapData& bmp, uint32_t minSize, uint32_t startColor,
                             bool inPlace) {
    std::shared_ptr<platform::BitmapData> copy;
    if (!inPlace) copy = bmp.clone();
    _bmp = inPlace ? &bmp : copy.get();
    _minSize = minSize;
    _startColor = startColor;

    // One raster scan: the first black pixel met is always the topmost-leftmost one left, and
    // the fill turns its whole component into the label, so the scan never revisits it.
    const int w = _bmp->width(), h = _bmp->height();
    const std::vector<uint32_t>& px = _bmp->pixels();
    uint32_t label = _startColor;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (px[size_t(y) * w + x] != kBlack) continue;
            if (label == kBlack) return;  // labels ran out
            platform::Rectangle box = platform::floodFill(*_bmp, x, y, label);
            if (box.width > _minSize && box.height > _minSize) {
                _pickedRects.push_back(box);
                _pickedColor.push_back(label);
            }
            --label;
        }
    }
}

}  // namespace qr
