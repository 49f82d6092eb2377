// Starts of the game killed (SIGKILL) at a random moment of their first second, each on a fresh
// folder holding a record that start-up repairs, and what each start left under the record's
// name:
//
//   kill_starts GAME DIR KIND STARTS [SEED]
//
// GAME is the cubegame program, run headless on DIR; KIND is "plain" (the record alone, 411
// bytes: "hammer3": "x" beside lastLevel 50, lastLevel_2 30 and hammer8 2), "beside" (that
// record after 15 MB of another tool's members) or "earlier" (an earlier version's record,
// without the keys the upgrades fill in, and with "selectedColor": "x"). A start leaves the old
// record (byte for byte), a repaired one (a JSON object with every key of the game and no level
// or hammer stock below the old record's), one in between (a JSON object that lacks keys the
// start writes), a worse one (less than the old record had), or none (missing, or not a JSON
// object). Prints the count of each, how many starts ended before their kill, and the most
// copies kept aside in one folder; a start that ended before its kill (GAME is not the game, or
// it failed) ends the tool with 1 and no figures.
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// The keys whose values a repair must not lower, where the old record holds them.
const char* const kKept[] = {"lastLevel", "lastLevel_2", "hammer8"};
// The keys every start leaves in the record.
const char* const kGameKeys[] = {
    "soundfx",       "soundmusic",     "menuopened",     "firstTime",      "lastLevel",
    "lastLevel_2",   "handCursor",     "selectedColor",  "levelCursor",    "rated",
    "hammer3",       "hammer8",        "hammer14",       "hammer40",       "hammertutorial",
    "fastStore",     "fastplaytutorial"};

std::string gameKeys() {
    const ordered_json record = {
        {"soundfx", 1},       {"soundmusic", 1},      {"menuopened", 0},
        {"firstTime", 0},     {"lastLevel", 50},      {"lastLevel_2", 30},
        {"currentLevel", 50}, {"currentLevel_2", 30}, {"handCursor", 0},
        {"selectedColor", 3}, {"levelCursor", 1},     {"rated", true},
        {"hammer3", "x"},     {"hammer8", 2},         {"hammer14", 0},
        {"hammer40", 0},      {"hammertutorial", true},
        {"fastStore", {{"typ", 1}, {"lvl", 50}}},     {"fastplaytutorial", true}};
    return record.dump(2) + "\n";
}

// A record of the game's first version: the upgrades fill in seven keys.
std::string earlierKeys() {
    const ordered_json record = {
        {"soundfx", 1},       {"soundmusic", 1},      {"menuopened", 0},
        {"firstTime", 0},     {"lastLevel", 50},      {"currentLevel", 50},
        {"handCursor", 0},    {"selectedColor", "x"}};
    return record.dump(2) + "\n";
}

std::string recordText(const std::string& kind) {
    if (kind == "earlier") return earlierKeys();
    std::string keys = gameKeys();
    if (kind != "beside") return keys;
    std::string others = "{";
    const std::string value(100, 'o');
    for (int i = 0; others.size() < 15'000'000; ++i)
        others += "\"tool" + std::to_string(i) + "\":\"" + value + "\",";
    return others + keys.substr(1);
}

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class Left { Old, Repaired, InBetween, Worse, None };

Left whatIsLeft(const fs::path& file, const std::string& old) {
    if (!fs::exists(file)) return Left::None;
    const std::string text = readWhole(file);
    if (text == old) return Left::Old;
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) return Left::None;
    const auto oldRecord = nlohmann::json::parse(old);
    for (const char* key : kKept) {
        const auto had = oldRecord.find(key);
        if (had == oldRecord.end() || !had->is_number_integer()) continue;
        const auto found = record.find(key);
        if (found == record.end() || !found->is_number_integer() ||
            found->get<int>() < had->get<int>())
            return Left::Worse;
    }
    for (const char* key : kGameKeys)
        if (!record.contains(key)) return Left::InBetween;
    return Left::Repaired;
}

// Runs the game on the folder and kills it after `delay`; false when it ended before.
bool startAndKill(const fs::path& game, const fs::path& dir, std::chrono::milliseconds delay) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(game.c_str(), game.c_str(), "--headless", "--data-dir", dir.c_str(), "--frames",
                "100000000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    int status = 0;
    const bool running = ::waitpid(child, &status, WNOHANG) == 0;
    if (running) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    return running;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || (std::strcmp(argv[3], "plain") != 0 && std::strcmp(argv[3], "beside") != 0 &&
                     std::strcmp(argv[3], "earlier") != 0)) {
        std::fprintf(stderr, "usage: kill_starts GAME DIR plain|beside|earlier STARTS [SEED]\n");
        return 2;
    }
    const fs::path game = argv[1], dir = argv[2];
    const std::string kind = argv[3];
    const int starts = std::max(1, std::atoi(argv[4]));
    const unsigned seed = argc > 5 ? unsigned(std::strtoul(argv[5], nullptr, 10))
                                   : std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delays(0, 1000);

    const std::string old = recordText(kind);
    const fs::path file = dir / "vantu_local_data.json";
    int counts[5] = {}, endedFirst = 0;
    std::size_t mostKept = 0;
    for (int start = 0; start < starts; ++start) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(file, std::ios::binary) << old;
        endedFirst += !startAndKill(game, dir, std::chrono::milliseconds(delays(random)));
        ++counts[int(whatIsLeft(file, old))];
        std::size_t kept = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            kept += entry.path().filename().string().starts_with("vantu_local_data.json.");
        mostKept = std::max(mostKept, kept);
    }
    fs::remove_all(dir);
    // A start that ended by itself was no start of the game (a wrong GAME, a crash): no figure.
    if (endedFirst > 0) {
        std::fprintf(stderr, "kill_starts: %d starts ended before the kill; is %s the game?\n",
                     endedFirst, game.c_str());
        return 1;
    }
    std::printf("%s record of %zu bytes, %d starts killed within 0-1000 ms (seed %u): "
                "old record %d, repaired %d, in between %d, worse %d, none %d; %d ended before "
                "the kill; at most %zu copies kept aside\n",
                kind.c_str(), old.size(), starts, seed, counts[0], counts[1], counts[2],
                counts[3], counts[4], endedFirst, mostKept);
    return counts[int(Left::InBetween)] + counts[int(Left::Worse)] + counts[int(Left::None)] == 0
               ? 0
               : 1;
}
