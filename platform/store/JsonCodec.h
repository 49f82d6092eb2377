#pragma once
// The text form of saved records: JSON. Integers and numbers keep their kinds (3 and 3.0 differ),
// undefined object members are left out, undefined array items and non-finite numbers become null.
#include "platform/store/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Records nested deeper than this are refused both ways (it also stops reference cycles).
inline constexpr int kMaxJsonDepth = 256;

// Throws JsonError for a record that refers to itself or nests too deep. Small records are
// indented for a reader's eyes, as long as that does not make them much larger; others are
// written compactly, so a record never grows when it is written back.
std::string encodeJson(const Value& value);
// Throws JsonError for text that is not JSON or nests too deep.
Value decodeJson(std::string_view text);

// How much of an object's members a bounded read keeps. The caller's own members (`ownKeys`) are
// kept whatever the others take; every other member counts, as the writer writes it, towards one
// share of `keptBytes` for them all, and one that would pass it is dropped. Any member nested
// deeper than `memberDepth` or larger than `memberBytes` is dropped too, and so is any other
// member holding a number no double can hold; in an own member such a number reads as the
// largest double of its sign, beyond any range the caller reads.
// A dropped member never takes away an earlier one of the same key (a later one that is kept
// replaces it, as in any JSON reader).
struct MemberBounds {
    int memberDepth = 32;
    std::size_t memberBytes = 64 << 10;
    std::size_t keptBytes = 1 << 20;
    std::set<std::string, std::less<>> ownKeys;
};
struct BoundedRecord {
    Value value;
    std::vector<std::string> dropped;  // "<key> (<why>)" of the first kListedDrops members left out
    std::size_t droppedCount = 0;      // of all members left out
    // The own keys the text holds that are absent from `value`: each of their members was
    // dropped. In key order.
    std::vector<std::string> unreadOwn;
};
inline constexpr std::size_t kListedDrops = 20;
// Like decodeJson, but when the text holds an object its members are kept within `bounds`
// (however deep or large a dropped member is, it costs no memory), and a number no double can
// hold is read as MemberBounds says rather than refusing the whole text. Other text is read as
// decodeJson reads it.
BoundedRecord decodeBoundedJson(std::string_view text, const MemberBounds& bounds);
// The text encodeJson writes for a JSON tree.
std::string jsonText(const nlohmann::json& tree);

}  // namespace platform
