// What saving costs the game, measured on the disk of the folder given (one case a process, so
// that the peak memory printed is that case's):
//
//   save_cost record DIR             a 5 MB record with another tool's key (a flat array of 2.5
//                                    million zeros), written after each of 20 settings changes:
//                                    the file's size after each, and lastLevel at the next start
//   save_cost leaderboard DIR KIND   a score reported at a solve with leaderboards.json as KIND
//                                    ("plain": a best score; "nested": a best score beside 40 KB
//                                    nested 20,000 deep): the time of that frame, peak memory,
//                                    the file's size after
//   save_cost progress DIR ROUNDS    the frame of a progress write (the record of a player well
//                                    into the game, flushed as a solve does), ROUNDS times, beside
//                                    a frame that writes nothing: median and longest, in ms
//   save_cost start DIR KIND         the game started on a record of KIND ("plain": the game's
//                                    keys; "small": beside 16 MB of another tool's small members),
//                                    then ten taps on the effects switch: the longest frame of the
//                                    start and of the taps, peak memory, the file's size after
//   save_cost solve DIR KIND         level 50 solved on a record of KIND ("plain", or "long":
//                                    beside 32,360 lists of thirty 1e14, 5.2 MB): whether the solve
//                                    was written, the longest frame of the winning swipe, peak
//                                    memory, the file's size after (needs GAME_SOURCE_DIR)
#include "app/GameRoot.h"
#include "platform/Runtime.h"
#include "platform/backend/Services.h"
#include "platform/services/GameServices.h"
#include "platform/store/SharedObject.h"
#include "platform/testing/GameDriver.h"
#include "shell/MainTimeline.h"
#include "tools/replay/ReplaySession.h"

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// What the file holds as JSON; null when it cannot be read as such.
nlohmann::json fileJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// Tells that the work the figures are of did not happen; the case then exits with 1.
int notDone(const char* what) {
    std::fprintf(stderr, "save_cost: %s; no figure\n", what);
    return 1;
}

void freshFolder(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
}

int record(const fs::path& dir) {
    freshFolder(dir);
    std::string zeros = "[0";
    for (int i = 1; i < 2'500'000; ++i) zeros += ",0";
    zeros += "]";
    const fs::path file = dir / "vantu_local_data.json";
    std::ofstream(file) << "{\n  \"lastLevel\": 6,\n  \"other\": " << zeros
                        << ",\n  \"soundfx\": 1\n}\n";
    std::printf("read: %ju bytes\n", std::uintmax_t(fs::file_size(file)));
    platform::Runtime rt;
    std::string error;
    if (!platform::useDataFolders({dir, dir / "gallery"}, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    {
        auto saved = platform::SharedObject::getLocal("vantu_local_data");
        for (int change = 1; change <= 20; ++change) {
            saved->data()["soundfx"] = change % 2;
            saved->flush();
            std::printf("after change %d: %ju bytes\n", change,
                        std::uintmax_t(fs::file_size(file)));
        }
    }
    auto again = platform::SharedObject::getLocal("vantu_local_data");
    std::printf("next start: lastLevel %lld, %s\n", (long long)again->data()["lastLevel"].asInt(),
                fs::exists(file) ? "file kept" : "file kept aside");
    const auto written = fileJson(file);
    if (!written.is_object() || written.value("soundfx", -1) != 0)
        return notDone("the last change was not written");
    return 0;
}

int leaderboard(const fs::path& dir, const std::string& kind) {
    freshFolder(dir);
    const fs::path file = dir / "leaderboards.json";
    if (kind == "nested")
        std::ofstream(file) << "{\"vantuleaderboard\":{\"best\":4},\"x\":"
                            << std::string(20000, '[') << std::string(20000, ']') << "}";
    else
        std::ofstream(file) << "{\"vantuleaderboard\":{\"best\":4}}";
    const auto before = fs::file_size(file);
    platform::Runtime rt;
    std::string error;
    if (!platform::useDataFolders({dir, dir / "gallery"}, &error)) return 1;
    auto& client = platform::GameServicesClient::create(rt.stage());
    client.signIn(false);
    rt.step();
    client.reportScore(9, "vantuleaderboard", 0);
    const auto start = Clock::now();
    rt.step();  // the frame that stores the score
    const double ms = msSince(start);
    if (fileJson(file).dump().find("9") == std::string::npos)
        return notDone("the score was not stored");
    std::printf("%s: file %ju bytes before, frame %.2f ms, peak %.1f MB, file %ju bytes after\n",
                kind.c_str(), std::uintmax_t(before), ms, peakMegabytes(),
                std::uintmax_t(fs::file_size(file)));
    return 0;
}

int progress(const fs::path& dir, int rounds) {
    freshFolder(dir);
    platform::Runtime rt;
    std::string error;
    if (!platform::useDataFolders({dir, dir / "gallery"}, &error)) return 1;
    auto saved = platform::SharedObject::getLocal("vantu_local_data");
    platform::Value& data = saved->data();
    for (const char* key : {"soundfx", "soundmusic", "selectedColor", "levelCursor", "hammer40",
                            "hammer14", "hammer8", "hammer3", "lastLevel_2", "currentLevel_2",
                            "fastplaytutorial", "hammertutorial", "rated"})
        data[key] = 1;
    data["fastStore"] = platform::Value::object({{"typ", 1}, {"lvl", 40}});
    std::vector<double> idle, writing;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        rt.step();
        idle.push_back(msSince(start));
        start = Clock::now();
        data["lastLevel"] = 40 + round;
        data["currentLevel"] = 40 + round;
        saved->flush();
        rt.step();
        writing.push_back(msSince(start));
    }
    auto report = [](const char* what, std::vector<double> ms) {
        std::sort(ms.begin(), ms.end());
        const auto over =
            std::count_if(ms.begin(), ms.end(), [](double t) { return t > 1000.0 / 60; });
        std::printf("%s: median %.2f ms, 90th %.2f ms, longest %.2f ms, %td of %zu over 16.7 ms\n",
                    what, ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), over, ms.size());
    };
    const auto written = fileJson(dir / "vantu_local_data.json");
    if (!written.is_object() || written.value("lastLevel", 0) != 40 + rounds - 1)
        return notDone("the last progress was not written");
    report("frame without a write", idle);
    report("frame with a progress write", writing);
    return 0;
}

