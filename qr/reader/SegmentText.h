#pragma once
// Turns the bytes of 8-bit and Kanji segments into UTF-8 text, without any global state.
#include <cstdint>
#include <string>
#include <vector>

namespace qr {

// Valid UTF-8 stays as it is; anything else is read as one character per byte (Latin-1).
std::string byteSegmentText(const std::vector<uint8_t>& bytes);
// Shift JIS pairs; pairs that do not convert fall back to byteSegmentText.
std::string kanjiSegmentText(const std::vector<uint8_t>& bytes);

}  // namespace qr
