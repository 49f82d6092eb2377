/*
 * Turns a level into card text and back, and decides whether a level keeps the rules. Text goes
 * through readSharedLevel, which parses it, then through the JSON overload of checkSharedLevel,
 * where readRecord fills a SharedLevel, and last through the SharedLevel overload, which applies
 * the rules. A level already in hand enters at that last step. The first failure ends the path
 * with a refusal, so the order of the checks decides which reason is reported, and later checks
 * rely on what earlier ones let through.
 */
#include "levels/SharedLevel.h"

#include "levels/BoardModel.h"
#include "levels/Isometric.h"
#include "platform/text/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <set>

#include <nlohmann/json.hpp>

namespace levels {

namespace {

using Value = nlohmann::json;

// Cards are small; deeper nesting than this is refused as no JSON before it is built.
constexpr int kMaxDepth = 256;
// Not derived from std::exception, so readSharedLevel needs a handler of its own for it.
struct TooDeep {};

constexpr const char* kOffTheScreen = "its board does not fit on the screen";

void appendEscape(std::string& out, std::uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void appendAsciiString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = platform::nextCodePoint(text, i);
        if (cp == '"') out += "\\\"";
        else if (cp == '\\') out += "\\\\";
        else if (cp >= 0x20 && cp <= 0x7E) out += char(cp);
        else if (cp <= 0xFFFF) appendEscape(out, cp);
        else {
            const std::uint32_t v = cp - 0x10000;
            appendEscape(out, 0xD800 + (v >> 10));
            appendEscape(out, 0xDC00 + (v & 0x3FF));
        }
    }
    out += '"';
}

void appendNumber(std::string& out, double d) {
    if (!std::isfinite(d)) d = 0;  // JSON has no form for these; the reader refuses them anyway
    char buffer[32];
    // Whole numbers go through an integer, so 100000 is not shortened to 1e+05 and negative zero
    // becomes 0. Below 1e15 the cast cannot overflow. Other values get the shortest text that
    // reads back as the same double, which fits the buffer.
    auto end = std::abs(d) < 1e15 && d == std::trunc(d)
                   ? std::to_chars(buffer, buffer + sizeof buffer, std::int64_t(d)).ptr
                   : std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
    out.append(buffer, end);
}

// A short text of a value for the trace: numbers as written, lists with their first items.
std::string describe(const Value& v, int depth = 0) {
    if (v.is_number()) {
        std::string out;
        appendNumber(out, v.get<double>());
        return out;
    }
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        return "\"" + text.substr(0, 24) + (text.size() > 24 ? "...\"" : "\"");
    }
    if (v.is_array()) {
        // Two levels of lists are opened and a third is cut short, so [[[1]]] reads [[[...]]].
        // This bounds the recursion whatever the input nests.
        if (depth > 1) return "[...]";
        std::string out = "[";
        for (std::size_t i = 0; i < v.size() && i < 4; ++i)
            out += (i ? "," : "") + describe(v.at(i), depth + 1);
        return out + (v.size() > 4 ? ",...]" : "]");
    }
    if (v.is_boolean()) return "a true or false";
    return v.is_object() ? "{...}" : "null";
}

// Keeps an absent list apart from an empty one: absent gives [], empty gives [[]], and the codes
// 111 and 112 give [[111,112]].
void appendCodes(std::string& out, const std::optional<std::vector<int>>& codes) {
    out += '[';
    if (codes) {
        out += '[';
        for (std::size_t i = 0; i < codes->size(); ++i) {
            if (i) out += ',';
            out += std::to_string((*codes)[i]);
        }
        out += ']';
    }
    out += ']';
}

SharedLevelRead refuse(std::string why, std::string detail,
                       SharedLevelRead::Kind kind = SharedLevelRead::Kind::BrokenLevel) {
    return {std::nullopt, std::move(why), std::move(detail), kind};
}

SharedLevelRead notALevel(std::string detail) {
    return refuse("it is not a level", std::move(detail), SharedLevelRead::Kind::NotALevel);
}

// A list with exactly one element, itself a list: the one level of a one-level pack.
const Value* onlyElement(const Value& record, const std::string& key) {
    // at() throws on a missing key; readRecord has made sure of all five keys before it calls
    // this.
    const Value& outer = record.at(key);
    if (!outer.is_array() || outer.size() != 1 || !outer.at(0).is_array()) return nullptr;
    return &outer.at(0);
}

