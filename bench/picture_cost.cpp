// The CPU time and peak memory of reading one picture as the load screen does (read, scaled
// down, drawn over white, searched for a code), one picture a process:
//
//   picture_cost write DIR      writes the hostile pictures, honest ones at the size limits and
//                               honest photos of every common coding (those not in DIR yet)
//   picture_cost read FILE      reads FILE and prints its outcome, CPU seconds and peak MB, and
//                               the CPU seconds of the read alone beside those it may take
//   picture_cost together PICK THUMB...   reads PICK as the picked picture and the others as
//                               thumbnails, all at once on the game's workers; prints peak MB
//   picture_cost arithmetic FILE   the least arithmetic-coded data a sample FILE is read with
//   picture_cost quit FILE      ends the run 0.3 s into reading FILE as the picked picture;
//                               prints how long the end took and the threads left after it
#include "bench/hostile_pictures.h"
#include "platform/Runtime.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/PictureReads.h"

#include <png.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

hostile::Bytes noisyJpeg(int side, bool arithmetic = false, bool progressive = false,
                         bool subsampled = true) {
    std::mt19937 random(7);
    return hostile::jpegBytes({.width = side,
                               .height = side,
                               .components = 3,
                               .quality = 95,
                               .arithmetic = arithmetic,
                               .progressive = progressive,
                               .subsampled = subsampled},
                              [&](int, int, int) { return std::uint8_t(random()); });
}

// What a 16-bit (or 8-bit) PNG holds: random bytes (stored, as deflate keeps noise), zeros, or a
// photo's: smooth high bytes, noisy low ones (deflated a byte at a time).
enum class PngContent { Noise, Zeros, Photo };

