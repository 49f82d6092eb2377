/*
 * Checks how gallery pictures are read, refused, stored, listed, picked and searched for QR codes,
 * using files made on the spot in the fixture's folder. Ordinary PNGs and JPEGs are encoded by the
 * helpers, damaged or oversized ones come from the hostile builders or from patched headers, and
 * readImageFile answers with either a bitmap or an error text. Tests of the event-driven classes
 * register listeners that append to a local list, make the call, and look at the list again after
 * step(). Where work must be seen to run off the main thread, holdBackgroundWork(true) comes
 * before the call, and the hold is lifted before the step that expects the answer. The last test
 * drives the work queue directly, with frames that do not wait for it.
 */
#include "bench/hostile_pictures.h"
#include "platform/Runtime.h"
#include "platform/display/Shapes.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/GalleryFiles.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/Loader.h"
#include "platform/store/TemporaryFile.h"
#include "qr/QRCode.h"

#include "tests/platform/GalleryFolderFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

using namespace platform;
using hostile::pngHeaderOnly;
namespace fs = std::filesystem;

namespace {

// An empty vector leaves an empty file, which some tests want. The stream is a temporary, so the
// file is flushed and closed before the function returns and can be read at once.
void writeBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
std::string readBytes(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, so a comparison with expected text
    // fails instead of the test stopping here.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

BitmapDataPtr gradient(int w, int h) {
    // Red follows x, green follows y and blue stays 0x40, all opaque: pixel (3, 4) is 0xFF030440.
    // Swapped axes or channels therefore show up in a comparison. Past 255 the ramp starts again,
    // so x = 299 gives red 43.
    auto b = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->setPixel32(x, y,
                          0xFF000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | 0x40);
    return b;
}

// A JPEG as a camera writes one: rows of RGB, fillRow gives each pixel as 0xRRGGBB.
void writeJpeg(const fs::path& file, int w, int h,
               const std::function<uint32_t(int x, int y)>& color, bool progressive = false) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    // A failed assertion leaves only this helper; the calling test goes on and fails later when it
    // reads the file.
    ASSERT_TRUE(out);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The standard error manager ends the process on a fatal libjpeg error, so no return codes are
    // checked below. It must be installed before the compressor is created.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, out);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults are chosen from in_color_space, so the colour space has to be set first;
    // quality and progression then alter those defaults and must come after them, before
    // compression starts.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 92, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(std::size_t(w) * 3);
    // Rows go in from top to bottom, one for each line of image_height; finishing with fewer rows
    // is an error in libjpeg.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb = color(x, y);
            row[std::size_t(x) * 3] = (rgb >> 16) & 0xFF;
            row[std::size_t(x) * 3 + 1] = (rgb >> 8) & 0xFF;
            row[std::size_t(x) * 3 + 2] = rgb & 0xFF;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    // Finishing writes out what is still buffered through the stdio destination, so the file may
    // be closed only afterwards.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(out);
}

BitmapDataPtr qrBitmap(const std::string& text) {
    qr::QRCode code;
    code.encode(text);
    return code.bitmapData();
}

class Media : public GalleryFolderFixture {
protected:
    Media() : GalleryFolderFixture("media_test_") {}
};

// The bitmap as an interlaced PNG (8-bit RGBA).
void writeInterlacedPng(const fs::path& file, const BitmapData& bitmap) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(out);
    // With no error handlers given and no jump target set, an error inside libpng ends the process
    // rather than returning here.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(bitmap.width()), png_uint_32(bitmap.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Interlacing goes over the picture in seven passes, so the full picture is laid out in memory
    // first. The buffer has its final size from the start, which keeps the row pointers taken
    // below valid.
    std::vector<png_byte> rgba(std::size_t(bitmap.width()) * 4 * bitmap.height());
    std::vector<png_bytep> rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const uint32_t p = bitmap.getPixel32(x, y);
            png_byte* q = &rgba[(std::size_t(y) * bitmap.width() + x) * 4];
            // The bitmap's packed ARGB becomes the byte order R, G, B, A of the file: 0x80FF0000
            // is stored as FF 00 00 80.
            q[0] = p >> 16 & 0xFF, q[1] = p >> 8 & 0xFF, q[2] = p & 0xFF, q[3] = p >> 24;
        }
        rows.push_back(&rgba[std::size_t(y) * bitmap.width() * 4]);
    }
    // Runs through the interlace passes by itself, reading the row pointers again for each of
    // them.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

TEST_F(Media, PngFilesKeepTheirPixels) {
    auto source = gradient(37, 21);
    // One half-transparent pixel among opaque ones, so that a lost alpha or a colour multiplied by
    // its alpha breaks the exact comparison below.
    source->setPixel32(3, 4, 0x80FF0000);
    writeBytes(folder / "a.png", encodePng(*source));
    writeInterlacedPng(folder / "interlaced.png", *source);
    for (const char* name : {"a.png", "interlaced.png"}) {
        ReadImage back = readImageFile(folder / name);
        ASSERT_TRUE(back.bitmap) << name << ": " << back.error;
        EXPECT_EQ(back.bitmap->pixels(), source->pixels()) << name;
    }
}

TEST_F(Media, LargePhotosAreScaledDownWhileRead) {
    auto big = std::make_shared<BitmapData>(4000, 3000, false, 0xFFFFFFFF);
    // The left half is black and the right half white, which lets two sample points show that the
    // reduced picture still has its sides in place.
    big->fillRect({0, 0, 2000, 3000}, 0xFF000000);
    writeBytes(folder / "big.png", encodePng(*big));
    ReadImage read = readImageFile(folder / "big.png");
    ASSERT_TRUE(read.bitmap) << read.error;
    // 4000 x 3000 comes back at half size on both sides, keeping its proportions.
    EXPECT_EQ(read.bitmap->width(), 2000);
    EXPECT_EQ(read.bitmap->height(), 1500);
    EXPECT_EQ(read.bitmap->getPixel32(10, 10), 0xFF000000u);
    EXPECT_EQ(read.bitmap->getPixel32(1990, 10), 0xFFFFFFFFu);
    // The second argument caps the longer side. The check is an upper bound, leaving the exact
    // reduced size open.
    ReadImage small = readImageFile(folder / "big.png", 100);
    ASSERT_TRUE(small.bitmap);
    EXPECT_LE(std::max(small.bitmap->width(), small.bitmap->height()), 100);
}

