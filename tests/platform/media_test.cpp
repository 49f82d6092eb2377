#include "platform/Runtime.h"
#include "platform/display/Shapes.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/GalleryFiles.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/Loader.h"
#include "qr/QRCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

BitmapDataPtr gradient(int w, int h) {
    auto b = std::make_shared<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | 0x40);
    return b;
}

// A JPEG as a camera writes one: rows of RGB, fillRow gives each pixel as 0xRRGGBB.
void writeJpeg(const fs::path& file, int w, int h, const std::function<uint32_t(int x, int y)>& color) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_TRUE(out);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, out);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 92, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(std::size_t(w) * 3);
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
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(out);
}

BitmapDataPtr qrBitmap(const std::string& text) {
    qr::QRCode code;
    code.encode(text);
    return code.bitmapData();
}

class Media : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("media_test_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        CameraRoll::setFolder(folder);
        CameraRoll::setDevice({});
    }
    void TearDown() override { fs::remove_all(folder); }

    SpritePtr picker() { return rt.stage().child<Sprite>(kGalleryPickerName); }
    void tapChild(const std::string& name) {
        auto p = picker();
        ASSERT_TRUE(p);
        auto target = p->child<Sprite>("card")->getChildByName(name);
        ASSERT_TRUE(target) << name;
        Rectangle b = target->getBounds(&rt.stage());
        rt.touch(TouchPhase::Begin, b.x + b.width / 2, b.y + b.height / 2);
        rt.touch(TouchPhase::End, b.x + b.width / 2, b.y + b.height / 2);
        rt.step();
    }

    fs::path folder;
    Runtime rt;
};

TEST_F(Media, PngFilesKeepTheirPixels) {
    auto source = gradient(37, 21);
    source->setPixel32(3, 4, 0x80FF0000);
    writeBytes(folder / "a.png", encodePng(*source));
    ReadImage back = readImageFile(folder / "a.png");
    ASSERT_TRUE(back.bitmap) << back.error;
    EXPECT_EQ(back.bitmap->pixels(), source->pixels());
}

TEST_F(Media, LargePhotosAreScaledDownWhileRead) {
    auto big = std::make_shared<BitmapData>(4000, 3000, false, 0xFFFFFFFF);
    big->fillRect({0, 0, 2000, 3000}, 0xFF000000);
    writeBytes(folder / "big.png", encodePng(*big));
    ReadImage read = readImageFile(folder / "big.png");
    ASSERT_TRUE(read.bitmap) << read.error;
    EXPECT_EQ(read.bitmap->width(), 2000);
    EXPECT_EQ(read.bitmap->height(), 1500);
    EXPECT_EQ(read.bitmap->getPixel32(10, 10), 0xFF000000u);
    EXPECT_EQ(read.bitmap->getPixel32(1990, 10), 0xFFFFFFFFu);
    ReadImage small = readImageFile(folder / "big.png", 100);
    ASSERT_TRUE(small.bitmap);
    EXPECT_LE(std::max(small.bitmap->width(), small.bitmap->height()), 100);
}

TEST_F(Media, JpegPhotosAreReadAndScaledDown) {
    // Left half dark blue, right half light: a camera photo of 3000 x 2000.
    writeJpeg(folder / "photo.jpg", 3000, 2000, [](int x, int) { return x < 1500 ? 0x203060u : 0xF0F0E0u; });
    ReadImage read = readImageFile(folder / "photo.jpg");
    ASSERT_TRUE(read.bitmap) << read.error;
    EXPECT_EQ(read.bitmap->width(), 1500);
    EXPECT_EQ(read.bitmap->height(), 1000);
    const auto near = [](uint32_t argb, uint32_t rgb) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 6) return false;
        return (argb >> 24) == 0xFF;
    };
    EXPECT_TRUE(near(read.bitmap->getPixel32(100, 500), 0x203060));
    EXPECT_TRUE(near(read.bitmap->getPixel32(1400, 500), 0xF0F0E0));
    writeJpeg(folder / "small.jpg", 40, 30, [](int, int) { return 0x808080u; });
    ReadImage small = readImageFile(folder / "small.jpg");
    ASSERT_TRUE(small.bitmap);
    EXPECT_EQ(small.bitmap->width(), 40);
}

TEST_F(Media, UnreadableFilesGiveAnErrorNotACrash) {
    auto png = encodePng(*gradient(64, 64));
    writeBytes(folder / "cut.png", std::vector<unsigned char>(png.begin(), png.begin() + long(png.size() / 2)));
    writeBytes(folder / "text.png", {'h', 'e', 'l', 'l', 'o'});
    writeBytes(folder / "cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10});
    writeBytes(folder / "empty.jpg", {});
    for (const char* name : {"cut.png", "text.png", "cut.jpg", "empty.jpg", "missing.png"}) {
        ReadImage r = readImageFile(folder / name);
        EXPECT_FALSE(r.bitmap) << name;
        EXPECT_FALSE(r.error.empty()) << name;
    }
}

TEST_F(Media, NewFilesNeverReplaceOldOnes) {
    writeBytes(folder / "card.png", {'o', 'l', 'd'});
    NewFile a = writeNewFile(folder, "card", ".png", "new1");
    NewFile b = writeNewFile(folder, "card", ".png", "new2");
    EXPECT_EQ(a.path, folder / "card-2.png");
    EXPECT_EQ(b.path, folder / "card-3.png");
    EXPECT_EQ(readBytes(folder / "card.png"), "old");
    EXPECT_EQ(readBytes(a.path), "new1");
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 3) << "no temporary file left behind";
}

