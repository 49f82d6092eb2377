#pragma once
// The text form of saved records: JSON. Integers and numbers keep their kinds (3 and 3.0 differ),
// undefined object members are left out, undefined array items and non-finite numbers become null.
#include "platform/store/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Records nested deeper than this are refused both ways (it also stops reference cycles).
inline constexpr int kMaxJsonDepth = 256;

// Throws JsonError for a record that refers to itself or nests too deep.
std::string encodeJson(const Value& value);
// Throws JsonError for text that is not JSON or nests too deep.
Value decodeJson(std::string_view text);
// The record as a JSON tree, for code that reads JSON directly. Non-finite numbers stay numbers
// here; the text form writes them as null. Throws as encodeJson does.
nlohmann::json toJsonTree(const Value& value);

}  // namespace platform
