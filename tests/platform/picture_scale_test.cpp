// Pictures read at the size they are shown: a camera's JPEG at the decoder's scale nearest above
// a thumbnail's or a pick's size, the same picture as a whole decode reduced; a picture decoded
// whole at any size read once for its thumbnail and its pick.
#include "bench/hostile_pictures.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/FileReads.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/Loader.h"
#include "platform/media/PictureReads.h"
#include "platform/render/Bitmap.h"
#include "qr/QRCode.h"

#include "tests/platform/GalleryFolderFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Size {
    int width, height;
};

// Smooth shades with a few hard edges, as a photo's.
std::uint8_t shade(int x, int y, int k) {
    const int band = (x / 97 + y / 61) % 3 == 0 ? 90 : 0;
    return std::uint8_t((x / 7 + y / 11 + k * 60 + band) & 0xFF);
}

// A camera photo: shades, with a card's code in the middle at `scale` times its drawn size.
hostile::Bytes cameraPhoto(int width, int height, const std::string& code = "", int scale = 8,
                           bool progressive = false, bool arithmetic = false) {
    BitmapDataPtr qr;
    if (!code.empty()) {
        qr::QRCode encoder;
        encoder.encode(code);
        qr = encoder.bitmapData();
    }
    const int side = qr ? (qr->width() + 16) * scale : 0;
    const int left = (width - side) / 2, top = (height - side) / 2;
    return hostile::jpegBytes(
        {.width = width,
         .height = height,
         .quality = 90,
         .arithmetic = arithmetic,
         .progressive = progressive},
        [&](int x, int y, int k) {
            if (!qr || x < left || y < top || x >= left + side || y >= top + side)
                return shade(x, y, k);
            // The code inside a white margin.
            const int qx = (x - left) / scale - 8, qy = (y - top) / scale - 8;
            const bool dark = qx >= 0 && qy >= 0 && qx < qr->width() && qy < qr->height() &&
                              (qr->getPixel32(qx, qy) & 0xFF) < 128;
            return std::uint8_t(dark ? 0 : 255);
        });
}

class PictureScale : public GalleryFolderFixture {
protected:
    PictureScale() : GalleryFolderFixture("picture_scale_test_") {}
    void TearDown() override {
        file_reads::forget();
        GalleryFolderFixture::TearDown();
    }
    fs::path write(const std::string& name, const hostile::Bytes& bytes) {
        hostile::writeBytes(folder / name, bytes);
        return folder / name;
    }
    // The thumbnail the picker shows of `file`, once read.
    BitmapDataPtr thumbnailShown(const fs::path& file) {
        showGalleryPicker(rt.stage(), {{file}, 0}, {});
        step();
        auto tile = picker()->child<Sprite>("card")->child<Sprite>("photo0");
        auto shown = tile->child<Bitmap>("picture");
        tapChild("cancel");
        return shown ? shown->bitmapData() : nullptr;
    }
};

// Mean and largest difference of two bitmaps' channels.
struct Difference {
    double mean = 0;
    int largest = 0;
};
Difference difference(const BitmapData& a, const BitmapData& b) {
    Difference d;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        for (int shift : {0, 8, 16, 24}) {
            const int step =
                std::abs(int(a.pixels()[i] >> shift & 0xFF) - int(b.pixels()[i] >> shift & 0xFF));
            d.mean += step;
            d.largest = std::max(d.largest, step);
        }
    d.mean /= double(a.pixels().size() * 4);
    return d;
}

}  // namespace

// A camera's JPEG is decoded for its thumbnail at the decoder's least scale (eighths) that covers
// the thumbnail, a fraction of its pixels; a picture decoded whole at any size is read at photo
// size, so that a pick shares the read.
TEST_F(PictureScale, ThumbnailsAreDecodedAtTheDecodersScaleNearestAboveThem) {
    const struct {
        std::string name;
        hostile::Bytes bytes;
        Size decoded, thumbnail;
    } cases[] = {
        {"12mp.jpg", cameraPhoto(4000, 3000), {500, 375}, {250, 188}},
        {"24mp.jpg", cameraPhoto(6000, 4000), {750, 500}, {250, 167}},
        {"small.jpg", cameraPhoto(640, 480), {240, 180}, {214, 160}},
        {"progressive.jpg", cameraPhoto(1200, 900, "", 8, true), {1200, 900}, {240, 180}},
        {"arithmetic.jpg", cameraPhoto(1200, 900, "", 8, false, true), {1200, 900}, {240, 180}},
        {"card.png", hostile::photoPng(1200, 900, 8, false, shade), {1200, 900}, {240, 180}},
    };
    for (const auto& c : cases) {
        const fs::path file = write(c.name, c.bytes);
        const std::uint64_t before = pixelsDecoded();
        const BitmapDataPtr thumbnail = thumbnailShown(file);
        ASSERT_TRUE(thumbnail) << c.name;
        EXPECT_EQ(pixelsDecoded() - before, std::uint64_t(c.decoded.width) * c.decoded.height)
            << c.name;
        EXPECT_EQ(thumbnail->width(), c.thumbnail.width) << c.name;
        EXPECT_EQ(thumbnail->height(), c.thumbnail.height) << c.name;
    }
}

