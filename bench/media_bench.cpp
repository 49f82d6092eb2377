// Opening a level card from a photo: reading a large photo scaled down, and finding the code.
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/ImageFiles.h"
#include "qr/QRCode.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    }
}
BENCHMARK(BM_ReadLargePhotoScaled)->Unit(benchmark::kMillisecond);

void BM_FindCodeInScaledPhoto(benchmark::State& state) {
    const auto photo = platform::readImageFile(writePhoto()).bitmap;
    std::string bytes;
    for (auto _ : state) {
        if (!platform::decodeQrBytes(*photo, bytes)) state.SkipWithError("no code found");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_FindCodeInScaledPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
