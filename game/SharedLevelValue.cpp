/*
 * Converts a shared level to the runtime's dynamic value, and checks such a value by turning it
 * into a JSON tree for the levels code.
 */
#include "game/SharedLevelValue.h"

#include "platform/store/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <exception>

namespace game {

namespace {

using platform::Value;

// A missing list gives [], a present one is wrapped once more: codes 111 and 211 give [[111,
// 211]]. A present but empty list gives [[]], so the two cases stay distinct.
Value codesValue(const std::optional<std::vector<int>>& codes) {
    Value list = Value::array();
    if (codes) {
        Value inner = Value::array();
        for (int code : *codes) inner.push(code);
        list.push(inner);
    }
    return list;
}

}  // namespace

Value toValue(const levels::SharedLevel& level) {
    Value cubePos = Value::array();
    if (level.cubePos) cubePos.push(*level.cubePos);
    // Whole numbers are stored as integers: 120.0 becomes 120, while 120.5 stays a double. The
    // bound keeps the cast within the int64 range.
    const auto coordinate = [](double d) {
        return d == std::trunc(d) && std::abs(d) < 1e15 ? Value(std::int64_t(d)) : Value(d);
    };
    return Value::object({{"name", level.name},
                          {"levels", codesValue(level.levels)},
                          {"levels_2", codesValue(level.levels_2)},
                          {"startPoints", Value::array({Value::array({coordinate(level.startX),
                                                                      coordinate(level.startY)})})},
                          {"cubePos", cubePos}});
}

levels::SharedLevelRead checkSharedLevel(const Value& value) {
    try {
        return levels::checkSharedLevel(platform::toJsonTree(value));
    } catch (const std::exception&) {
        return {std::nullopt, "it is not a level", "not a level record",
                levels::SharedLevelRead::Kind::NotALevel};
    }
}

}  // namespace game
