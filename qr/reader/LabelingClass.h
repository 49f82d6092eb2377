#pragma once
// Labels the 4-connected components of opaque black pixels, each with its own colour.
#include "platform/Platform.h"

#include <cstdint>
#include <vector>

namespace qr {

class LabelingClass {
public:
    static constexpr uint32_t kBlack = 0xFF000000;

    LabelingClass() = default;

    // Components are labelled in the order of their topmost row, ties going to the leftmost
    // first pixel, with colours counting down from startColor. A component is recorded when both
    // its bounding width and height exceed minSize. Labelling stops before a label would be opaque
    // black; components left then stay black. In place paints `bmp`, otherwise a copy.
    void Labeling(platform::BitmapData& bmp, uint32_t minSize = 10,
                  uint32_t startColor = 0xFFFFFFFE, bool inPlace = true);

    const std::vector<platform::Rectangle>& getRects() const { return _pickedRects; }
    const std::vector<uint32_t>& getColors() const { return _pickedColor; }

private:
    platform::BitmapData* _bmp = nullptr;
    uint32_t _minSize = 10;
    uint32_t _startColor = 0xFFFFFFFE;
    std::vector<platform::Rectangle> _pickedRects;
    std::vector<uint32_t> _pickedColor;
};

}  // namespace qr