// The record of a player at level 50 of the first pack, after `others` (another tool's members).
std::string gameRecord(const std::string& others) {
    return "{" + others +
           R"("soundfx":1,"soundmusic":1,"menuopened":0,"firstTime":0,"lastLevel":50,)"
           R"("lastLevel_2":1,"handCursor":0,"selectedColor":1,"levelCursor":1,"rated":true,)"
           R"("hammer3":0,"hammer8":0,"hammer14":0,"hammer40":0,"hammertutorial":true,)"
           R"("fastStore":{"typ":1,"lvl":50},"fastplaytutorial":true})"
           "\n";
}

// Wall time of single frames: each call given to it runs one frame.
struct FrameTimes {
    std::vector<double> ms;
    template <class F>
    void run(F&& frame) {
        const auto start = Clock::now();
        frame();
        ms.push_back(msSince(start));
    }
    double longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

fs::path writeRecord(const fs::path& dir, const std::string& text) {
    freshFolder(dir);
    const fs::path file = dir / "vantu_local_data.json";
    std::ofstream(file, std::ios::binary) << text;
    std::printf("record: %ju bytes\n", std::uintmax_t(fs::file_size(file)));
    return file;
}

std::unique_ptr<platform::GameDriver> startGame(const fs::path& dir, FrameTimes& frames) {
    std::unique_ptr<platform::GameDriver> driver;
    frames.run([&] {  // frame 1, the start-up, runs as the root is made
        driver = std::make_unique<platform::GameDriver>(
            makeGameRoot, dir, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    });
    auto root = driver->rootAs<shell::MainTimeline>();
    for (int frame = 0; frame < 900 && !(root->currentFrame() == 2 && root->clips.playButton &&
                                         root->clips.playButton->hasEventListener(
                                             platform::TouchEvent::TOUCH_BEGIN));
         ++frame)
        frames.run([&] { driver->step(); });
    return driver;
}

int start(const fs::path& dir, const std::string& kind) {
    std::string others;
    if (kind == "small")
        for (int i = 0; others.size() < 16'000'000; ++i)
            others += "\"t" + std::to_string(i) + "\":" + std::to_string(i % 10) + ",";
    const fs::path file = writeRecord(dir, gameRecord(others));
    FrameTimes startFrames, tapFrames;
    auto driver = startGame(dir, startFrames);
    auto root = driver->rootAs<shell::MainTimeline>();
    if (root->currentFrame() != 2 || root->progress.lastLevel() != 50)
        return notDone("the menu did not open on the record's progress");
    std::printf("start: lastLevel %d, %zu frames to the menu, longest %.1f ms\n",
                root->progress.lastLevel(), startFrames.ms.size(), startFrames.longest());
    driver->tapMiddle(driver->require("soundButton"));
    driver->step(120);
    const auto fx = driver->require("centerPlayButton.sound_mc.fx_mc");
    int switched = 0;
    for (int tap = 0; tap < 10; ++tap) {
        const int before = root->progress.soundFX();
        tapFrames.run([&] { driver->touchBegin(fx->localToGlobal({0, 0})); });
        driver->touchEnd(fx->localToGlobal({0, 0}));
        driver->step(30);
        switched += root->progress.soundFX() != before;
    }
    if (switched != 10) return notDone("a tap did not switch the effects");
    std::vector<double> sorted = tapFrames.ms;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%s: 10 effects taps: median %.2f ms, longest %.2f ms; soundFX %d; peak %.1f MB; "
                "file %ju bytes after\n",
                kind.c_str(), sorted[sorted.size() / 2], sorted.back(), root->progress.soundFX(),
                peakMegabytes(), std::uintmax_t(fs::file_size(file)));
    return 0;
}

std::vector<std::string> solutionOf(int level) {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    const auto data = fileJson(std::string(source ? source : ".") + "/tests/data/levels.json");
    if (!data.is_object() || !data.contains("lev")) return {};
    return data["lev"]["solutions"][std::size_t(level - 1)].get<std::vector<std::string>>();
}

int solve(const fs::path& dir, const std::string& kind) {
    const auto moves = solutionOf(50);
    if (moves.empty()) return notDone("no stored solution (run it with GAME_SOURCE_DIR=.)");
    std::string others;
    if (kind == "long") {
        std::string list = "[1e14";
        for (int i = 1; i < 30; ++i) list += ",1e14";
        list += "]";
        for (int i = 0; i < 32'360; ++i) others += "\"m" + std::to_string(i) + "\":" + list + ",";
    }
    const fs::path file = writeRecord(dir, gameRecord(others));
    FrameTimes startFrames, winFrames;
    auto driver = startGame(dir, startFrames);
    replay::Session session(*driver);
    if (!session.open(1, 50)) return notDone("level 50 did not open");
    for (std::size_t i = 0; i + 1 < moves.size(); ++i) session.play(moves[i]);
    const std::string& last = moves.back();
    const platform::Point from{240, 380};
    const platform::Point to{from.x + (last[0] == '+' ? 30 : -30),
                             from.y + (last[1] == '+' ? 20 : -20)};
    winFrames.run([&] { driver->touchBegin(from); });
    for (int i = 1; i <= 3; ++i)
        winFrames.run([&] {
            driver->touchMove({from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3});
        });
    winFrames.run([&] { driver->touchEnd(to); });
    for (int frame = 0; frame < 60; ++frame) winFrames.run([&] { driver->step(); });
    if (!session.won()) return notDone("level 50 was not solved");
    const auto saved = fileJson(file);
    std::printf("%s: start longest frame %.1f ms; solve of level 50: lastLevel %d on disk, "
                "notice %s; winning swipe and 1 s after: longest frame %.2f ms; peak %.1f MB; "
                "file %ju bytes after\n",
                kind.c_str(), startFrames.longest(), saved.value("lastLevel", 0),
                driver->stage().getChildByName("saveNoticeOverlay") ? "shown" : "none",
                winFrames.longest(), peakMegabytes(), std::uintmax_t(fs::file_size(file)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "record") == 0) return record(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "leaderboard") == 0) return leaderboard(argv[2], argv[3]);
    if (argc >= 4 && std::strcmp(argv[1], "progress") == 0)
        return progress(argv[2], std::max(1, std::atoi(argv[3])));
    if (argc >= 4 && std::strcmp(argv[1], "start") == 0) return start(argv[2], argv[3]);
    if (argc >= 4 && std::strcmp(argv[1], "solve") == 0) return solve(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: save_cost record DIR | leaderboard DIR plain|nested | progress DIR N |\n"
                 "       save_cost start DIR plain|small | solve DIR plain|long\n");
    return 2;
}
