#pragma once
// A module matrix: rows top to bottom, frame[y][x]. Bit 0 of a value is the colour (1 dark);
// bit 7 marks a function module that the data walk and the masks skip.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qr {

using QRFrame = std::vector<std::vector<uint8_t>>;

}  // namespace qr
