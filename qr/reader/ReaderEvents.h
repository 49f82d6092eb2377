#pragma once
// The events by which the reader's stages report, and the module matrix they hand over.
#include "platform/Platform.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace qr {

// One symbol's modules: n rows of n entries, row 0 at the top; 1 is dark, 0 light.
using ModuleMatrix = std::vector<std::vector<int>>;

// A sampled module grid (stage 2). Neither bubbles nor can be cancelled.
class QRreaderEvent : public platform::Event {
public:
    static constexpr const char* QR_IMAGE_READ_COMPLETE = "QR_IMAGE_READ_COMPLETE";

    QRreaderEvent(std::string type, platform::BitmapDataPtr image, ModuleMatrix modules,
                  std::vector<std::any> checks = {})
        : Event(std::move(type)), imageData(std::move(image)), data(std::move(modules)),
          checkArray(std::move(checks)) {}

    std::unique_ptr<QRreaderEvent> clone() const {
        return std::make_unique<QRreaderEvent>(type(), imageData, data, checkArray);
    }

    platform::BitmapDataPtr imageData;  // one pixel per module, four-module white border
    ModuleMatrix data;
    std::vector<std::any> checkArray;   // empty: stage 2 passes none
};

// A decoded text (stage 3). Neither bubbles nor can be cancelled.
class QRdecoderEvent : public platform::Event {
public:
    static constexpr const char* QR_DECODE_COMPLETE = "QR_DECODE_COMPLETE";

    QRdecoderEvent(std::string type, std::string text, std::vector<std::any> checks)
        : Event(std::move(type)), data(std::move(text)), checkArray(std::move(checks)) {}

    std::unique_ptr<QRdecoderEvent> clone() const {
        return std::make_unique<QRdecoderEvent>(type(), data, checkArray);
    }

    std::string data;  // UTF-8
    std::vector<std::any> checkArray;
};

}  // namespace qr
