// Opening a level card from a photo: reading a large photo scaled down, and finding the code;
// refusing huge pictures from their header beside decoding them as the game used to; the longest
// frame while a photo is read off the main thread beside reading it within one frame.
#include "bench/WorkDone.h"
#include "platform/Runtime.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/Loader.h"
#include "qr/QRCode.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* kCardText =
    R"({"name":"bench","levels":[[111,112,121,122,131,132,211,212,221,222,231,232]],"levels_2":[[311]],"startPoints":[[220,400]],"cubePos":[232]})";

// A 4000 x 3000 photo: grey, with the card's code in the middle at 8 pixels a module.
fs::path writePhoto() {
    // Written once and removed when the benchmark ends.
    static const struct TempFile {
        fs::path path = fs::temp_directory_path() / ("media_bench_" + std::to_string(::getpid()) + ".png");
        ~TempFile() { fs::remove(path); }
    } temp;
    const fs::path& file = temp.path;
    if (fs::exists(file)) return file;
    qr::QRCode code;
    code.encode(kCardText);
    const auto qr = code.bitmapData();
    const int scale = 8, left = 2000 - qr->width() * scale / 2, top = 1500 - qr->height() * scale / 2;
    const auto bytes = platform::encodePng(4000, 3000, [&](int y, uint32_t* row) {
        for (int x = 0; x < 4000; ++x) {
            const int qx = (x - left) / scale, qy = (y - top) / scale;
            const bool inside = x >= left && y >= top && qx < qr->width() && qy < qr->height();
            row[x] = inside ? qr->getPixel32(qx, qy) : 0xFF9AA0A8;
        }
    });
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file;
}

void BM_ReadLargePhotoScaled(benchmark::State& state) {
    const fs::path file = writePhoto();
    for (auto _ : state) {
        auto read = platform::readImageFile(file);
        benchmark::DoNotOptimize(read.bitmap);
        if (!bench::workDone(state, read.bitmap != nullptr, "the photo was not read: " + read.error))
            break;
    }
}
BENCHMARK(BM_ReadLargePhotoScaled)->Unit(benchmark::kMillisecond);

void BM_FindCodeInScaledPhoto(benchmark::State& state) {
    const auto photo = platform::readImageFile(writePhoto()).bitmap;
    if (!bench::workDone(state, photo != nullptr, "the photo was not read")) return;
    std::string bytes;
    for (auto _ : state) {
        const bool found = platform::decodeQrBytes(*photo, bytes);
        benchmark::DoNotOptimize(bytes);
        if (!bench::workDone(state, found && bytes == kCardText, "the card's code was not found"))
            break;
    }
}
BENCHMARK(BM_FindCodeInScaledPhoto)->Unit(benchmark::kMillisecond);

// A black 1-bit picture of side x side pixels, as small as such files get (20000 x 20000 is
// about 390 KB), written once per run.
fs::path writeHugePng(int side, bool interlaced) {
    static std::vector<fs::path> written;
    static const struct Cleanup {
        ~Cleanup() {
            for (const auto& f : written) fs::remove(f);
        }
    } cleanup;
    const fs::path file = fs::temp_directory_path() / ("media_bench_" + std::to_string(::getpid()) + "_" +
                                                       std::to_string(side) + (interlaced ? "i" : "") + ".png");
    if (fs::exists(file)) return file;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(side), png_uint_32(side), 1, PNG_COLOR_TYPE_GRAY,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(side + 7) / 8, 0);
    for (int pass = png_set_interlace_handling(png); pass > 0; --pass)
        for (int y = 0; y < side; ++y) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    written.push_back(file);
    return file;
}

// What the game did before pictures were refused by their header: every size up to 30000 a side.
const platform::PictureLimits kNoPixelLimit{.pixels = std::numeric_limits<std::uint64_t>::max(),
                                                .heldWholePixels = std::numeric_limits<std::uint64_t>::max()};

void BM_HugePicture(benchmark::State& state) {
    const bool interlaced = state.range(1) != 0;
    const fs::path file = writeHugePng(int(state.range(0)), interlaced);
    const bool refused = state.range(2) != 0;
    for (auto _ : state) {
        auto read = platform::readImageFile(file, platform::kMaxPhotoSide, refused ? platform::PictureLimits{} : kNoPixelLimit);
        benchmark::DoNotOptimize(read.bitmap);
        const bool answered = refused ? read.error == platform::kPictureTooLarge : read.bitmap != nullptr;
        if (!bench::workDone(state, answered, refused ? "the picture was not refused by its size"
                                                      : "the picture was not decoded: " + read.error))
            break;
    }
}
// side, interlaced, refused by the header (1) or decoded as before (0).
BENCHMARK(BM_HugePicture)
    ->ArgNames({"side", "interlaced", "refused"})
    ->Args({20000, 0, 1})
    ->Args({20000, 0, 0})
    ->Args({8000, 1, 1})
    ->Args({8000, 1, 0})
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The longest frame of a headless run while the 4000 x 3000 photo is picked, read and searched
// for its code as the load screen does it (the iteration time; before, one frame read the photo,
// BM_ReadLargePhotoScaled, and a later one searched it, BM_FindCodeInScaledPhoto).
void BM_LongestFrameWhileAPhotoIsRead(benchmark::State& state) {
    const fs::path file = writePhoto();
    platform::Runtime runtime;
    platform::Loader loader;
    platform::BarcodeDecoder decoder;
    bool done = false;
    loader.contentLoaderInfo().addEventListener(platform::Event::COMPLETE, platform::ListenerKey::tagged(&done, "l"),
                                                [&](platform::Event&) {
                                                    const auto& photo = *loader.content();
                                                    auto white = std::make_shared<platform::BitmapData>(
                                                        photo.width(), photo.height(), true, 0xFFFFFFFF);
                                                    white->draw(photo);
                                                    decoder.decodeFromBitmapData(white);
                                                });
    decoder.addEventListener(platform::BarcodeEvent::SUCCESS, platform::ListenerKey::tagged(&done, "d"),
                             [&](platform::Event&) { done = true; });
    // A photo not read or a code not found ends the run with an error.
    bool failed = false;
    loader.contentLoaderInfo().addEventListener(platform::IOErrorEvent::IO_ERROR,
                                                platform::ListenerKey::tagged(&failed, "l"),
                                                [&](platform::Event&) { failed = true; });
    decoder.addEventListener(platform::BarcodeEvent::FAIL, platform::ListenerKey::tagged(&failed, "d"),
                             [&](platform::Event&) { failed = true; });
    for (auto _ : state) {
        done = false;
        loader.loadFilePromise(std::make_shared<platform::MediaPromise>(file));
        double longest = 0;
        for (int frames = 0; !done; ++frames) {
            if (!bench::workDone(state, !failed && frames <= 10000000,
                                 "the photo was not read or its code not found"))
                break;
            const auto start = std::chrono::steady_clock::now();
            runtime.step();
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        if (!done) break;
        state.SetIterationTime(longest);
    }
}
BENCHMARK(BM_LongestFrameWhileAPhotoIsRead)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
