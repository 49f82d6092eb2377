#pragma once
// What a JPEG's markers say, followed in its bytes as a reader takes them, without decoding: the
// frame header's size and coding, and which components the scans have held.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class JpegMarkers {
public:
    // Follows the file's next bytes, in order. Bytes past the end marker are ignored.
    void take(const unsigned char* bytes, std::size_t n);

    // Whether the frame header has been taken in whole.
    bool frameSeen() const { return frame_ != 0; }
    // As the frame header tells them (zero before it).
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    int components() const { return int(ids_.size()); }
    // Arithmetic-coded, not Huffman-coded.
    bool arithmetic() const;
    // Whether every component of the frame has been in a scan header taken in whole.
    bool everyComponentScanned() const;

private:
    enum class State { Bytes, Marker, LengthHigh, LengthLow, Segment, Ended };
    void segmentDone();

    State state_ = State::Bytes;
    int marker_ = 0;
    std::uint32_t left_ = 0;              // bytes of the current segment yet to come
    std::vector<unsigned char> segment_;  // a frame or scan header, as it comes
    int frame_ = 0;                       // the frame header's marker
    std::uint32_t width_ = 0, height_ = 0;
    std::vector<int> ids_;       // the frame's components
    std::vector<bool> scanned_;  // by their place in ids_
};

}  // namespace platform