TEST_F(Media, JpegPhotosAreReadAndScaledDown) {
    // Left half dark blue, right half light: a camera photo of 3000 x 2000.
    writeJpeg(folder / "photo.jpg", 3000, 2000,
              [](int x, int) { return x < 1500 ? 0x203060u : 0xF0F0E0u; });
    ReadImage read = readImageFile(folder / "photo.jpg");
    ASSERT_TRUE(read.bitmap) << read.error;
    // Halved like the PNG above, from 3000 x 2000; the colour border at x = 1500 now lies at x =
    // 750.
    EXPECT_EQ(read.bitmap->width(), 1500);
    EXPECT_EQ(read.bitmap->height(), 1000);
    // JPEG is lossy, so each colour channel may be off by up to 6, while alpha must be fully
    // opaque. For 0x203060, a red of 0x26 passes and 0x27 does not.
    const auto near = [](uint32_t argb, uint32_t rgb) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 6)
                return false;
        return (argb >> 24) == 0xFF;
    };
    // Both points lie far from the border: x = 100 stems from about 200 in the original, x = 1400
    // from about 2800, so blending at the edge cannot disturb them.
    EXPECT_TRUE(near(read.bitmap->getPixel32(100, 500), 0x203060));
    EXPECT_TRUE(near(read.bitmap->getPixel32(1400, 500), 0xF0F0E0));
    writeJpeg(folder / "small.jpg", 40, 30, [](int, int) { return 0x808080u; });
    ReadImage small = readImageFile(folder / "small.jpg");
    ASSERT_TRUE(small.bitmap);
    // A picture already small enough keeps its size and is not enlarged.
    EXPECT_EQ(small.bitmap->width(), 40);
}

