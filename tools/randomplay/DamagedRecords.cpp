/*
 * Builds a catalogue of data folders to start a game from, each with damage in its saved record or
 * in a side file beside it. makeAll changes copies of the sound record and wraps them with record,
 * which pairs the file's name with a function that makes its text; writeFiles calls those
 * functions to put the files on disk. The list is built once, on first use, and then kept, so
 * pointers from findDamagedRecord stay valid. Folders are looked up by name and the first match
 * wins, so a new one needs a name of its own.
 */
#include "tools/randomplay/DamagedRecords.h"

#include "shell/SavedState.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace randomplay {

namespace {
using nlohmann::json;

// The nested braces become an object, not a list, because each element is a pair that starts with
// a string. The level goes in twice, as lastLevel and as fastStore's lvl, so the two agree.
json soundJson(int lastLevel) {
    return {{"soundfx", 1},        {"soundmusic", 1},         {"menuopened", 1},
            {"firstTime", 1},      {"lastLevel", lastLevel},  {"lastLevel_2", 1},
            {"handCursor", 1},     {"selectedColor", 1},      {"levelCursor", 1},
            {"rated", false},      {"hammer3", 3},            {"hammer8", 0},
            {"hammer14", 0},       {"hammer40", 0},           {"hammertutorial", true},
            {"fastStore", {{"typ", 1}, {"lvl", lastLevel}}}, {"fastplaytutorial", true}};
}

// A value of each kind; for each key, every one of a kind other than the key's own.
const std::vector<std::pair<std::string, json>>& kinds() {
    static const std::vector<std::pair<std::string, json>> all = {
        {"string", "torn"},     {"array", json::array({1, 2})}, {"number", 5},
        {"fraction", 2.5},      {"bool", true},                 {"null", nullptr},
        {"object", json{{"a", 1}}}};
    return all;
}

bool sameKind(const json& a, const json& b) {
    // The library has separate types for signed and unsigned whole numbers, which type() tells
    // apart; here they are one kind. A whole number and a fraction are not.
    if (a.is_number_integer() && b.is_number_integer()) return true;
    return a.type() == b.type();
}

std::string recordFile() { return std::string(shell::saved::kStoreName) + ".json"; }

StartingFolder record(std::string name, json data) {
    return {std::move(name), {{recordFile(), [data = std::move(data)] { return data.dump(); }}}};
}

// A sound record with the unknown key "otherTool" that `make` makes.
StartingFolder withUnknownKey(std::string name, std::function<json()> make) {
    // Both the record and the unknown value are made inside the function, so the list holds only
    // the recipe for a text of megabytes.
    return {std::move(name), {{recordFile(), [make = std::move(make)] {
                                   json data = soundJson(6);
                                   data["otherTool"] = make();
                                   return data.dump();
                               }}}};
}

json nested(int depth) {
    // The innermost list is a level of its own, so depth 2 gives [[[0]]], three lists deep.
    json inner = json::array({0});
    for (int i = 0; i < depth; ++i) inner = json::array({inner});
    return inner;
}

// A side file of about that many bytes cut off in the middle of a list, as a full disk leaves
// one.
std::string cutShort(size_t bytes) {
    // The list and the object are never closed, so the text cannot parse. It grows from 23 bytes
    // by two at a time, so a request for 2097152 ends at 2097153.
    std::string text = R"({"launches": 3, "x": [0)";
    while (text.size() < bytes) text += ",0";
    return text;
}

std::vector<StartingFolder> makeAll() {
    std::vector<StartingFolder> all;
    const json sound = soundJson(6);
    // Each key with a value of each wrong kind (fractions and numbers for whole numbers in the
    // records below), and every key at once with one kind.
    for (const auto& [key, value] : sound.items())
        for (const auto& [kind, wrong] : kinds()) {
            // A number key such as lastLevel gets five records here, for string, array, bool, null
            // and object. A bool key such as rated gets six, as both number and fraction are wrong
            // for it.
            if (sameKind(value, wrong) || (value.is_number() && wrong.is_number())) continue;
            json data = sound;
            data[key] = wrong;
            all.push_back(record(key + " as " + kind, data));
        }
    for (const auto& [kind, wrong] : kinds()) {
        json data = sound;
        for (auto& [key, value] : data.items()) value = wrong;
        data["soundfx"] = 1;  // still a player's record, not a new one
        all.push_back(record("every key as " + kind, data));
    }
    for (const auto& [typKind, wrong] : kinds()) {
        json data = sound;
        data["fastStore"]["typ"] = wrong;
        data["fastStore"]["lvl"] = wrong;
        all.push_back(record("fastStore's typ and lvl as " + typKind, data));
    }
    // Keys missing: each one, and all but the one that makes it a player's record.
    for (const auto& [key, value] : sound.items()) {
        if (key == "soundfx") continue;
        json data = sound;
        data.erase(key);
        all.push_back(record("without " + key, data));
    }
    all.push_back(record("only soundfx", json{{"soundfx", 1}}));
    all.push_back(record("fastStore empty", [&] {
        json data = sound;
        data["fastStore"] = json::object();
        return data;
    }()));
    // Numbers out of every range.
    const std::vector<std::pair<std::string, json>> numbers = {
        {"2^31", 2147483648LL}, {"2^31-1", 2147483647}, {"-2^31", -2147483648LL}, {"-5", -5},
        {"1e300", 1e300},       {"2^63-1", 9223372036854775807LL}};
    // Each number gives six records: all numbers at once, three keys on their own, and fastStore's
    // lvl and typ in turn. With six numbers that makes 36.
    for (const auto& [label, number] : numbers) {
        json data = sound;
        for (auto& [key, value] : data.items())
            if (value.is_number()) value = number;
        data["soundfx"] = 1;
        // The loop above sees only the top level, where fastStore is an object and no number, so
        // its two fields are set here.
        data["fastStore"] = {{"typ", number}, {"lvl", number}};
        all.push_back(record("every number " + label, data));
        for (const char* key : {"lastLevel", "lastLevel_2", "hammer3"}) {
            json one = sound;
            one[key] = number;
            all.push_back(record(std::string(key) + " " + label, one));
        }
        json fast = sound;
        fast["fastStore"] = {{"typ", 1}, {"lvl", number}};
        all.push_back(record("fastStore's lvl " + label, fast));
        // Replacing the whole object puts lvl back to 1, so only typ is out of range in this one.
        fast["fastStore"] = {{"typ", number}, {"lvl", 1}};
        all.push_back(record("fastStore's typ " + label, fast));
    }
    // Unknown keys another tool or version left: large, deep, and deeper than a reader nests.
    all.push_back(withUnknownKey("unknown key: a 5 MB array",
                                 [] { return json(std::vector<int>(2'500'000, 0)); }));
    for (int depth : {200, 300, 2000})
        all.push_back(withUnknownKey("unknown key nested " + std::to_string(depth) + " deep",
                                     [depth] { return nested(depth); }));
    all.push_back(withUnknownKey("20000 unknown keys", [] {
        json keys = json::object();
        for (int i = 0; i < 20000; ++i) keys["extra" + std::to_string(i)] = i;
        return keys;
    }));
    // The side files, damaged the same ways (beside a sound record).
    const std::vector<std::pair<std::string, std::string>> sideFiles = {
        {"rate_prompt.json", R"({"launches": 2147483647, "events": 2147483647,)"
                             R"( "firstLaunchDay": 1e300, "laterDay": -5, "finished": "torn"})"},
        {"rate_prompt.json", R"({"launches": "many", "events": [1], "firstLaunchDay": {},)"
                             R"( "laterDay": null, "finished": 5})"},
        {"leaderboards.json", R"({"vantuleaderboard": "torn"})"},
        {"leaderboards.json", R"({"vantuleaderboard": {"best": "torn"}})"},
        {"leaderboards.json", R"({"vantuleaderboard": {"best": 1e300}})"},
        {"leaderboards.json", R"({"vantuleaderboard": {"best": 9223372036854775807}})"},
        {"leaderboards.json", R"({"otherTool": )" + nested(2000).dump() + "}"},
        {"rate_prompt.json", cutShort(2 << 20)},
        {"rate_prompt.json", R"({"launches": "40", "events": "3", "finished": "true"})"},
        {"leaderboards.json", R"({"vantuleaderboard": {"best": "200"}})"},
    };
    for (size_t i = 0; i < sideFiles.size(); ++i) {
        StartingFolder folder = record(
            "side file " + std::to_string(i + 1) + ": " + sideFiles[i].first, sound);
        // The text is copied into the function, as sideFiles is gone by the time a folder is
        // written.
        folder.files.emplace_back(sideFiles[i].first,
                                  [text = sideFiles[i].second] { return text; });
        all.push_back(std::move(folder));
    }
    return all;
}
}  // namespace

StartingFolder soundRecord(int lastLevel) {
    return record("sound, at level " + std::to_string(lastLevel), soundJson(lastLevel));
}

const std::vector<StartingFolder>& damagedRecords() {
    static const std::vector<StartingFolder> all = makeAll();
    return all;
}

const StartingFolder* findDamagedRecord(const std::string& name) {
    for (const StartingFolder& r : damagedRecords())
        if (r.name == name) return &r;
    return nullptr;
}

// The folder must exist already, as ofstream creates files but no directories. A file of the same
// name is replaced.
void writeFiles(const std::filesystem::path& folder, const StartingFolder& record) {
    for (const auto& [name, text] : record.files) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << text();
        // A file that could not be opened leaves the stream failed and the write without effect,
        // so this one test catches that too. Files written before it stay in the folder.
        if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
    }
}

}  // namespace randomplay
