/*
 * Converts one level to and from a JSON record and refuses records that break the level rules.
 * Writing goes through toJsonText, which builds plain ASCII text by hand, or toValue, which builds
 * the same record as a value; neither checks the level. Reading goes from readSharedLevel through
 * checkSharedLevel to check, which stops at the first broken rule and gives its reason and kind in
 * place of a level.
 */
#include "editor/load/SharedLevel.h"

#include "levels/BoardModel.h"
#include "platform/store/JsonCodec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <set>

namespace editor {

namespace {

using platform::Value;

// Writes the low 16 bits as four hex digits, highest first, so 0x11F gives 011f. Larger code
// points must be split into two units before the call.
void appendEscape(std::string& out, std::uint32_t unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 character at text[i], advancing i; malformed input gives U+FFFD.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return std::uint8_t(text[k]); };
    // Needs i inside the text. The lead byte is consumed even when it is malformed, so a caller's
    // loop moves forward.
    const std::uint8_t lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    std::uint32_t cp = 0, min = 0;
    // The lead byte gives the number of bytes that follow; min is the smallest value that needs
    // that length. C0 AF would decode to 0x2F, below 0x80, and is refused as overlong.
    if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F, min = 0x80;
    else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F, min = 0x800;
    else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07, min = 0x10000;
    else return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed: C3 41 gives U+FFFD, and the next call reads 41 as
        // the letter A.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (byte(i++) & 0x3F);
    }
    // Surrogate halves are refused here because they are no characters by themselves and would be
    // written out as broken escapes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

void appendAsciiString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = nextCodePoint(text, i);
        if (cp == '"') out += "\\\"";
        else if (cp == '\\') out += "\\\\";
        else if (cp >= 0x20 && cp <= 0x7E) out += char(cp);
        else if (cp <= 0xFFFF) appendEscape(out, cp);
        else {
            // A code point above 0xFFFF becomes a surrogate pair: 0x1F600 leaves 0xF600, which
            // splits into D83D and DE00.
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
    // Whole numbers go through an integer because the shortest form of a double may use an
    // exponent: 100000 would become 1e+05. Below 1e15 the conversion is exact, and 32 characters
    // hold either form.
    auto end = std::abs(d) < 1e15 && d == std::trunc(d)
                   ? std::to_chars(buffer, buffer + sizeof buffer, std::int64_t(d)).ptr
                   : std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
    out.append(buffer, end);
}

// No list gives [], an empty list [[]], and the codes 3 and 5 give [[3,5]]. The reader accepts
// only the forms with an inner list.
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

// Must keep the same nesting as appendCodes, or the two written forms would differ.
Value codesValue(const std::optional<std::vector<int>>& codes) {
    Value list = Value::array();
    if (codes) {
        Value inner = Value::array();
        for (int code : *codes) inner.push(code);
        list.push(inner);
    }
    return list;
}

// Counts the bytes that start a character, so "Ağaç" counts 4 although it takes 6 bytes.
std::size_t codePointCount(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if ((std::uint8_t(c) & 0xC0) != 0x80) ++n;
    return n;
}

SharedLevelRead refuse(std::string why, SharedLevelRead::Kind kind = SharedLevelRead::Kind::BrokenLevel) {
    return {std::nullopt, std::move(why), kind};
}

// A list with exactly one element, itself a list: the one level of a one-level pack.
const Value* onlyElement(const Value& record, const std::string& key) {
    // The pointer returned leads into the record and must not outlive it.
    const Value& outer = record[key];
    if (!outer.isArray() || outer.length() != 1 || !outer.at(0).isArray()) return nullptr;
    return &outer.at(0);
}

// Accepts 12.0 as 12 but not 12.5. The limit of 1e9 keeps the cast within the range of int.
std::optional<int> wholeNumber(const Value& v) {
    if (!v.isNumber()) return std::nullopt;
    const double d = v.asNumber();
    if (!std::isfinite(d) || d != std::trunc(d) || std::abs(d) > 1e9) return std::nullopt;
    return int(d);
}

// Reads one cube list, checking each code and that none was seen before (in either list).
std::optional<std::string> readCodes(const Value& record, const std::string& key, std::vector<int>& out,
                                     std::set<int>& seen) {
    // A returned text is the reason for refusal; no value means the list is good. After a refusal,
    // out and seen may be partly filled.
    const Value* list = onlyElement(record, key);
    if (!list) return "\"" + key + "\" is not one list of cubes";
    if (list->length() > std::size_t(kMaxSharedCubes)) return "more than 80 cubes";
    for (std::size_t i = 0; i < list->length(); ++i) {
        const auto code = wholeNumber(list->at(i));
        if (!code || !levels::isLevelCode(*code)) return "\"" + key + "\" holds a cell that is not on the board";
        if (!seen.insert(*code).second) return "the cell " + std::to_string(*code) + " holds two cubes";
        out.push_back(*code);
    }
    return std::nullopt;
}

SharedLevelRead check(const Value& record) {
    if (!record.isObject()) return refuse("not a level record", SharedLevelRead::Kind::NotALevel);
    // A missing key means some other JSON, reported as NotALevel; faults found after this point
    // count as a broken level.
    for (const char* key : {"name", "levels", "levels_2", "startPoints", "cubePos"})
        if (!record.has(key)) return refuse("not a level record", SharedLevelRead::Kind::NotALevel);
    SharedLevel level;

    const Value& name = record["name"];
    if (!name.isString()) return refuse("the name is not text");
    level.name = name.asString();
    if (codePointCount(level.name) > std::size_t(kMaxNameLength)) return refuse("the name is too long");

    std::set<int> seen;
    // Both lists must exist before they are passed on by reference. Either one may stay empty, but
    // not both.
    level.levels.emplace();
    level.levels_2.emplace();
    if (auto why = readCodes(record, "levels", *level.levels, seen)) return refuse(*why);
    if (auto why = readCodes(record, "levels_2", *level.levels_2, seen)) return refuse(*why);
    if (seen.empty()) return refuse("the level has no cubes");
    // The limit holds for the two lists together: 50 cubes in each pass readCodes, but make 100
    // here.
    if (seen.size() > std::size_t(kMaxSharedCubes)) return refuse("more than 80 cubes");

    const Value& cubePos = record["cubePos"];
    std::optional<int> start;
    // A start of the wrong shape leaves this empty and is refused below, along with a start on an
    // empty cell.
    if (cubePos.isArray() && cubePos.length() == 1) start = wholeNumber(cubePos.at(0));
    if (!start || !seen.contains(*start)) return refuse("the start is not on a cube");
    level.cubePos = *start;
    // The board is built only to learn whether it accepts this start, then dropped. It gets codes
    // and a start that have passed the checks above.
    if (!levels::BoardModel::fromLevel(*level.levels, *level.levels_2, *start))
        return refuse("the start cube is covered");

    const Value* origin = onlyElement(record, "startPoints");
    if (!origin || origin->length() != 2 || !origin->at(0).isNumber() || !origin->at(1).isNumber())
        return refuse("the level has no start point");
    level.startX = origin->at(0).asNumber();
    level.startY = origin->at(1).asNumber();
    // Both ends are allowed, so a point on the very edge of the stage passes.
    const auto within = [](double v, double limit) { return std::isfinite(v) && v >= 0 && v <= limit; };
    if (!within(level.startX, kStageWidth) || !within(level.startY, kStageHeight))
        return refuse("the start point is off the screen");
    return {std::move(level), {}};
}

}  // namespace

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
    // Without a start the list stays empty, which the reader refuses.
    if (level.cubePos) out += std::to_string(*level.cubePos);
    out += "]}";
    return out;
}

