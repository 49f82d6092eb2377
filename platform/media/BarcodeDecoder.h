#pragma once
// Finds a QR code in a bitmap, off the main thread. decodeFromBitmapData answers on a later
// frame, never inside the call: BarcodeEvent SUCCESS with the bytes the code holds, or FAIL when
// there is none.
#include "platform/bitmap/BitmapData.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace platform {

class BarcodeEvent : public Event {
public:
    static constexpr const char* SUCCESS = "SUCCESS";
    static constexpr const char* FAIL = "FAIL";
    explicit BarcodeEvent(std::string type, std::string bytes = {}) : Event(std::move(type)), data(std::move(bytes)) {}
    std::string data;  // the code's bytes as they were encoded
};

class BarcodeDecoder : public EventDispatcher {
public:
    // Reads the bitmap as it is at the call (transparent parts count as white).
    void decodeFromBitmapData(const BitmapDataPtr& bitmap);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The bytes of the first QR code found in a bitmap, or nothing. Used by the decoder; tests read
// cards with it directly.
bool decodeQrBytes(const BitmapData& bitmap, std::string& bytes);

}  // namespace platform
