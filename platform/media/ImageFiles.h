#pragma once
// Picture files of the photo gallery: PNG and JPEG in, PNG out.
#include "platform/bitmap/BitmapData.h"
#include "platform/media/MediaEvents.h"
#include "platform/media/PictureFile.h"
#include "platform/media/PictureMemory.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Photos are scaled down to this longest side as they are read.
inline constexpr int kMaxPhotoSide = 2048;

// The largest pictures read, checked against the file's header before any pixel is decoded.
// Most pictures are read a row at a time, so their size costs time, not memory: 64 megapixels
// (8192 x 8192) admits every common camera size up to 64-megapixel sensors (9248 x 6936); at
// that size the costliest honest picture, a photo as a 16-bit PNG (its deflated data decoded a
// byte at a time; noise costs less, as it is stored), takes about three seconds of CPU. Interlaced
// PNG and progressive JPEG files are held whole while they are read (an interlaced PNG's rows at
// 4 bytes a pixel, a progressive JPEG's coefficients at up to 6), so for them the limit is about
// 25 megapixels (6144 x 4096), which admits every common camera size up to 24-megapixel sensors
// (6000 x 4000).
struct PictureLimits {
    std::uint64_t pixels = 8192ull * 8192;
    std::uint64_t heldWholePixels = 6144ull * 4096;
    std::uint32_t side = 30000;
    // Hostile pictures are bounded by work, whatever the machine's speed: rows, inflated bytes,
    // scans and coded bytes a sample (see readImageFile). The CPU time a read may take, checked
    // between rows, is only a backstop for what those miss: six or more times what the costliest
    // honest picture of its size takes here (an arithmetic-coded progressive JPEG with colour at
    // full resolution, about 0.13 s a megapixel), so a machine four times slower still reads
    // every honest picture.
    double cpuSeconds = 1.0;
    double cpuSecondsPerMegapixel = 0.8;
    // Arithmetic-coded JPEG data a coded sample may take so far into the picture: honest photos
    // at quality 95 take about a third of it (0.12-0.16 byte), noise at quality 95 0.7 byte.
    double arithmeticBytesPerSample = 0.5;
    // For tests: the read's CPU time counts this many times over, as on a machine that much
    // slower.
    double cpuSlowdown = 1.0;
    // Where a read reserves what it holds whole before it allocates it.
    MemoryBudget* memory = &pictureMemory();
};

// Whether a picture of this size is read (heldWhole: interlaced or progressive).
bool pictureFits(std::uint64_t width, std::uint64_t height, bool heldWhole,
                 const PictureLimits& limits = {});

struct ReadImage {
    BitmapDataPtr bitmap;  // null when the file could not be read
    std::string error;     // in detail; kPictureTooLarge for a picture refused by its size
    std::string reason;    // why not, as one of the texts of MediaEvents.h (kPictureDamaged...)
};

// Reads a PNG or JPEG file (told apart by content, not name; CMYK and YCCK JPEGs too). A picture
// with a side above maxSide is reduced while it is read, by averaging blocks of pixels, so that no
// side exceeds maxSide and the whole picture never has to be held at full size. A picture beyond
// `limits` is refused from its header. Whatever a file holds, it costs no more than its size
// allows: reading stops at the last row, a file that holds far more bytes or scans than its size
// needs is refused, and so is one that takes more CPU time than its size allows. A file cut off
// inside its pixels' data is damaged: what followed the cut is never made up (a JPEG that lacks
// only its end marker lost nothing).
// Whole-picture buffers wait for room in `limits.memory`. On a worker of the background work,
// the read gives up between two rows once its run ends. Only a regular file is read (checked on
// the file opened, which is opened without waiting, so a pipe or device put under the name never
// blocks the read). Safe to call from any thread.
// A JPEG is decoded at the decoder's own scale nearest above the bitmap's size (it scales by
// eighths while it decodes), straight into the bitmap's layout, and reduced from there.
ReadImage readImageFile(const PictureFile& file, int maxSide = kMaxPhotoSide,
                        const PictureLimits& limits = {});

// What a picture's header tells before any pixel is decoded.
struct PictureHeader {
    std::uint64_t width = 0, height = 0;
    // Decoded at a smaller scale for a fraction of the work (a Huffman-coded JPEG of one scan, as
    // cameras save them); else the work is nearly the same whatever size is read (every pixel
    // of a PNG is decoded, and every coefficient of a JPEG's progressive or arithmetic-coded
    // data).
    bool scalesDown = false;
};
// Reads as above, at the longest side `sideFor` chooses from the picture's header (called once,
// on the calling thread, if the header is read and within the limits).
ReadImage readImageFile(const PictureFile& file,
                        const std::function<int(const PictureHeader&)>& sideFor,
                        const PictureLimits& limits = {});

// Pixels the decoders have given since the process started, before any reduction (tests and
// tools see by it at what scale pictures are read).
std::uint64_t pixelsDecoded();

// The bitmap reduced as a picture is while it is read, so that no side exceeds maxSide.
BitmapDataPtr reduceBitmap(const BitmapData& bitmap, int maxSide);

// The bitmap as PNG bytes (8-bit RGBA); empty on failure.
std::vector<unsigned char> encodePng(const BitmapData& bitmap);
// A picture of any size as PNG bytes, row by row: fillRow(y, row) writes `width` ARGB values.
std::vector<unsigned char> encodePng(int width, int height,
                                     const std::function<void(int y, std::uint32_t* row)>& fillRow);

}  // namespace platform