// A side x side PNG, RGB or RGBA, written a row at a time.
void writePng(const fs::path& file, int side, int depth, PngContent content, bool alpha = false) {
    std::mt19937 random(7);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_compression_level(png, content == PngContent::Noise ? 1 : 6);
    if (content == PngContent::Photo) png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), depth,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(side) * (alpha ? 4 : 3) * depth / 8);
    for (int y = 0; y < side; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = content == PngContent::Zeros                  ? 0
                     : content == PngContent::Photo && i % 2 == 0 ? png_byte(i / 64)
                                                                   : png_byte(random());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// Writes each picture not in the folder yet.
void writeAll(const fs::path& dir) {
    fs::create_directories(dir);
    const auto put = [&](const char* name, const std::function<void(const fs::path&)>& write) {
        if (!fs::exists(dir / name)) write(dir / name);
    };
    const auto bytes = [](const std::function<hostile::Bytes()>& make) {
        return [make](const fs::path& file) { hostile::writeBytes(file, make()); };
    };
    put("text-length-2gb.png", bytes(hostile::pngTextLengthBomb));
    put("inflates-1gb.png", bytes([] { return hostile::pngInflateBomb(1024); }));
    put("end-marker-2gb-on.jpg",
        [](const fs::path& f) { hostile::writeSparseJpeg(f, 2ull << 30); });
    put("scans-1000.jpg", bytes([] { return hostile::scanFloodJpeg(4096, 1000); }));
    put("scans-20000.jpg", bytes([] { return hostile::scanFloodJpeg(4096, 20000); }));
    put("finder-grid.png", bytes([] { return platform::encodePng(*hostile::finderGrid()); }));
    put("sides-2pow31.png",
        bytes([] { return hostile::pngHeaderOnly(1u << 31, 1u << 31, false); }));
    put("noise-8192-8bit.png",
        [](const fs::path& f) { writePng(f, 8192, 8, PngContent::Noise); });
    put("noise-8192-16bit.png",
        [](const fs::path& f) { writePng(f, 8192, 16, PngContent::Noise); });
    put("noise-8192-16bit-rgba.png",
        [](const fs::path& f) { writePng(f, 8192, 16, PngContent::Noise, true); });
    put("zeros-8192-16bit-rgba.png",
        [](const fs::path& f) { writePng(f, 8192, 16, PngContent::Zeros, true); });
    put("photo-8192-16bit-rgba.png",
        [](const fs::path& f) { writePng(f, 8192, 16, PngContent::Photo, true); });
    put("noise-8192.jpg", bytes([] { return noisyJpeg(8192); }));
    put("noise-8192-arithmetic.jpg", bytes([] { return noisyJpeg(8192, true); }));
    put("noise-4096-progressive.jpg", bytes([] { return noisyJpeg(4096, false, true); }));
    put("noise-4096-progressive-444.jpg",
        bytes([] { return noisyJpeg(4096, false, true, false); }));
    put("noise-4096-progressive-arithmetic.jpg",
        bytes([] { return noisyJpeg(4096, true, true); }));
    // Honest photos of every common coding: 12 and 24 megapixels, and 16 for those held whole.
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {{"12mp", 4000, 3000}, {"24mp", 6000, 4000}, {"16mp", 4608, 3456}};
    for (const auto& size : sizes) {
        const std::string at = std::string("photo-") + size.name;
        const bool whole = size.width == 4608;
        const int w = size.width, h = size.height;
        for (const bool arithmetic : {false, true})
            for (const bool subsampled : {true, false}) {
                const std::string coding = std::string(arithmetic ? "-arithmetic" : "") +
                                           (subsampled ? "-420" : "-444");
                if (!whole)
                    put((at + "-baseline" + coding + ".jpg").c_str(), bytes([=] {
                            return hostile::photoJpeg(w, h, arithmetic, false, subsampled);
                        }));
                if (std::uint64_t(w) * h <= platform::PictureLimits{}.heldWholePixels)
                    put((at + "-progressive" + coding + ".jpg").c_str(),
                        bytes([=] {
                            return hostile::photoJpeg(w, h, arithmetic, true, subsampled);
                        }));
            }
        for (const int depth : {8, 16})
            for (const bool interlaced : {false, true})
                if (interlaced || !whole)
                    put((at + "-" + std::to_string(depth) + "bit" +
                         (interlaced ? "-interlaced" : "") + ".png")
                            .c_str(),
                        bytes([=] { return hostile::photoPng(w, h, depth, interlaced); }));
    }
}

double cpuSeconds(const rusage& u) {
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The pixels a PNG or JPEG header announces; 0 for anything else.
std::uint64_t announcedPixels(const fs::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return 0;
    unsigned char head[24] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, in);
    std::uint64_t pixels = 0;
    if (got == sizeof head && png_sig_cmp(head, 0, 8) == 0) {
        const auto be32 = [&](int at) {
            return std::uint64_t(head[at]) << 24 | std::uint64_t(head[at + 1]) << 16 |
                   std::uint64_t(head[at + 2]) << 8 | head[at + 3];
        };
        if (platform::pictureFits(be32(16), be32(20), false)) pixels = be32(16) * be32(20);
    } else if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8) {
        std::rewind(in);
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, in);
        if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK)
            pixels = std::uint64_t(cinfo.image_width) * cinfo.image_height;
        jpeg_destroy_decompress(&cinfo);
    }
    std::fclose(in);
    return pixels;
}

// Tells that the work the figures are of cannot happen; the command then exits with 1.
int notDone(const std::string& what) {
    std::fprintf(stderr, "picture_cost: %s; no figure\n", what.c_str());
    return 1;
}

// A picture to read must be a file: a path that is none gives no figure of a read.
bool isFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

int readOne(const fs::path& file) {
    if (!isFile(file)) return notDone(file.string() + " is no file");
    // Only pictures with a header a decoder accepts get here: the hostile ones are made so.
    const std::uint64_t pixels = announcedPixels(file);
    const platform::PictureLimits limits;
    const double budget =
        limits.cpuSeconds + limits.cpuSecondsPerMegapixel * double(pixels) / 1e6;
    rusage before{}, readEnd{}, after{};
    getrusage(RUSAGE_SELF, &before);
    std::string outcome;
    const platform::ReadImage read = platform::readImageFile(file);
    getrusage(RUSAGE_SELF, &readEnd);
    if (!read.bitmap) {
        outcome = "refused: " + read.error;
    } else {
        auto white = std::make_shared<platform::BitmapData>(
            read.bitmap->width(), read.bitmap->height(), true, 0xFFFFFFFF);
        white->draw(*read.bitmap);
        std::string bytes;
        outcome = std::to_string(read.bitmap->width()) + "x" +
                  std::to_string(read.bitmap->height()) +
                  (platform::decodeQrBytes(*white, bytes) ? ", code found" : ", no code");
    }
    getrusage(RUSAGE_SELF, &after);
    const double readCpu = cpuSeconds(readEnd) - cpuSeconds(before);
    std::printf("%-24s %6.2f s CPU %6ld MB peak  read %.2f s of its %.2f s (%.1fx)  %s\n",
                file.filename().c_str(), cpuSeconds(after) - cpuSeconds(before),
                after.ru_maxrss / 1024, readCpu, budget, budget / std::max(readCpu, 1e-3),
                outcome.c_str());
    return 0;
}

