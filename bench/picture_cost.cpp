// The CPU time and peak memory of reading one picture as the load screen does (read, scaled
// down, drawn over white, searched for a code), one picture a process:
//
//   picture_cost write DIR      writes the hostile pictures and honest ones at the size limits
//   picture_cost read FILE      reads FILE and prints its outcome, CPU seconds and peak MB
#include "bench/hostile_pictures.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/ImageFiles.h"

#include <png.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

namespace fs = std::filesystem;

hostile::Bytes noisyJpeg(int side) {
    std::mt19937 random(7);
    return hostile::jpegBytes({.width = side, .height = side, .components = 3, .quality = 95},
                              [&](int, int, int) { return std::uint8_t(random()); });
}

// Noise as a PNG of 8 or 16 bits a channel, written a row at a time.
void writeNoisyPng(const fs::path& file, int side, int depth) {
    std::mt19937 random(7);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), depth, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(side) * 3 * depth / 8);
    for (int y = 0; y < side; ++y) {
        for (auto& b : row) b = png_byte(random());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

void writeAll(const fs::path& dir) {
    fs::create_directories(dir);
    hostile::writeBytes(dir / "text-length-2gb.png", hostile::pngTextLengthBomb());
    hostile::writeBytes(dir / "inflates-1gb.png", hostile::pngInflateBomb(1024));
    hostile::writeSparseJpeg(dir / "end-marker-2gb-on.jpg", 2ull << 30);
    hostile::writeBytes(dir / "scans-1000.jpg", hostile::scanFloodJpeg(4096, 1000));
    hostile::writeBytes(dir / "scans-20000.jpg", hostile::scanFloodJpeg(4096, 20000));
    hostile::writeBytes(dir / "finder-grid.png", platform::encodePng(*hostile::finderGrid()));
    hostile::writeBytes(dir / "sides-2pow31.png",
                        hostile::pngHeaderOnly(1u << 31, 1u << 31, false));
    writeNoisyPng(dir / "noise-8192-8bit.png", 8192, 8);
    writeNoisyPng(dir / "noise-8192-16bit.png", 8192, 16);
    hostile::writeBytes(dir / "noise-8192.jpg", noisyJpeg(8192));
}

double cpuSeconds(const rusage& u) {
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int readOne(const fs::path& file) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    std::string outcome;
    const platform::ReadImage read = platform::readImageFile(file);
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
    std::printf("%-24s %6.2f s CPU %6ld MB peak  %s\n", file.filename().c_str(),
                cpuSeconds(after) - cpuSeconds(before), after.ru_maxrss / 1024, outcome.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) {
        writeAll(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) return readOne(argv[2]);
    std::fprintf(stderr, "usage: picture_cost write DIR | picture_cost read FILE\n");
    return 2;
}