std::optional<int> wholeNumber(const Value& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // The limit keeps the cast to int in range. 112.0 counts as whole, 112.5 does not.
    if (!std::isfinite(d) || d != std::trunc(d) || std::abs(d) > 1e9) return std::nullopt;
    return int(d);
}

// Reads one cube list of whole numbers; the codes are checked with the rules.
std::optional<SharedLevelRead> readCodes(const Value& record, const std::string& key,
                                         std::vector<int>& out) {
    // An empty result means success here, with the codes appended to out; a value is the refusal
    // to pass on.
    const Value* list = onlyElement(record, key);
    if (!list)
        return refuse("its cubes cannot be read", "\"" + key + "\" is not one list of cubes");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto code = wholeNumber(list->at(i));
        if (!code)
            return refuse("a cube lies outside the board",
                          "\"" + key + "\" holds " + describe(list->at(i)) +
                              ", a cell that is not on the board");
        out.push_back(*code);
    }
    return std::nullopt;
}

// The record's values in their shapes; the level's rules are checked after.
SharedLevelRead readRecord(const Value& record) {
    if (!record.is_object()) return notALevel("not an object");
    for (const char* key : {"name", "levels", "levels_2", "startPoints", "cubePos"})
        if (!record.contains(key)) return notALevel(std::string("no \"") + key + "\"");
    SharedLevel level;

    const Value& name = record.at("name");
    if (!name.is_string()) return refuse("its name cannot be read", "\"name\" is not a string");
    level.name = name.get<std::string>();

    // Both lists must exist before they are dereferenced below. A level that was read therefore
    // has both present, even when they are empty.
    level.levels.emplace();
    level.levels_2.emplace();
    // The condition tests whether a refusal was returned, not the refusal's own bool, which would
    // be false.
    if (auto refused = readCodes(record, "levels", *level.levels)) return *refused;
    if (auto refused = readCodes(record, "levels_2", *level.levels_2)) return *refused;

    const Value& cubePos = record.at("cubePos");
    // "cubePos" is a plain list of one number, not a list within a list like the other keys. Any
    // other shape leaves cubePos unset and is refused next.
    if (cubePos.is_array() && cubePos.size() == 1) level.cubePos = wholeNumber(cubePos.at(0));
    if (!level.cubePos)
        return refuse("the master cube does not start on a cube",
                      "\"cubePos\" is " + describe(cubePos) + ", not one of the level's cubes");

    const Value* origin = onlyElement(record, "startPoints");
    if (!origin || origin->size() != 2 || !origin->at(0).is_number() || !origin->at(1).is_number())
        return refuse(kOffTheScreen, "\"startPoints\" is not one pair of numbers");
    level.startX = origin->at(0).get<double>();
    level.startY = origin->at(1).get<double>();
    return checkSharedLevel(level);
}

std::string originText(const SharedLevel& level) {
    std::string out = "[";
    appendNumber(out, level.startX);
    out += ',';
    appendNumber(out, level.startY);
    return out + "]";
}

}  // namespace

SharedLevelRead checkSharedLevel(const SharedLevel& level) {
    // One set serves both lists, so a code repeated across them is caught as well as one repeated
    // within a list: [111,112] with [112] is refused for cell 112.
    std::set<int> seen;
    const std::pair<const char*, const std::optional<std::vector<int>>*> lists[] = {
        {"levels", &level.levels}, {"levels_2", &level.levels_2}};
    for (const auto& [key, list] : lists) {
        const std::vector<int> none;
        const std::vector<int>& codes = list->has_value() ? **list : none;
        for (int code : codes) {
            // This comes first because the board model and the stage check below work from the
            // codes and expect cells on the board.
            if (!isLevelCode(code))
                return refuse("a cube lies outside the board",
                              std::string("\"") + key + "\" holds " + std::to_string(code) +
                                  ", a cell that is not on the board");
            if (!seen.insert(code).second)
                return refuse("two cubes share one place",
                              "the cell " + std::to_string(code) + " holds two cubes");
        }
    }
    if (seen.empty()) return refuse("it has no cubes", "\"levels\" and \"levels_2\" are empty");
    // The level is solved when one cube is left: with one cube from the start there is no move.
    if (seen.size() == 1)
        return refuse("it has only one cube, so it can never be solved",
                      "the level holds the one cube " + std::to_string(*seen.begin()));

    // Membership is tested before the board is built, so a start cell without a cube gets its own
    // reason.
    if (!level.cubePos || !seen.contains(*level.cubePos))
        return refuse("the master cube does not start on a cube",
                      "\"cubePos\" is [" +
                          (level.cubePos ? std::to_string(*level.cubePos) : std::string()) +
                          "], not one of the level's cubes");
    // By now the codes are on the board, distinct, and include the start cube, so a failure to
    // build the model is reported as a cube standing on the start cube.
    if (!BoardModel::fromLevel(level.levels.value_or(std::vector<int>{}),
                               level.levels_2.value_or(std::vector<int>{}), *level.cubePos))
        return refuse("the master cube starts under another cube",
                      "a cube stands on the start cube " + std::to_string(*level.cubePos));

    const auto within = [](double v, double limit) {
        return std::isfinite(v) && v >= 0 && v <= limit;
    };
    // The edges themselves are allowed: x may be 0 or 480. An origin on the stage can still push
    // cubes off it, which the next check finds.
    if (!within(level.startX, kStageWidth) || !within(level.startY, kStageHeight))
        return refuse(kOffTheScreen, "\"startPoints\" " + originText(level) + " is off the stage");
    if (!boardOnStage(level))
        return refuse(kOffTheScreen, "\"startPoints\" " + originText(level) +
                                         " draws cubes off the stage");
    return {level, {}, {}};
}