Value toValue(const SharedLevel& level) {
    Value cubePos = Value::array();
    if (level.cubePos) cubePos.push(*level.cubePos);
    const auto coordinate = [](double d) {
        // Whole coordinates become integers, with the same limit as in appendNumber. Infinite or
        // NaN values stay doubles here, while the text form writes 0 for them.
        return d == std::trunc(d) && std::abs(d) < 1e15 ? Value(std::int64_t(d)) : Value(d);
    };
    return Value::object({{"name", level.name},
                          {"levels", codesValue(level.levels)},
                          {"levels_2", codesValue(level.levels_2)},
                          {"startPoints", Value::array({Value::array({coordinate(level.startX),
                                                                      coordinate(level.startY)})})},
                          {"cubePos", cubePos}});
}

SharedLevelRead readSharedLevel(std::string_view jsonText) {
    Value record;
    try {
        record = platform::decodeJson(jsonText);
    } catch (const std::exception&) {
        return refuse("not JSON", SharedLevelRead::Kind::NotJson);
    }
    return checkSharedLevel(record);
}

// Callers that already hold a decoded value enter here. An exception during the checks is turned
// into a refusal too.
SharedLevelRead checkSharedLevel(const Value& value) {
    try {
        return check(value);
    } catch (const std::exception&) {
        return refuse("not a level record", SharedLevelRead::Kind::NotALevel);
    }
}

}  // namespace editor
