#pragma once
// A gallery picture is read once for all who want it at the same time: the picker's thumbnail
// and the pick of the same picture share one read of the file, at photo size, from which the
// thumbnail is made. A request for a file whose read is under way on another worker waits for
// that read and takes its result; so does one made while a result is still held by another.
#include "platform/media/ImageFiles.h"

#include <filesystem>
#include <memory>

namespace platform {

// The longest side of a thumbnail (a picker tile shows it at half that).
inline constexpr int kThumbnailSide = 256;

struct PictureRead {
    ReadImage photo;          // reduced to kMaxPhotoSide
    BitmapDataPtr thumbnail;  // reduced to kThumbnailSide; null when the photo was not read
};

// Reads the picture, or takes over the read of it under way. Call it off the main thread.
std::shared_ptr<const PictureRead> readPictureOnce(const std::filesystem::path& file);

}  // namespace platform
