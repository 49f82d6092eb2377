// Start-up of the root timeline, and one frame of the intro logo (advance and draw).
#include "platform/Platform.h"
#include "shell/Shell.h"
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
    for (auto _ : state) {
        platform::Runtime rt;  // a fresh run: silent mixer, no tweens
        platform::SharedObject::setDataDirectory(folder);
        auto root = platform::make<shell::MainTimeline>();
        benchmark::DoNotOptimize(root.get());
    }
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
    for (auto _ : state) {
        if (clip->currentFrame() >= 140) clip->gotoAndPlay(20);
        rt.step();
        benchmark::DoNotOptimize(renderer.render(rt.stage()).pixels.data());
    }
}
BENCHMARK(BM_IntroLogoFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