TEST_F(Media, AddingABitmapStoresANewPngOnALaterFrame) {
    CameraRoll roll;
    std::vector<std::string> seen;
    for (const char* type : {Event::COMPLETE, ErrorEvent::ERROR})
        roll.addEventListener(type, ListenerKey::tagged(this, type), [&](Event& e) { seen.push_back(e.type()); });
    auto card = gradient(50, 40);
    roll.addBitmapData(card);
    roll.addBitmapData(card);
    EXPECT_TRUE(seen.empty()) << "answered inside the call";
    rt.step();
    ASSERT_EQ(seen, (std::vector<std::string>{Event::COMPLETE, Event::COMPLETE}));
    auto pictures = galleryPictures(folder);
    ASSERT_EQ(pictures.size(), 2u);
    ReadImage back = readImageFile(roll.lastAdded());
    ASSERT_TRUE(back.bitmap);
    EXPECT_EQ(back.bitmap->pixels(), card->pixels());

    writeBytes(folder / "blocker", {'x'});
    CameraRoll::setFolder(folder / "blocker");  // a file where the folder should be
    roll.addBitmapData(card);
    rt.step();
    EXPECT_EQ(seen.back(), ErrorEvent::ERROR);
}

TEST_F(Media, PermissionIsAnsweredLater) {
    CameraRoll roll;
    std::vector<std::string> statuses;
    roll.addEventListener(PermissionEvent::PERMISSION_STATUS, ListenerKey::tagged(this, "p"),
                          [&](Event& e) { statuses.push_back(static_cast<PermissionEvent&>(e).status); });
    roll.requestPermission();
    EXPECT_TRUE(statuses.empty());
    rt.step();
    writeBytes(folder / "blocker", {'x'});
    CameraRoll::setFolder(folder / "blocker");
    roll.requestPermission();
    rt.step();
    EXPECT_EQ(statuses, (std::vector<std::string>{PermissionEvent::GRANTED, PermissionEvent::DENIED}));
}

TEST_F(Media, ThePickerListsPicturesNewestFirstAndAnswersSelectOrCancel) {
    const auto now = fs::file_time_type::clock::now();
    int age = 3;
    for (const char* name : {"old.png", "mid.jpg", "new.png"}) {
        writeBytes(folder / name, encodePng(*gradient(30, 30)));
        fs::last_write_time(folder / name, now - std::chrono::hours(age--));
    }
    writeBytes(folder / "notes.txt", {'x'});
    EXPECT_EQ(galleryPictures(folder),
              (std::vector<fs::path>{folder / "new.png", folder / "mid.jpg", folder / "old.png"}));

    CameraRoll roll;
    std::vector<std::string> seen;
    fs::path picked;
    roll.addEventListener(MediaEvent::SELECT, ListenerKey::tagged(this, "s"), [&](Event& e) {
        seen.push_back(e.type());
        picked = static_cast<MediaEvent&>(e).data->file();
    });
    roll.addEventListener(Event::CANCEL, ListenerKey::tagged(this, "c"), [&](Event& e) { seen.push_back(e.type()); });

    roll.browseForImage();
    EXPECT_FALSE(picker()) << "opens on a later frame";
    rt.step();
    ASSERT_TRUE(picker());
    EXPECT_TRUE(picker()->child<Sprite>("card")->getChildByName("photo2"));
    tapChild("photo1");
    EXPECT_FALSE(picker());
    EXPECT_EQ(seen, (std::vector<std::string>{MediaEvent::SELECT}));
    EXPECT_EQ(picked, folder / "mid.jpg");

    roll.browseForImage();
    rt.step();
    tapChild("cancel");
    EXPECT_FALSE(picker());
    EXPECT_EQ(seen.back(), Event::CANCEL);
}

TEST_F(Media, ThePickerPagesThroughManyPictures) {
    for (int i = 0; i < 11; ++i) writeBytes(folder / ("p" + std::to_string(i) + ".png"), encodePng(*gradient(8, 8)));
    CameraRoll roll;
    roll.browseForImage();
    rt.step();
    auto card = [&] { return picker()->child<Sprite>("card"); };
    EXPECT_TRUE(card()->getChildByName("photo8"));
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
    rt.step();
    ASSERT_TRUE(loader.content());
    EXPECT_EQ(loader.content()->width(), 20);
    loader.loadFilePromise(std::make_shared<MediaPromise>(folder / "b.png"));
    loader.loadFilePromise(nullptr);
    rt.step();
    EXPECT_EQ(seen, (std::vector<std::string>{Event::COMPLETE, IOErrorEvent::IO_ERROR, IOErrorEvent::IO_ERROR}));
}

TEST_F(Media, TheDecoderGivesTheEncodedBytesOnALaterFrame) {
    const std::string text = R"({"name":"d\u011f","levels":[[111,112]],"levels_2":[[]],"startPoints":[[220,400]],"cubePos":[112]})";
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
    photo->fillRect({0, 0, 900, 120}, 0xFF808890);
    Matrix m;
    m.scale(2, 2);
    m.translate(200, 150);
    photo->draw(*code, m);
    decoder.decodeFromBitmapData(photo);
    decoder.decodeFromBitmapData(std::make_shared<BitmapData>(300, 300, false, 0xFFFFFFFF));
    decoder.decodeFromBitmapData(nullptr);
    EXPECT_TRUE(types.empty()) << "answered inside the call";
    rt.step();
    EXPECT_EQ(types, (std::vector<std::string>{BarcodeEvent::SUCCESS, BarcodeEvent::FAIL, BarcodeEvent::FAIL}));
    EXPECT_EQ(data[0], text);

    std::string bytes;
    ASSERT_TRUE(decodeQrBytes(*qrBitmap("caf\xc3\xa9"), bytes));
    EXPECT_EQ(bytes, "caf\xe9") << "binary mode: the byte written, not a guessed text encoding";
}

}  // namespace
