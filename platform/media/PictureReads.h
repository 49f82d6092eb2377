#pragma once
// The gallery's pictures as the picker's thumbnails and as picks. A picture the decoder scales
// down as it decodes for a fraction of the work (a camera's JPEG: see PictureHeader) gives its
// thumbnail from a read at the decoder's scale nearest above the thumbnail's size, and its pick
// from a read of its own. Any other (a PNG, a progressive or arithmetic-coded JPEG) costs nearly
// as much at any size, so its thumbnail is made from a read at photo size, which a pick of it
// shares: a request for a picture whose shared read is under way on another worker waits for
// that read and takes its result, so the file is read once. A file whose read is stuck is not
// read again while it is: a thumbnail of it answers at once that it hangs, a pick of it waits for
// that read until the pick is given up.
#include "platform/media/ImageFiles.h"
#include "platform/media/PictureFile.h"

namespace platform {

// The longest side of a thumbnail (a picker tile shows it at half that).
inline constexpr int kThumbnailSide = 256;

struct Thumbnail {
    BitmapDataPtr bitmap;  // null when the picture cannot be read, or `hangs`
    bool hangs = false;    // an earlier read of the file is stuck (in its file system), and the
                           // file is not read again while it is
};
// The picture reduced to kThumbnailSide. Off the main thread.
Thumbnail readThumbnail(const PictureFile& file);
// The picture reduced to kMaxPhotoSide, or why not. Off the main thread.
ReadImage readPhoto(const PictureFile& file);

}  // namespace platform
