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
#include "platform/Runtime.h"
#include "platform/backend/Services.h"
#include "platform/services/GameServices.h"
#include "platform/store/SharedObject.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    report("frame without a write", idle);
    report("frame with a progress write", writing);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "record") == 0) return record(argv[2]);
    if (argc >= 4 && std::strcmp(argv[1], "leaderboard") == 0) return leaderboard(argv[2], argv[3]);
    if (argc >= 4 && std::strcmp(argv[1], "progress") == 0)
        return progress(argv[2], std::max(1, std::atoi(argv[3])));
    std::fprintf(stderr,
                 "usage: save_cost record DIR | leaderboard DIR plain|nested | progress DIR N\n");
    return 2;
}
