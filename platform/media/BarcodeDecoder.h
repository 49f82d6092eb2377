#pragma once
// Finds a QR code in a bitmap, off the main thread. decodeFromBitmapData answers on a later
// frame, never inside the call: BarcodeEvent SUCCESS with the bytes the code holds (and those of
// every other code found, as a picture may hold more than one), or FAIL when there is none (its
// data kTooBusyToSearch for a picture refused as too costly to search).
#include "platform/bitmap/BitmapData.h"
#include "platform/events/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The FAIL event's data for a picture with too many finder-like marks to search in bounded time.
inline constexpr const char* kTooBusyToSearch = "too many code-like marks to search";

class BarcodeEvent : public Event {
public:
    static constexpr const char* SUCCESS = "SUCCESS";
    static constexpr const char* FAIL = "FAIL";
    explicit BarcodeEvent(std::string type, std::string bytes = {},
                          std::vector<std::string> allFound = {})
        : Event(std::move(type)), data(std::move(bytes)), all(std::move(allFound)) {}
    std::string data;  // the code's bytes as they were encoded (FAIL: why, when known)
    // SUCCESS: the bytes of every code found, the one in `data` first.
    std::vector<std::string> all;
};

class BarcodeDecoder : public EventDispatcher {
public:
    // Reads the bitmap as it is at the call (transparent parts count as white).
    void decodeFromBitmapData(const BitmapDataPtr& bitmap);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

struct QrSearch {
    bool found = false;
    bool tooBusy = false;  // refused unsearched: too many finder-like marks
    bool stopped = false;  // given up: the run ended
    std::string bytes;     // the first QR code's bytes
    std::vector<std::string> all;  // every QR code's bytes, in the order found
};
// Searches a bitmap for a QR code, in bounded time; on a worker, it stops at the run's end (but
// for zbar's own last scan). Used by the decoder.
QrSearch searchQrCode(const BitmapData& bitmap);
// The bytes of the first QR code found in a bitmap, or nothing; tests read cards with it.
bool decodeQrBytes(const BitmapData& bitmap, std::string& bytes);

}  // namespace platform
