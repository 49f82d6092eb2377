#pragma once
// Picture files of the photo gallery: PNG and JPEG in, PNG out.
#include "platform/bitmap/BitmapData.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Photos are scaled down to this longest side as they are read.
inline constexpr int kMaxPhotoSide = 2048;

struct ReadImage {
    BitmapDataPtr bitmap;  // null when the file could not be read
    std::string error;
};

// Reads a PNG or JPEG file (told apart by content, not name). A picture with a side above
// maxSide is reduced while it is read, by averaging blocks of pixels, so that no side exceeds
// maxSide and the whole picture never has to be held at full size.
ReadImage readImageFile(const std::filesystem::path& file, int maxSide = kMaxPhotoSide);

// The bitmap as PNG bytes (8-bit RGBA); empty on failure.
std::vector<unsigned char> encodePng(const BitmapData& bitmap);
// A picture of any size as PNG bytes, row by row: fillRow(y, row) writes `width` ARGB values.
std::vector<unsigned char> encodePng(int width, int height,
                                     const std::function<void(int y, std::uint32_t* row)>& fillRow);

}  // namespace platform