// The least arithmetic-coded data a coded sample (PictureLimits::arithmeticBytesPerSample) with
// which the file is read, to within 1%, found by halving.
int leastArithmeticData(const fs::path& file) {
    double refused = 0, read = 4;
    const platform::PictureLimits most{.cpuSeconds = 1e9, .arithmeticBytesPerSample = read};
    if (!platform::readImageFile(file, platform::kMaxPhotoSide, most).bitmap)
        return notDone(file.string() + " is not read even with " + std::to_string(read) +
                       " bytes a sample");
    while (read - refused > read / 100) {
        const double tried = (refused + read) / 2;
        const platform::PictureLimits limits{.cpuSeconds = 1e9, .arithmeticBytesPerSample = tried};
        (platform::readImageFile(file, platform::kMaxPhotoSide, limits).bitmap ? read : refused) =
            tried;
    }
    std::printf("%-24s read with %.3f bytes a sample, of the %.3f allowed (%.1fx)\n",
                file.filename().c_str(), read, platform::PictureLimits{}.arithmeticBytesPerSample,
                platform::PictureLimits{}.arithmeticBytesPerSample / read);
    return 0;
}

// Reads as the picker and the load screen do: the picked picture first, thumbnails beside it.
int readTogether(int count, char** files) {
    for (int i = 0; i < count; ++i)
        if (!isFile(files[i])) return notDone(std::string(files[i]) + " is no file");
    auto owner = std::make_shared<int>(0);
    std::vector<std::string> outcomes(static_cast<std::size_t>(count));
    {
        platform::Runtime runtime;
        for (int i = 0; i < count; ++i)
            platform::runInBackground(
                owner,
                [file = fs::path(files[i]), i] {
                    if (i > 0)
                        return platform::ReadImage{platform::readThumbnail(file).bitmap, "no thumbnail"};
                    return platform::readPhoto(file);
                },
                [&outcomes, i](platform::ReadImage read) {
                    outcomes[std::size_t(i)] = read.bitmap ? "read" : "refused: " + read.error;
                },
                {.first = i == 0});
        platform::settleBackgroundWork();
        runtime.step();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d pictures at once: %.2f s CPU %ld MB peak\n", count, cpuSeconds(usage),
                usage.ru_maxrss / 1024);
    for (int i = 0; i < count; ++i)
        std::printf("  %s: %s\n", files[i], outcomes[std::size_t(i)].c_str());
    return 0;
}

int threadsOfTheProcess() {
    int threads = 0;
    for (auto entry = fs::directory_iterator("/proc/self/task"); entry != fs::directory_iterator();
         ++entry)
        ++threads;
    return threads;
}

int quitWhileReading(const fs::path& file) {
    if (!isFile(file)) return notDone(file.string() + " is no file");
    auto owner = std::make_shared<int>(0);
    auto runtime = std::make_unique<platform::Runtime>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    platform::runInBackground(
        owner,
        [file, finished] {
            auto read = platform::readImageFile(file);
            *finished = true;
            return read;
        },
        [](platform::ReadImage) {}, {.first = true});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A read over before the end is no figure of ending a run while a picture is read.
    if (*finished) return notDone(file.string() + " was read within 300 ms");
    const auto start = std::chrono::steady_clock::now();
    runtime.reset();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("end of the run: %.1f ms; threads left after it: %d\n", ms,
                threadsOfTheProcess() - 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "together") == 0) return readTogether(argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "quit") == 0) return quitWhileReading(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        writeAll(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) return readOne(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "arithmetic") == 0) return leastArithmeticData(argv[2]);
    std::fprintf(stderr, "usage: picture_cost write DIR | read FILE | together PICK THUMB... | "
                         "quit FILE | arithmetic FILE\n");
    return 2;
}
