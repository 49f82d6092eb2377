// Opening the gallery picker on a folder of 50,000 pictures: the longest frame of a headless run
// from the tap until the picker is up (the iteration time).
#include "platform/Runtime.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/GalleryPicker.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 50000;

// The folder, filled once per run with empty picture files (listing reads names and dates only)
// and removed when the benchmark ends.
const fs::path& bigGallery() {
    static const struct Folder {
        fs::path path = fs::temp_directory_path() / ("gallery_bench_" + std::to_string(::getpid()));
        Folder() {
            fs::create_directories(path);
            for (int i = 0; i < kPictures; ++i)
                std::ofstream(path / ("photo-" + std::to_string(i) + (i % 2 ? ".jpg" : ".png")));
        }
        ~Folder() { fs::remove_all(path); }
    } folder;
    return folder.path;
}

void BM_LongestFrameWhileTheGalleryIsListed(benchmark::State& state) {
    const fs::path& folder = bigGallery();
    platform::Runtime runtime;
    platform::CameraRoll::setFolder(folder);
    for (auto _ : state) {
        platform::CameraRoll roll;
        roll.browseForImage();
        double longest = 0;
        for (int frames = 0; !runtime.stage().getChildByName(platform::kGalleryPickerName); ++frames) {
            if (frames > 10000000) {
                state.SkipWithError("no picker");
                break;
            }
            const auto start = std::chrono::steady_clock::now();
            runtime.step();
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.SetIterationTime(longest);
        if (auto picker = runtime.stage().getChildByName(platform::kGalleryPickerName))
            runtime.stage().removeChild(picker.get());
    }
}
BENCHMARK(BM_LongestFrameWhileTheGalleryIsListed)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