// One index picks from four parallel lists of the pack, so they must describe the same levels in
// the same order.
SharedLevel sharedLevelOf(const LevelPack& pack, std::size_t index, std::string name) {
    SharedLevel level;
    level.name = std::move(name);
    level.levels = pack.levels.at(index);
    level.levels_2 = pack.levels_2.at(index);
    level.startX = pack.startPoints.at(index)[0];
    level.startY = pack.startPoints.at(index)[1];
    level.cubePos = pack.cubePos.at(index);
    return level;
}

bool boardOnStage(const SharedLevel& level) {
    const double halfWidth = kCubeWidth / 2, halfHeight = kCubeHeight / 2;
    // With startY 400 the board's origin lies at y 350.
    const double originY = level.startY - kBoardMargin;
    // Comparisons with NaN are false, so without this test a NaN origin would pass every limit
    // below.
    if (!std::isfinite(level.startX) || !std::isfinite(originY)) return false;
    for (const auto* list : {&level.levels, &level.levels_2})
        for (int code : list->value_or(std::vector<int>{})) {
            const Cell cell = fromCode(code);
            const IsoPoint cube = isoOffset(cell), master = masterOffset(cell);
            const double x = level.startX + cube.x;
            if (x - halfWidth < 0 || x + halfWidth > kStageWidth) return false;
            // The top edge is measured with the master cube standing on this cell and the bottom
            // edge with the cube itself. The x test above uses the cube's offset alone. A level
            // without cubes passes.
            if (originY + master.y - halfHeight < 0 || originY + cube.y + halfHeight > kStageHeight)
                return false;
        }
    return true;
}

// Writes without checking, so an unfinished level has a text too: a fresh one gives
// {"name":"","levels":[],"levels_2":[],"startPoints":[[220,400]],"cubePos":[]}.
std::string toJsonText(const SharedLevel& level) {
    std::string out = "{\"name\":";
    appendAsciiString(out, level.name);
    out += ",\"levels\":";
    appendCodes(out, level.levels);
    out += ",\"levels_2\":";
    appendCodes(out, level.levels_2);
    out += ",\"startPoints\":[[";
    appendNumber(out, level.startX);
    out += ',';
    appendNumber(out, level.startY);
    out += "]],\"cubePos\":[";
    if (level.cubePos) out += std::to_string(*level.cubePos);
    out += "]}";
    return out;
}

SharedLevelRead readSharedLevel(std::string_view jsonText) {
    Value record;
    try {
        record = Value::parse(jsonText, [](int depth, Value::parse_event_t, Value&) {
            // Throwing stops the parser at once; returning false would only drop the value and let
            // parsing go on.
            if (depth > kMaxDepth) throw TooDeep{};
            return true;
        });
    } catch (const std::exception&) {
        return refuse("it is not a level", "not JSON", SharedLevelRead::Kind::NotJson);
    } catch (const TooDeep&) {
        return refuse("it is not a level", "not JSON", SharedLevelRead::Kind::NotJson);
    }
    return checkSharedLevel(record);
}

// Keeps the promise not to throw: an exception from reading the JSON values becomes a NotALevel
// refusal.
SharedLevelRead checkSharedLevel(const Value& value) {
    try {
        return readRecord(value);
    } catch (const std::exception&) {
        return notALevel("not a level record");
    }
}

}  // namespace levels
