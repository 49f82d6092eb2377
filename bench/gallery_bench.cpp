// Opening the gallery picker on a folder of 50,000 pictures: the longest frame of a headless run
// from the tap until the picker is up (the iteration time), and the most CPU time the main thread
// spent in one frame (frame_cpu_ms: on a busy machine a frame also waits for a processor).
#include "bench/WorkDone.h"
#include "platform/Runtime.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/GalleryPicker.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

constexpr int kPictures = 50000;

// The folder, filled once per run with empty picture files (listing reads names and dates only)
// and removed when the benchmark ends; empty when they could not all be written.
const fs::path& bigGallery() {
    static const struct Folder {
        fs::path path = fs::temp_directory_path() / ("gallery_bench_" + std::to_string(::getpid()));
        bool written = true;
        Folder() {
            fs::create_directories(path);
            for (int i = 0; i < kPictures; ++i)
                written = std::ofstream(path / ("photo-" + std::to_string(i) + (i % 2 ? ".jpg" : ".png"))).good() && written;
        }
        ~Folder() { fs::remove_all(path); }
    } folder;
    static const fs::path none;
    return folder.written ? folder.path : none;
}

void BM_LongestFrameWhileTheGalleryIsListed(benchmark::State& state) {
    const fs::path& folder = bigGallery();
    if (!bench::workDone(state, !folder.empty(), "the gallery's pictures could not be written")) return;
    platform::Runtime runtime;
    platform::CameraRoll::setFolder(folder);
    for (auto _ : state) {
        platform::CameraRoll roll;
        roll.browseForImage();
        double longest = 0, mostCpu = 0;
        for (int frames = 0; !runtime.stage().getChildByName(platform::kGalleryPickerName); ++frames) {
            if (!bench::workDone(state, frames <= 10000000, "no picker")) break;
            const auto start = std::chrono::steady_clock::now();
            const double cpu = threadCpuSeconds();
            runtime.step();
            mostCpu = std::max(mostCpu, threadCpuSeconds() - cpu);
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.SetIterationTime(longest);
        state.counters["frame_cpu_ms"] = mostCpu * 1e3;
        // The picker lists every picture: its last page holds the oldest.
        auto picker = runtime.stage().child<platform::Sprite>(platform::kGalleryPickerName);
        auto card = picker ? picker->child<platform::Sprite>("card") : nullptr;
        if (!bench::workDone(state, card && card->getChildByName("photo0") && card->getChildByName("older"),
                             "the picker does not show the gallery's pictures"))
            break;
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
