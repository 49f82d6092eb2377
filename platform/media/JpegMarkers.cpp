#include "platform/media/JpegMarkers.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int kSos = 0xDA, kEoi = 0xD9;

// The frame headers (SOF0-SOF15); C4, C8 and CC are other markers in their range.
bool isFrameHeader(int marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: stuffing (0), TEM, RST0-7 and SOI.
bool standsAlone(int marker) { return marker <= 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

// A frame header holds 6 bytes and 3 a component (255 at most); a scan header less.
constexpr std::size_t kHeaderMost = 6 + 3 * 255;

}  // namespace

void JpegMarkers::take(const unsigned char* bytes, std::size_t n) {
    std::size_t at = 0;
    while (at < n) {
        switch (state_) {
            case State::Bytes: {
                // Entropy-coded data, or bytes between segments, up to the next marker.
                const void* ff = std::memchr(bytes + at, 0xFF, n - at);
                if (!ff) return;
                at = std::size_t(static_cast<const unsigned char*>(ff) - bytes) + 1;
                state_ = State::Marker;
                break;
            }
            case State::Marker: {
                const int marker = bytes[at++];
                if (marker == 0xFF) break;  // fill
                if (standsAlone(marker)) {
                    state_ = State::Bytes;
                } else if (marker == kEoi) {
                    state_ = State::Ended;
                } else {
                    marker_ = marker;
                    state_ = State::LengthHigh;
                }
                break;
            }
            case State::LengthHigh:
                left_ = std::uint32_t(bytes[at++]) << 8;
                state_ = State::LengthLow;
                break;
            case State::LengthLow:
                left_ |= bytes[at++];
                if (left_ < 2) {
                    state_ = State::Ended;  // no decoder reads on
                    break;
                }
                left_ -= 2;
                segment_.clear();
                state_ = State::Segment;
                if (left_ == 0) segmentDone();
                break;
            case State::Segment: {
                const std::size_t take = std::min<std::size_t>(left_, n - at);
                if (isFrameHeader(marker_) || marker_ == kSos) {
                    const std::size_t keep = std::min(take, kHeaderMost - segment_.size());
                    segment_.insert(segment_.end(), bytes + at, bytes + at + keep);
                }
                at += take;
                left_ -= std::uint32_t(take);
                if (left_ == 0) segmentDone();
                break;
            }
            case State::Ended:
                return;
        }
    }
}

void JpegMarkers::segmentDone() {
    state_ = State::Bytes;
    const std::vector<unsigned char>& s = segment_;
    if (isFrameHeader(marker_) && !frame_ && s.size() >= 6) {
        // Precision, height, width, components, then each component's id, sampling, table.
        const std::size_t count = s[5];
        if (s.size() < 6 + 3 * count) return;
        frame_ = marker_;
        height_ = std::uint32_t(s[1]) << 8 | s[2];
        width_ = std::uint32_t(s[3]) << 8 | s[4];
        for (std::size_t c = 0; c < count; ++c) ids_.push_back(s[6 + 3 * c]);
        scanned_.assign(count, false);
    } else if (marker_ == kSos && !s.empty()) {
        // Components, then each component's id and tables.
        const std::size_t count = s[0];
        for (std::size_t c = 0; c < count && 1 + 2 * c < s.size(); ++c) {
            const auto id = std::find(ids_.begin(), ids_.end(), s[1 + 2 * c]);
            if (id != ids_.end()) scanned_[std::size_t(id - ids_.begin())] = true;
        }
    }
}

bool JpegMarkers::arithmetic() const { return frame_ >= 0xC9; }

bool JpegMarkers::everyComponentScanned() const {
    return frameSeen() && std::all_of(scanned_.begin(), scanned_.end(), [](bool b) { return b; });
}

}  // namespace platform
