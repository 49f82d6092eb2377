// Start-up of the root timeline, and single frames (advance and draw) of the intro logo, the
// menu's entrance and the level select's preview.
#include "bench/WorkDone.h"
#include "platform/Platform.h"
#include "shell/Screens.h"
#include "shell/Shell.h"
#include "shell/levelselect/LevelSelect.h"
#include "shell/symbols/LogoIntro.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

std::filesystem::path benchFolder() {
    auto folder = std::filesystem::temp_directory_path() /
                  ("shell_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Frame 1 of a launch: fields, both level packs, sounds, saved state, sign-in.
void BM_StartUp(benchmark::State& state) {
    const auto folder = benchFolder();
    shell::registerShellSymbols();
    bool started = true;
    for (auto _ : state) {
        platform::Runtime rt;  // a fresh run: silent mixer, no tweens
        platform::SharedObject::setDataDirectory(folder);
        auto root = platform::make<shell::MainTimeline>();
        benchmark::DoNotOptimize(root.get());
        started = started && root->progress.pack() && !root->progress.pack()->levels.empty();
    }
    bench::workDone(state,
                    started && std::filesystem::exists(folder / "vantu_local_data.json"),
                    "the start did not build its packs or save its state");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

// The logo while its cubes drop in: one advance and one render of the stage.
void BM_IntroLogoFrame(benchmark::State& state) {
    shell::registerShellSymbols();
    platform::Runtime rt;
    platform::Renderer renderer(state.range(0));
    auto logo = platform::Symbols::create(shell::LogoIntro::kClassName);
    rt.stage().addChild(logo);
    auto* clip = dynamic_cast<platform::MovieClip*>(logo.get());
    if (!bench::workDone(state, clip != nullptr, "no logo clip")) return;
    long advanced = 0;
    for (auto _ : state) {
        if (clip->currentFrame() >= 140) clip->gotoAndPlay(20);
        const int before = clip->currentFrame();
        rt.step();
        benchmark::DoNotOptimize(renderer.render(rt.stage()).pixels.data());
        advanced += clip->currentFrame() != before;
    }
    bench::workDone(state, advanced == state.iterations(), "the logo did not play");
}
BENCHMARK(BM_IntroLogoFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A launched game whose screens are installed, past the intro.
std::shared_ptr<shell::MainTimeline> launchedGame(const std::filesystem::path& folder) {
    platform::SharedObject::setDataDirectory(folder);
    shell::registerShellSymbols();
    auto root = platform::make<shell::MainTimeline>();
    shell::installShellScreens(*root);
    return root;
}

// The menu while its centre button slides in and grows and its items fly out (2.7 s), again
// and again.
void BM_MenuEntranceFrame(benchmark::State& state) {
    const auto folder = benchFolder();
    platform::Runtime rt;
    auto root = launchedGame(folder);
    rt.setRoot(root);
    platform::Renderer renderer(state.range(0));
    constexpr int kEntranceFrames = 170;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % kEntranceFrames == 0) {
            root->screens.fromWhere = 5;
            root->gotoAndStop(6);
            root->gotoAndStop(2);
        }
        rt.step();
        benchmark::DoNotOptimize(renderer.render(rt.stage()).pixels.data());
    }
    bench::workDone(state, root->currentFrame() == 2 && root->clips.playButton,
                    "the menu did not open");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_MenuEntranceFrame)->Arg(2)->Unit(benchmark::kMillisecond);

// The level select showing the first pack's largest level while its preview shrinks and grows
// again, over and over.
void BM_LevelSelectPreviewFrame(benchmark::State& state) {
    const auto folder = benchFolder();
    platform::Runtime rt;
    auto root = launchedGame(folder);
    rt.setRoot(root);
    int largest = 1;
    for (size_t i = 0; i < root->progress.pack()->levels.size(); ++i)
        if (root->progress.pack()->levels[i].size() >
            root->progress.pack()->levels[size_t(largest - 1)].size())
            largest = int(i) + 1;
    root->progress.placeAt(1, largest, largest);
    root->progress.keepPackPlace();
    root->screens.fromWhere = 5;
    root->gotoAndStop(3);
    auto* screen = dynamic_cast<shell::LevelSelect*>(root->screens.screen(3));
    if (!bench::workDone(state, screen && root->currentFrame() == 3, "no level select")) return;
    platform::Renderer renderer(state.range(0));
    constexpr int kRebuildFrames = 62;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kRebuildFrames == 0) screen->gotoLevel(largest);
        rt.step();
        benchmark::DoNotOptimize(renderer.render(rt.stage()).pixels.data());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LevelSelectPreviewFrame)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