TEST_F(Media, UnreadableFilesGiveAnErrorNotACrash) {
    auto png = encodePng(*gradient(64, 64));
    writeBytes(folder / "cut.png",
               std::vector<unsigned char>(png.begin(), png.begin() + long(png.size() / 2)));
    writeBytes(folder / "text.png", {'h', 'e', 'l', 'l', 'o'});
    // The start marker and an application segment that announces 16 bytes, of which none beyond
    // the length field follow.
    writeBytes(folder / "cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10});
    writeBytes(folder / "empty.jpg", {});
    // The last name is not written by the test, so a file that does not exist takes the same path:
    // no bitmap, but a reason.
    for (const char* name : {"cut.png", "text.png", "cut.jpg", "empty.jpg", "missing.png"}) {
        ReadImage r = readImageFile(folder / name);
        EXPECT_FALSE(r.bitmap) << name;
        EXPECT_FALSE(r.error.empty()) << name;
    }
}

TEST(PictureLimits, AdmitCameraPhotosAndRefuseHugePictures) {
    struct Case {
        // Sides are 64 bits wide so that the product of the largest case, 2^31 x 2^31 = 2^62,
        // still fits; in 32 bits it would wrap to 0 and look tiny.
        std::uint64_t width, height;
        bool heldWhole;
        bool fits;
    };
    // The pairs stand on both sides of each limit. Read by rows, 8192 x 8192 = 67,108,864 pixels
    // fits and one more column does not; held whole, 6144 x 4096 = 25,165,824 fits and 6145 x 4096
    // does not. A side of 30000 is accepted and 30001 refused even at a height of 1, so the side
    // has a limit apart from the pixel count.
    const Case cases[] = {
        {4000, 3000, false, true},   {8000, 6000, false, true},   {9248, 6936, false, true},
        {8192, 8192, false, true},   {8193, 8192, false, false},  {12000, 9000, false, false},
        {20000, 20000, false, false}, {30000, 1, false, true},    {30001, 1, false, false},
        {4000, 3000, true, true},    {4096, 4096, true, true},    {6000, 4000, true, true},
        {6016, 4016, true, true},    {6144, 4096, true, true},    {6145, 4096, true, false},
        {8000, 8000, true, false},   {1u << 31, 1u << 31, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureFits(c.width, c.height, c.heldWhole), c.fits)
            << c.width << " x " << c.height << (c.heldWhole ? " held whole" : "");
}

// A small JPEG whose frame header is rewritten to announce width x height.
void writeJpegAnnouncing(const fs::path& file, std::uint16_t width, std::uint16_t height,
                         bool progressive) {
    // A real encoder writes the file, so everything except the announced size is well formed.
    writeJpeg(file, 16, 16, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; }, progressive);
    std::string bytes = readBytes(file);
    // The frame marker differs by coding: FF C2 for a progressive file, FF C0 for a baseline one.
    const std::size_t sof = bytes.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // After the marker come two bytes of length and one of precision, so height starts at offset 5
    // and width at 7, high byte first: 20000 = 0x4E20 is written as 4E 20.
    bytes[sof + 5] = char(height >> 8), bytes[sof + 6] = char(height & 0xFF);
    bytes[sof + 7] = char(width >> 8), bytes[sof + 8] = char(width & 0xFF);
    // The length of the file is unchanged, because four bytes were replaced in place.
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST_F(Media, HugePicturesAreRefusedFromTheirHeaderWithoutDecoding) {
    writeBytes(folder / "huge.png", pngHeaderOnly(20000, 20000, false));
    // 64,000,000 pixels would pass for a picture read by rows; being interlaced, it falls under
    // the lower limit for pictures held whole.
    writeBytes(folder / "interlaced.png", pngHeaderOnly(8000, 8000, true));
    // Only 400,000 pixels, but a side of 40000 is over the side limit.
    writeBytes(folder / "wide.png", pngHeaderOnly(40000, 10, false));
    writeJpegAnnouncing(folder / "huge.jpg", 20000, 20000, false);
    // One column more than the largest progressive picture admitted at this height.
    writeJpegAnnouncing(folder / "progressive.jpg", 6145, 4096, true);
    // Beyond what the decoders themselves accept.
    writeBytes(folder / "2pow31.png", pngHeaderOnly(1u << 31, 1u << 31, false));
    // PNG allows sides up to 2^31 - 1, so this width is one too many for the format itself. The
    // answer must still be the size refusal, not a decoder's own message.
    writeBytes(folder / "2pow31-wide.png", pngHeaderOnly(1u << 31, 10, false));
    // 65535 is the largest number the two-byte size fields of a JPEG can carry.
    writeJpegAnnouncing(folder / "65535.jpg", 65535, 65535, false);
    writeJpegAnnouncing(folder / "65535-wide.jpg", 65535, 10, true);
    for (const char* name :
         {"huge.png", "interlaced.png", "wide.png", "huge.jpg", "progressive.jpg", "2pow31.png",
          "2pow31-wide.png", "65535.jpg", "65535-wide.jpg"}) {
        // The exact text is compared, since a refusal for broken data would also give no bitmap
        // and hide a size check that came too late.
        const ReadImage read = readImageFile(folder / name);
        EXPECT_FALSE(read.bitmap) << name;
        EXPECT_EQ(read.error, kPictureTooLarge) << name;
    }
    // Within the limits the same headers go on to the decoder, which finds the data broken.
    writeBytes(folder / "fits.png", pngHeaderOnly(8000, 6000, false));
    // 48,000,000 pixels is within the limit for rows, so the refusal must have another reason.
    EXPECT_NE(readImageFile(folder / "fits.png").error, kPictureTooLarge);
    // Raised limits read a picture that the default ones refuse.
    writeBytes(folder / "big.png", encodePng(*gradient(300, 200)));
    // The picture has 300 x 200 = 60000 pixels: a limit of 50000 refuses it, and one of exactly
    // 60000 reads it, so the limit itself is still allowed.
    EXPECT_EQ(readImageFile(folder / "big.png", kMaxPhotoSide, {.pixels = 50000}).error,
              kPictureTooLarge);
    EXPECT_TRUE(readImageFile(folder / "big.png", kMaxPhotoSide, {.pixels = 60000}).bitmap);
}

// How far a call raised the process's peak memory, in MB.
template <class Call>
long peakGrowthMb(Call call) {
    // Linux gives ru_maxrss in kilobytes, hence the division: 51200 more is 50 MB. It is the
    // highest mark since the process began and does not fall, so growth below an earlier peak
    // counts as 0.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    call();
    getrusage(RUSAGE_SELF, &after);
    return (after.ru_maxrss - before.ru_maxrss) / 1024;
}

TEST_F(Media, HostilePicturesAreAnsweredFromWhatTheyHoldNotWhatTheyAnnounce) {
    // Checks two opposite corners. Red and green reach 0xFC = 252 = 63 * 4 at the last pixel, so a
    // missing last row or column would be noticed.
    const auto gradient64 = [](const BitmapData& b) {
        return b.width() == 64 && b.getPixel32(0, 0) == 0xFF000080u &&
               b.getPixel32(63, 63) == 0xFFFCFC80u;
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> write;
        bool read;              // answered with its picture, or refused
        std::string refusal;    // a part of the refusal's reason
    };
    const Case cases[] = {
        {"a text chunk whose length says 2 GB",
         [](const fs::path& f) { writeBytes(f, hostile::pngTextLengthBomb()); }, false,
         "ends early"},
        {"image data inflating on past the last row, cut short",
         [](const fs::path& f) { writeBytes(f, hostile::pngInflateBomb(64, true)); }, true, ""},
        {"a JPEG whose end marker lies 2 GB after its last line",
         [](const fs::path& f) { hostile::writeSparseJpeg(f, 2ull << 30); }, true, ""},
        {"a progressive JPEG of a hundred scans",
         [](const fs::path& f) { writeBytes(f, hostile::scanFloodJpeg(256, 100)); }, false,
         "more scans"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The names carry no extension, so the format has to be recognised from the bytes.
        const fs::path file = folder / ("hostile" + std::to_string(n++));
        c.write(file);
        // Declared outside the measured call so that the result can be examined once the
        // measurement is over.
        ReadImage read;
        // The bound of 100 MB lies far below the 2 GB that two of the cases announce or span, so a
        // reader that reserved or loaded that much would fail.
        EXPECT_LT(peakGrowthMb([&] { read = readImageFile(file); }), 100) << c.what;
        EXPECT_EQ(bool(read.bitmap), c.read) << c.what << ": " << read.error;
        if (c.read) {
            // The earlier check does not stop the loop, so a missing bitmap is guarded against
            // here and counts as width 0.
            EXPECT_EQ(read.bitmap ? read.bitmap->width() : 0, 64) << c.what;
        } else {
            EXPECT_NE(read.error.find(c.refusal), std::string::npos)
                << c.what << ": " << read.error;
        }
    }
    // The pixels of the PNG whose data goes on past its rows are all there.
    writeBytes(folder / "inflates.png", hostile::pngInflateBomb(4));
    // This time the pixels are checked too: data running on past the last row must not cost any of
    // the rows before it.
    ReadImage inflates = readImageFile(folder / "inflates.png");
    ASSERT_TRUE(inflates.bitmap) << inflates.error;
    EXPECT_TRUE(gradient64(*inflates.bitmap));
    // Honest progressive files have a handful of scans.
    writeJpeg(
        folder / "progressive.jpg", 640, 480,
        [](int x, int y) { return uint32_t(x * 0x10203 + y); }, true);
    // The limit on scans must leave room for the progression libjpeg writes by default.
    EXPECT_TRUE(readImageFile(folder / "progressive.jpg").bitmap);
}

TEST_F(Media, PicturesThatSkipOnWithoutEndAreRefusedBeforeReadingFar) {
    // 2 GB of nothing where a file's headers are, as sparse files.
    const hostile::Bytes jpeg =
        hostile::jpegBytes({}, [](int x, int, int) { return std::uint8_t(x); });
    const hostile::Bytes png = encodePng(*gradient(64, 64));
    struct Case {
        const char* name;
        const hostile::Bytes& bytes;
        std::size_t gapAt;
    };
    // A PNG's signature takes 8 bytes and its header chunk 25, so offset 33 is the first chunk
    // boundary after the picture's size is known.
    const Case cases[] = {{"gap.jpg", jpeg, 20}, {"gap.png", png, 33}};
    for (const Case& c : cases) {
        std::FILE* out = std::fopen((folder / c.name).c_str(), "wb");
        ASSERT_TRUE(out);
        std::fwrite(c.bytes.data(), 1, c.gapAt, out);
        // In a PNG the hole needs a chunk around it. The length 0x7FFFFFF0 stays within the
        // format's 2^31 - 1, and the lower-case first letter marks the chunk as one that a decoder
        // may skip.
        if (c.bytes == png) {
            // A chunk of the gap's length that no one reads.
            const unsigned char header[] = {0x7F, 0xFF, 0xFF, 0xF0, 'g', 'a', 'P', 'x'};
            std::fwrite(header, 1, sizeof header, out);
        }
        // The seek writes nothing; the later write turns the skipped range into a hole that reads
        // as zeros and takes hardly any disk space. The cast comes before the shift, because 2 <<
        // 30 does not fit a 32-bit int.
        fseeko(out, off_t(2) << 30, SEEK_CUR);
        std::fwrite(c.bytes.data() + c.gapAt, 1, c.bytes.size() - c.gapAt, out);
        std::fclose(out);
        const ReadImage read = readImageFile(folder / c.name);
        EXPECT_FALSE(read.bitmap) << c.name;
        // The reason is compared in part, which tells this refusal from one for damaged data met
        // after reading through the gap.
        EXPECT_NE(read.error.find("more data than a picture of its size holds"), std::string::npos)
            << c.name << ": " << read.error;
    }
}

TEST_F(Media, CmykAndYcckCardsAreRead) {
    const std::string text =
        R"({"name":"ink","levels":[[111,112,121]],"levels_2":[[]],"startPoints":[[220,400]],"cubePos":[112]})";
    auto card = std::make_shared<BitmapData>(360, 420, false, 0xFFFFFFFF);
    // A coloured band above the code gives a place to check the colours, apart from the black and
    // white of the code.
    card->fillRect({0, 0, 360, 50}, 0xFFFFC2AE);
    Matrix m;
    m.scale(1.5, 1.5);
    m.translate(40, 70);
    // Scaling is applied before the move, so the code's pixel (10, 10) lands at (55, 85), below
    // the band.
    card->draw(*qrBitmap(text), m);
    for (bool ycck : {false, true}) {
        const fs::path file = folder / (ycck ? "ycck.jpg" : "cmyk.jpg");
        writeBytes(file, hostile::cmykJpeg(*card, ycck));
        const ReadImage read = readImageFile(file);
        ASSERT_TRUE(read.bitmap) << read.error;
        // The title band keeps its colour.
        const uint32_t band = read.bitmap->getPixel32(180, 20);
        // The tolerance of 8 covers lossy coding, yet inverted inks or swapped channels still
        // fail: red and blue differ by 0xFF - 0xAE = 81.
        EXPECT_NEAR(int(band >> 16 & 0xFF), 0xFF, 8);
        EXPECT_NEAR(int(band >> 8 & 0xFF), 0xC2, 8);
        EXPECT_NEAR(int(band & 0xFF), 0xAE, 8);
        std::string bytes;
        // The colours may pass while the contrast is lost, so the code in the picture has to be
        // readable as well.
        ASSERT_TRUE(decodeQrBytes(*read.bitmap, bytes)) << (ycck ? "YCCK" : "CMYK");
        EXPECT_EQ(bytes, text);
    }
}

TEST_F(Media, PicturesTooBusyToSearchAreRefusedUnsearched) {
    BarcodeDecoder decoder;
    std::vector<std::string> answers;
    decoder.addEventListener(BarcodeEvent::FAIL, ListenerKey::tagged(this, "f"), [&](Event& e) {
        answers.push_back(static_cast<BarcodeEvent&>(e).data);
    });
    decoder.decodeFromBitmapData(hostile::finderGrid(2048, 8));
    decoder.decodeFromBitmapData(hostile::finderGrid(2048, 16));
    // A blank picture is the counterpart: it is searched and holds no code, so it fails with an
    // empty text, not with the busy reason.
    decoder.decodeFromBitmapData(std::make_shared<BitmapData>(2048, 2048, false, 0xFFFFFFFF));
    step();
    // Three calls made before one step are answered in the order of the calls.
    EXPECT_EQ(answers, (std::vector<std::string>{kTooBusyToSearch, kTooBusyToSearch, ""}));

    // Real pictures stay searchable: a card's code filling a grainy 2048 photo, and one drawn small
    // in a corner of it.
    const std::string text(300, 'q');
    auto photo = std::make_shared<BitmapData>(2048, 2048, false, 0);
    // A fixed seed gives the same grain on each run, so a failure can be repeated.
    std::minstd_rand random(3);
    for (auto& p : photo->pixels()) {
        // The greys run from 96 to 159, a middle range that leaves the black and white of the code
        // distinct.
        const uint32_t grey = 96 + random() % 64;
        p = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    const auto code = qrBitmap(text);
    // The first factor makes the code as wide as the photo allows, the second draws it small.
    // Rounding down keeps the code inside the picture and its modules a whole number of pixels
    // wide.
    for (double scale : {2048.0 / code->width(), 3.0}) {
        auto picture = photo->clone();
        Matrix m;
        m.scale(std::floor(scale), std::floor(scale));
        picture->draw(*code, m);
        const QrSearch search = searchQrCode(*picture);
        EXPECT_FALSE(search.tooBusy) << scale;
        EXPECT_TRUE(search.found) << scale;
        EXPECT_EQ(search.bytes, text);
    }
}

TEST_F(Media, NewFilesNeverReplaceOldOnes) {
    writeBytes(folder / "card.png", {'o', 'l', 'd'});
    NewFile a = writeNewFile(folder, "card", ".png", "new1");
    NewFile b = writeNewFile(folder, "card", ".png", "new2");
    // The plain name is taken, so numbering begins at 2, and the second call has to step past the
    // first one's file as well.
    EXPECT_EQ(a.path, folder / "card-2.png");
    EXPECT_EQ(b.path, folder / "card-3.png");
    EXPECT_EQ(readBytes(folder / "card.png"), "old");
    EXPECT_EQ(readBytes(a.path), "new1");
    // Counts each entry in the folder, whatever its name: the old file and the two new ones. A
    // leftover temporary file would make it 4.
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 3) << "no temporary file left behind";
}

// A copy of the game starting on a shared gallery while a card is written leaves the card's
// temporary file alone; and a file taken away meanwhile by anything else is told as that.
TEST_F(Media, ACardBeingWrittenOutlivesACopyStartingOnTheGalleryAndALostOneSaysWhy) {
    // -1 stands for a hook that has not run. The expected 0 thus shows both that the clean-up took
    // place during the write and that it removed nothing.
    int removedMeanwhile = -1;
    NewFile stored = writeNewFile(folder, "card", ".png", "bytes",
                                  [&] { removedMeanwhile = removeLeftoverTemporaryFiles(folder); });
    EXPECT_EQ(removedMeanwhile, 0);
    EXPECT_EQ(stored.path, folder / "card.png") << stored.error;
    EXPECT_EQ(readBytes(folder / "card.png"), "bytes");

    // Here the hook takes the temporary file away itself, so the write has nothing left to put
    // under the final name.
    NewFile lost = writeNewFile(folder, "lost", ".png", "bytes", [&] {
        for (const auto& entry : fs::directory_iterator(folder))
            if (isTemporaryName(entry.path().filename().string())) fs::remove(entry.path());
    });
    EXPECT_TRUE(lost.path.empty());
    EXPECT_EQ(lost.reason, "the picture was removed by another program while it was saved");
    EXPECT_NE(lost.error.find("was removed"), std::string::npos) << lost.error;
    // The failed write must not leave an empty or partial picture under the name the card was
    // meant to get.
    EXPECT_FALSE(fs::exists(folder / "lost.png"));
}

// Cards get the mode any other program's pictures get: what the umask leaves of 0666.
TEST_F(Media, CardsAreWrittenWithTheModeTheUmaskLeaves) {
    for (const mode_t mask : {mode_t(022), mode_t(002), mode_t(077)}) {
        // The umask belongs to the entire process, so the old value is kept and put back right
        // after the write, before any check can leave the test.
        const mode_t before = ::umask(mask);
        NewFile stored = writeNewFile(folder, "card", ".png", "bytes");
        ::umask(before);
        struct stat st {};
        ASSERT_EQ(::stat(stored.path.c_str(), &st), 0) << stored.error;
        // The masks 022, 002 and 077 give 0644, 0664 and 0600. Files made by a helper fixed to a
        // private mode would pass only the last round.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

// The card is encoded and written on a worker: held work holds it, while the frames go on.
TEST_F(Media, ACardIsEncodedAndWrittenOffTheMainThread) {
    CameraRoll roll;
    std::vector<std::string> seen;
    for (const char* type : {Event::COMPLETE, ErrorEvent::ERROR})
        roll.addEventListener(type, ListenerKey::tagged(this, type),
                              [&](Event& e) { seen.push_back(e.type()); });
    // The hold must be in place before the card is added, or a worker could finish it before the
    // first check.
    holdBackgroundWork(true);
    roll.addBitmapData(gradient(50, 40));
    step(), step(), step();
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(galleryPictures(folder).empty()) << "written on the main thread";
    holdBackgroundWork(false);
    step();
    // Exactly one answer: neither an error beside the completion nor a second completion from the
    // frames that passed during the hold.
    EXPECT_EQ(seen, (std::vector<std::string>{Event::COMPLETE}));
    EXPECT_EQ(galleryPictures(folder).size(), 1u);
}

TEST_F(Media, AddingABitmapStoresANewPngOnALaterFrame) {
    CameraRoll roll;
    std::vector<std::string> seen;
    for (const char* type : {Event::COMPLETE, ErrorEvent::ERROR})
        roll.addEventListener(type, ListenerKey::tagged(this, type),
                              [&](Event& e) { seen.push_back(e.type()); });
    auto card = gradient(50, 40);
    roll.addBitmapData(card);
    // The same bitmap is added twice on purpose: the two calls must end in two files and two
    // answers.
    roll.addBitmapData(card);
    EXPECT_TRUE(seen.empty()) << "answered inside the call";
    step();
    ASSERT_EQ(seen, (std::vector<std::string>{Event::COMPLETE, Event::COMPLETE}));
    auto pictures = galleryPictures(folder);
    ASSERT_EQ(pictures.size(), 2u);
    ReadImage back = readImageFile(roll.lastAdded());
    ASSERT_TRUE(back.bitmap);
    EXPECT_EQ(back.bitmap->pixels(), card->pixels());

    // A plain file in the folder's place makes the write fail for root too, which taking away a
    // permission would not.
    writeBytes(folder / "blocker", {'x'});
    CameraRoll::setFolder(folder / "blocker");  // a file where the folder should be
    roll.addBitmapData(card);
    step();
    // The last answer so far was a completion, so this also fails if the third call is not
    // answered.
    EXPECT_EQ(seen.back(), ErrorEvent::ERROR);
}

TEST_F(Media, PermissionIsAnsweredLater) {
    CameraRoll roll;
    std::vector<std::string> statuses;
    roll.addEventListener(
        PermissionEvent::PERMISSION_STATUS, ListenerKey::tagged(this, "p"),
        [&](Event& e) { statuses.push_back(static_cast<PermissionEvent&>(e).status); });
    roll.requestPermission();
    EXPECT_TRUE(statuses.empty());
    // The first request is answered before the folder is changed, so the two answers belong to
    // different folders.
    step();
    writeBytes(folder / "blocker", {'x'});
    CameraRoll::setFolder(folder / "blocker");
    roll.requestPermission();
    step();
    EXPECT_EQ(statuses,
              (std::vector<std::string>{PermissionEvent::GRANTED, PermissionEvent::DENIED}));
}

TEST_F(Media, ThePickerListsPicturesNewestFirstAndAnswersSelectOrCancel) {
    const auto now = fs::file_time_type::clock::now();
    int age = 3;
    for (const char* name : {"old.png", "mid.jpg", "new.png"}) {
        writeBytes(folder / name, encodePng(*gradient(30, 30)));
        // The times are set by hand, because files written this quickly could share one. The count
        // falls from 3 to 1 hours, leaving new.png the youngest.
        fs::last_write_time(folder / name, now - std::chrono::hours(age--));
    }
    // Not a picture by its extension, so the listing must pass over it.
    writeBytes(folder / "notes.txt", {'x'});
    EXPECT_EQ(galleryPictures(folder),
              (std::vector<fs::path>{folder / "new.png", folder / "mid.jpg", folder / "old.png"}));

    CameraRoll roll;
    std::vector<std::string> seen;
    fs::path picked;
    roll.addEventListener(MediaEvent::SELECT, ListenerKey::tagged(this, "s"), [&](Event& e) {
        seen.push_back(e.type());
        // The path is taken out of the event while it is being delivered, and compared later.
        picked = static_cast<MediaEvent&>(e).data->file();
    });
    roll.addEventListener(Event::CANCEL, ListenerKey::tagged(this, "c"),
                          [&](Event& e) { seen.push_back(e.type()); });

    roll.browseForImage();
    EXPECT_FALSE(picker()) << "opens on a later frame";
    step();
    ASSERT_TRUE(picker());
    EXPECT_TRUE(picker()->child<Sprite>("card")->getChildByName("photo2"));
    // Tiles are numbered from 0, newest first, so photo1 is the second newest, mid.jpg.
    tapChild("photo1");
    // The picker is gone as soon as the tap returns, without another frame.
    EXPECT_FALSE(picker());
    EXPECT_EQ(seen, (std::vector<std::string>{MediaEvent::SELECT}));
    EXPECT_EQ(picked, folder / "mid.jpg");

    roll.browseForImage();
    step();
    tapChild("cancel");
    EXPECT_FALSE(picker());
    EXPECT_EQ(seen.back(), Event::CANCEL);
}

TEST_F(Media, ThePickerPagesThroughManyPictures) {
    for (int i = 0; i < 11; ++i)
        writeBytes(folder / ("p" + std::to_string(i) + ".png"), encodePng(*gradient(8, 8)));
    CameraRoll roll;
    roll.browseForImage();
    step();
    // Looks the card up afresh on each use, so the checks after turning the page do not hold on to
    // a sprite from the page before.
    auto card = [&] { return picker()->child<Sprite>("card"); };
    EXPECT_TRUE(card()->getChildByName("photo8"));
    // Eleven pictures are numbered 0 to 10 and nine go on a page: photo0 to photo8 first, then
    // photo9 and photo10. The numbers run on across pages.
    EXPECT_FALSE(card()->getChildByName("photo9"));
    tapChild("older");
    EXPECT_TRUE(card()->getChildByName("photo10"));
    EXPECT_FALSE(card()->getChildByName("photo0"));
    tapChild("cancel");
}

TEST_F(Media, TheLoaderReadsAPickedPictureLater) {
    writeBytes(folder / "a.png", encodePng(*gradient(20, 10)));
    writeBytes(folder / "b.png", {'n', 'o'});
    Loader loader;
    std::vector<std::string> seen;
    for (const char* type : {Event::COMPLETE, IOErrorEvent::IO_ERROR})
        loader.contentLoaderInfo().addEventListener(type, ListenerKey::tagged(this, type),
                                                    [&](Event& e) { seen.push_back(e.type()); });
    loader.loadFilePromise(std::make_shared<MediaPromise>(folder / "a.png"));
    EXPECT_TRUE(seen.empty());
    step();
    ASSERT_TRUE(loader.content());
    EXPECT_EQ(loader.content()->width(), 20);
    loader.loadFilePromise(std::make_shared<MediaPromise>(folder / "b.png"));
    // A null promise is answered with an error event like an unreadable file, not ignored.
    loader.loadFilePromise(nullptr);
    step();
    EXPECT_EQ(seen, (std::vector<std::string>{Event::COMPLETE, IOErrorEvent::IO_ERROR,
                                              IOErrorEvent::IO_ERROR}));
}

TEST_F(Media, ThumbnailsAreReadOffTheMainThread) {
    for (const char* name : {"a.png", "b.png", "c.png"})
        writeBytes(folder / name, encodePng(*gradient(300, 200)));
    writeBytes(folder / "huge.png", pngHeaderOnly(20000, 20000, false));
    holdBackgroundWork(true);
    // The listing is made here directly and handed over, since browseForImage would list on a
    // worker and the hold would keep the picker from opening.
    showGalleryPicker(rt.stage(), listGallery(folder), {});
    step();
    ASSERT_TRUE(picker());
    auto card = picker()->child<Sprite>("card");
    // The frames go on while the pictures wait: every tile shows its dots.
    for (int frame = 0; frame < 5; ++frame, step())
        for (int i = 0; i < 4; ++i) {
            auto tile = card->child<Sprite>("photo" + std::to_string(i));
            EXPECT_TRUE(tile->getChildByName("loading")) << i;
            EXPECT_FALSE(tile->getChildByName("picture")) << i;
        }
    holdBackgroundWork(false);
    step();
    int pictures = 0;
    for (int i = 0; i < 4; ++i) {
        auto tile = card->child<Sprite>("photo" + std::to_string(i));
        EXPECT_FALSE(tile->getChildByName("loading")) << i;
        // Adds 1 for a tile with a picture. The files' dates may be too close to say which tile is
        // the huge one, so the tiles are counted and not named.
        pictures += tile->getChildByName("picture") != nullptr;
    }
    EXPECT_EQ(pictures, 3) << "the huge picture shows a question mark";
    tapChild("cancel");
}

TEST_F(Media, APickedPictureIsReadAndDecodedOffTheMainThread) {
    auto card = std::make_shared<BitmapData>(300, 300, false, 0xFFFFFFFF);
    Matrix m;
    m.translate(40, 40);
    card->draw(*qrBitmap("off the main thread"), m);
    writeBytes(folder / "card.png", encodePng(*card));
    Loader loader;
    BarcodeDecoder decoder;
    std::vector<std::string> seen;
    loader.contentLoaderInfo().addEventListener(Event::COMPLETE, ListenerKey::tagged(this, "l"),
                                                [&](Event& e) { seen.push_back(e.type()); });
    decoder.addEventListener(BarcodeEvent::SUCCESS, ListenerKey::tagged(this, "d"), [&](Event& e) {
        seen.push_back(static_cast<BarcodeEvent&>(e).data);
    });
    // Reading and decoding are held one after the other, because the decoder needs the bitmap that
    // the loader has delivered.
    holdBackgroundWork(true);
    loader.loadFilePromise(std::make_shared<MediaPromise>(folder / "card.png"));
    step(), step(), step();
    EXPECT_TRUE(seen.empty()) << "the picture is read while the frames go on";
    holdBackgroundWork(false);
    step();
    ASSERT_EQ(seen, (std::vector<std::string>{Event::COMPLETE}));
    holdBackgroundWork(true);
    decoder.decodeFromBitmapData(loader.content());
    step(), step(), step();
    EXPECT_EQ(seen.size(), 1u) << "the code is searched while the frames go on";
    holdBackgroundWork(false);
    step();
    // Both listeners write to the same list, so it shows the order as well as the two answers.
    EXPECT_EQ(seen, (std::vector<std::string>{Event::COMPLETE, "off the main thread"}));
}

TEST_F(Media, AnswersForAnOwnerThatHasGoneAreDropped) {
    writeBytes(folder / "a.png", encodePng(*gradient(20, 10)));
    int answers = 0;
    auto loader = std::make_unique<Loader>();
    loader->contentLoaderInfo().addEventListener(Event::COMPLETE, ListenerKey::tagged(this, "l"),
                                                 [&](Event&) { ++answers; });
    loader->loadFilePromise(std::make_shared<MediaPromise>(folder / "a.png"));
    // The loader goes before a frame has passed, so its answer finds no owner. The counter lives
    // in the test and can still be read afterwards.
    loader.reset();
    step(), step();
    EXPECT_EQ(answers, 0);
    // Work still held when the run ends is dropped with it.
    holdBackgroundWork(true);
    // No hold is lifted below: the loader is destroyed at the end of the test body, before the
    // fixture tears down, with its work still waiting. The test passes if that ends without a
    // crash or a hang.
    Loader held;
    held.loadFilePromise(std::make_shared<MediaPromise>(folder / "a.png"));
    step();
}

TEST_F(Media, TheDecoderGivesTheEncodedBytesOnALaterFrame) {
    const std::string text =
        R"({"name":"d\u011f","levels":[[111,112]],"levels_2":[[]],"startPoints":[[220,400]],"cubePos":[112]})";
    BarcodeDecoder decoder;
    std::vector<std::string> types, data;
    for (const char* type : {BarcodeEvent::SUCCESS, BarcodeEvent::FAIL})
        decoder.addEventListener(type, ListenerKey::tagged(this, type), [&](Event& e) {
            types.push_back(e.type());
            data.push_back(static_cast<BarcodeEvent&>(e).data);
        });
    auto code = qrBitmap(text);
    // Drawn larger on a photo-like grey background, with a transparent margin.
    auto photo = std::make_shared<BitmapData>(900, 700, true, 0x00000000);
    // Grey covers the top 120 rows only; the code is drawn lower down, where the picture around it
    // is transparent.
    photo->fillRect({0, 0, 900, 120}, 0xFF808890);
    Matrix m;
    m.scale(2, 2);
    m.translate(200, 150);
    photo->draw(*code, m);
    decoder.decodeFromBitmapData(photo);
    decoder.decodeFromBitmapData(std::make_shared<BitmapData>(300, 300, false, 0xFFFFFFFF));
    // No bitmap at all is answered with a failure on the same later frame, in its turn after the
    // blank picture.
    decoder.decodeFromBitmapData(nullptr);
    EXPECT_TRUE(types.empty()) << "answered inside the call";
    step();
    EXPECT_EQ(types, (std::vector<std::string>{BarcodeEvent::SUCCESS, BarcodeEvent::FAIL,
                                               BarcodeEvent::FAIL}));
    // The raw literal keeps the backslash and the digits of the escape as plain characters, and
    // they must come back unchanged.
    EXPECT_EQ(data[0], text);

    std::string bytes;
    // The two UTF-8 bytes C3 A9 stand for the character U+00E9. The code holds it as the single
    // byte E9, so the result is one byte shorter than the input.
    ASSERT_TRUE(decodeQrBytes(*qrBitmap("caf\xc3\xa9"), bytes));
    EXPECT_EQ(bytes, "caf\xe9") << "binary mode: the byte written, not a guessed text encoding";
}

}  // namespace

namespace {

// Work a test holds busy until it lets it go, and what ran and answered, in order.
struct WorkLog {
    // Guards the started list, to which several workers append. The answered list goes without it,
    // which holds as long as answers run on the thread that steps the frames and reads the list.
    std::mutex mutex;
    std::vector<std::string> started, answered;
    // May be set only once in a log's life; a second set_value would throw.
    std::promise<void> release;
    // Shared, because many pieces of work wait for the same release. It is made from the promise
    // above and so has to be declared after it.
    std::shared_future<void> released = release.get_future().share();

    std::vector<std::string> startedSoFar() {
        std::lock_guard lock(mutex);
        // A copy made under the lock, so the caller can look through it while workers go on
        // appending.
        return started;
    }
    void start(const std::shared_ptr<const void>& owner, const std::string& name, bool busy,
               BackgroundOrder order) {
        // The work keeps a bare pointer to this log, so the log must outlive it. That is why the
        // blocks below release the work and step until everything is answered before they end.
        auto self = this;
        startBackgroundWork(
            owner,
            [self, name, busy, released = released] {
                {
                    // The inner block gives the lock back before the wait. Held any longer, it
                    // would keep other work from recording its start and the test from reading the
                    // list.
                    std::lock_guard lock(self->mutex);
                    self->started.push_back(name);
                }
                if (busy) released.wait();
                return BackgroundAnswer([self, name] { self->answered.push_back(name); });
            },
            std::move(order));
    }
};

}  // namespace

// Slow pictures neither delay the picture the player picked, nor hold back its answer, nor the
// gallery's listing.
TEST_F(Media, WorkThePlayerWaitsForGoesFirstAndSlowWorkHoldsBackNoAnswer) {
    const auto framesUntilAnswered = [&](WorkLog& log) {
        // Frames go on, not waiting for the work, as in a window.
        for (int frame = 0; frame < 1200 && log.answered.empty(); ++frame) {
            // Steps the runtime itself, because a step that waited for the held work would not
            // return before the release.
            rt.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // Lives through all the blocks, since the answers of an owner that has gone are dropped.
    auto owner = std::make_shared<int>(0);
    {
        // Work marked first is taken before the queue: a picked picture read (held busy here)
        // and its code search behind it, after four slow thumbnails.
        WorkLog log;
        // With the hold on, all six pieces are queued before a worker takes the first, so the
        // order of work is decided by the marks and not by timing.
        holdBackgroundWork(true);
        for (int i = 0; i < 4; ++i)
            log.start(owner, "slow" + std::to_string(i), true, {});
        log.start(owner, "picked", true, {.first = true});
        log.start(owner, "search", false, {.first = true});
        holdBackgroundWork(false);
        framesUntilAnswered(log);
        // The search is the only piece that is not busy. It was queued last, yet it is answered
        // while the others are still running or waiting.
        EXPECT_EQ(log.answered, (std::vector<std::string>{"search"}));
        log.release.set_value();
        step();
        // The four slow pieces, the picked one and the search: nothing was lost by being
        // overtaken.
        EXPECT_EQ(log.answered.size(), 6u);
    }
    {
        // With every worker busy on slow pictures started earlier, a picked picture still goes at
        // once and is answered before them.
        WorkLog log;
        log.start(owner, "slow0", true, {});
        log.start(owner, "slow1", true, {});
        // Waits until both slow pieces are really running; being queued would not prove that they
        // occupy the workers.
        while (log.startedSoFar().size() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        log.start(owner, "picked", false, {.first = true});
        framesUntilAnswered(log);
        // The slow pieces cannot finish before the release, so an answer here means that the
        // picked one needed neither of them.
        EXPECT_EQ(log.answered, (std::vector<std::string>{"picked"}));
        log.release.set_value();
        step();
        EXPECT_EQ(log.answered.size(), 3u);
    }
    {
        // With every worker busy on slow pictures and on a picked one, the gallery is still
        // listed at once.
        WorkLog log;
        for (const char* name : {"slow0", "slow1", "picked"}) {
            // Only the picked piece is marked first. One side is made a std::string so that the
            // texts are compared, not the addresses.
            log.start(owner, name, true, {.first = name == std::string("picked")});
            // Each piece must have started before the next is added, so that all three are running
            // when the listing arrives. The check for an empty list comes first, as back() needs
            // an element.
            while (log.startedSoFar().empty() || log.startedSoFar().back() != name)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        log.start(owner, "listing", false, {.first = true, .listing = true});
        // Ten frames of 20 ms, about 200 ms in all, against several seconds in the helper above:
        // the listing has to come promptly, not just at some time.
        for (int frame = 0; frame < 10 && log.answered.empty(); ++frame) {
            rt.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(log.answered, (std::vector<std::string>{"listing"}));
        log.release.set_value();
        step();
        EXPECT_EQ(log.answered.size(), 4u);
    }
}