// A pick of a camera photo is decoded at the decoder's scale nearest above the photo's size
// (halved, a third...), reduced from there, and its card's code is found.
TEST_F(PictureScale, APickIsDecodedAtTheScaleNearestAboveThePhotoSizeAndItsCodeIsFound) {
    const struct {
        int width, height;
        Size decoded, photo;
    } cases[] = {
        {4000, 3000, {2000, 1500}, {2000, 1500}},
        {4032, 3024, {2016, 1512}, {2016, 1512}},
        {6000, 4000, {2250, 1500}, {2000, 1334}},
        {1600, 1200, {1600, 1200}, {1600, 1200}},
    };
    const std::string code = R"({"name":"photo of a card","levels":[[111]]})";
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.width) + ".jpg";
        const fs::path file = write(name, cameraPhoto(c.width, c.height, code, 3));
        Loader loader;
        const std::uint64_t before = pixelsDecoded();
        loader.loadFilePromise(std::make_shared<MediaPromise>(file));
        step();
        ASSERT_TRUE(loader.content()) << name;
        EXPECT_EQ(pixelsDecoded() - before, std::uint64_t(c.decoded.width) * c.decoded.height)
            << name;
        EXPECT_EQ(loader.content()->width(), c.photo.width) << name;
        EXPECT_EQ(loader.content()->height(), c.photo.height) << name;
        std::string found;
        EXPECT_TRUE(decodeQrBytes(*loader.content(), found)) << name;
        EXPECT_EQ(found, code) << name;
    }
}

// Read at the decoder's scale, a photo is the same picture as decoded whole and reduced: the same
// size, every channel within a few steps on average.
TEST_F(PictureScale, AScaledReadIsTheWholeDecodeReduced) {
    const struct {
        int width, height, side;
    } cases[] = {
        {2400, 1800, 1200},  // halved by the decoder
        {3000, 2000, 1024},  // 3/8, then reduced to a third of the photo
        {2400, 1800, 256},   // 1/8, then reduced to a tenth
    };
    for (const auto& c : cases) {
        const fs::path file = write("photo.jpg", cameraPhoto(c.width, c.height));
        const BitmapDataPtr scaled = readImageFile(file, c.side).bitmap;
        const BitmapDataPtr whole = readImageFile(file, std::max(c.width, c.height)).bitmap;
        ASSERT_TRUE(scaled && whole);
        ASSERT_EQ(whole->width(), c.width);
        const BitmapDataPtr reduced = reduceBitmap(*whole, c.side);
        ASSERT_EQ(scaled->width(), reduced->width()) << c.side;
        ASSERT_EQ(scaled->height(), reduced->height()) << c.side;
        const Difference d = difference(*scaled, *reduced);
        EXPECT_LT(d.mean, 2.0) << c.side;
        EXPECT_LT(d.largest, 96) << c.side;
    }
}

// Each pixel of a reduced picture is the average of the area it covers, whole pixels and parts
// of them alike; a transparent pixel lends it no colour.
TEST(RowReducer, AveragesTheAreaEachPixelCovers) {
    const struct {
        std::vector<std::uint32_t> row;
        int side;
        std::vector<std::uint32_t> reduced;
    } cases[] = {
        {{0xFF000000, 0xFFFFFFFF}, 1, {0xFF808080}},
        {{0xFF000000, 0xFFFFFFFF, 0xFF000000}, 2, {0xFF555555, 0xFF555555}},
        {{0xFF000000, 0xFF000000, 0xFFFFFFFF}, 2, {0xFF000000, 0xFFAAAAAA}},
        {{0xFFFF0000, 0x0000FF00}, 1, {0x80FF0000}},
        {{0x00000000, 0x00FFFFFF}, 1, {0x00000000}},
    };
    for (const auto& c : cases) {
        BitmapData row(int(c.row.size()), 1, true, 0);
        row.pixels() = c.row;
        const BitmapDataPtr reduced = reduceBitmap(row, c.side);
        EXPECT_EQ(reduced->pixels(), c.reduced) << c.row.size() << " to " << c.side;
    }
}

// A pick of a picture whose thumbnail is being read takes that read over where the read is at
// photo size (a picture decoded whole at any size): the file is opened once. A camera's JPEG,
// whose thumbnail is read small, is read again for the pick, at photo size.
TEST_F(PictureScale, APickSharesTheThumbnailsReadOnlyWhereItIsAtPhotoSize) {
    const struct {
        std::string name;
        hostile::Bytes bytes;
        int opens;
    } cases[] = {
        {"progressive.jpg", cameraPhoto(1200, 900, "", 8, true), 1},
        {"arithmetic.jpg", cameraPhoto(1200, 900, "", 8, false, true), 1},
        {"camera.jpg", cameraPhoto(1200, 900), 2},
    };
    for (const auto& c : cases) {
        const fs::path file = write(c.name, c.bytes);
        // Past the first bytes the reader takes: the read has chosen its size when it stalls.
        ASSERT_GT(c.bytes.size(), (1u << 16) + 1000) << c.name;
        file_reads::watch(file, c.bytes.size() - 1000);
        Loader loader;
        showGalleryPicker(rt.stage(), {{file}, 0}, {});
        step();
        ASSERT_TRUE(file_reads::untilStalled(1)) << c.name;
        loader.loadFilePromise(std::make_shared<MediaPromise>(file));
        // Settled once the pick waits for the read under way, or stalls in a read of its own.
        step();
        EXPECT_EQ(file_reads::stalled(), c.opens) << c.name;
        file_reads::lift();
        step();
        ASSERT_TRUE(loader.content()) << c.name;
        EXPECT_EQ(loader.content()->width(), 1200) << c.name << ": at photo size";
        EXPECT_EQ(file_reads::opens(file), c.opens) << c.name;
        tapChild("cancel");
        file_reads::forget();
    }
}
