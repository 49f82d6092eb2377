#pragma once
// Stage 2 of the reader: estimates each detected symbol's version from its timing patterns,
// samples its module grid and reports every grid whose finders check out, by a QRreaderEvent
// "QR_IMAGE_READ_COMPLETE" per grid. Versions 1 to 10 only.
#include "platform/Platform.h"
#include "qr/reader/QRCodeDetecter.h"
#include "qr/reader/ReaderEvents.h"

#include <optional>
#include <utility>

namespace qr {

struct VersionEstimate {
    unsigned version = 0;  // 1..10, or 0 when the candidate is rejected
    double cellSize = 0;   // module size in pixels
    platform::Rectangle topLeftRect, topRightRect, bottomLeftRect;
};

class GetQRimage : public platform::EventDispatcher {
public:
    // The detector's working bitmap takes the source's size now (std::invalid_argument if empty).
    explicit GetQRimage(platform::BitmapDataPtr imageSource);

    // One reading pass over the source's current pixels: dispatches, synchronously, one event per
    // readable symbol in detection order.
    void process();

    // The last sampled grid, also when its finder check failed.
    const std::pair<platform::BitmapDataPtr, ModuleMatrix>& results() const { return _results; }

    // c0, c1, c2: the label colours of the top-left, top-right and bottom-left finders.
    VersionEstimate _getVersion(const platform::BitmapData& bitmap, uint32_t c0, uint32_t c1,
                                uint32_t c2) const;
    // Empty when the grid's reference points cannot be found. Marks and restores one white
    // region of `bitmap` on the way.
    static std::optional<std::pair<platform::BitmapDataPtr, ModuleMatrix>> _getGrid(
        platform::BitmapData& bitmap, const VersionEstimate& estimate);
    // True when every dark module of the three finder patterns is black in the module bitmap.
    static bool findersIntact(const platform::BitmapData& moduleBitmap, int n);

private:
    platform::BitmapDataPtr _imageSource;
    QRCodeDetecter detecter;
    unsigned _minVersion = 1;
    unsigned _maxVersion = 10;
    platform::BitmapDataPtr _resultImage;
    ModuleMatrix _resultArray;
    std::pair<platform::BitmapDataPtr, ModuleMatrix> _results;
};

}  // namespace qr
