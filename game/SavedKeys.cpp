#include "game/SavedKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

using platform::Value;

namespace {

constexpr IntKey kIntKeys[] = {
    keys::soundfx,  keys::soundmusic,     keys::menuopened,    keys::firstTime,
    keys::lastLevel, keys::lastLevel_2,   keys::currentLevel,  keys::currentLevel_2,
    keys::handCursor, keys::selectedColor, keys::levelCursor,  keys::hammer3,
    keys::hammer8,  keys::hammer14,       keys::hammer40,
};
constexpr FlagKey kFlagKeys[] = {keys::rated, keys::hammertutorial, keys::fastplaytutorial};

// A number of the record within [low, high]; `fallback` for anything that is not a number.
int numberWithin(const Value& v, int low, int high, int fallback) {
    if (v.isInteger()) return int(std::clamp<std::int64_t>(v.asInt(), low, high));
    if (v.kind() == Value::Kind::Number && std::isfinite(v.asNumber()))
        return int(std::clamp<double>(std::trunc(v.asNumber()), low, high));
    return fallback;
}

bool present(const Value& record, const char* key) { return !record[key].isUndefined(); }

// Sets the slot to `value` unless it holds that integer already.
bool keepInteger(Value& slot, int value) {
    if (slot.isInteger() && slot.asInt() == value) return false;
    slot = value;
    return true;
}

}  // namespace

int readInt(const Value& record, const IntKey& key) {
    return numberWithin(record[key.name], key.low, key.high, key.fallback);
}

bool readFlag(const Value& record, const FlagKey& key) {
    const Value& v = record[key.name];
    return v.isBoolean() ? v.asBool() : key.fallback;
}

QuickPlaySpot readQuickPlay(const Value& record) {
    const Value& spot = record[keys::fastStore];
    const bool isObject = spot.isObject();
    const int typ = isObject ? numberWithin(spot["typ"], 1, 2, 1) : 1;
    const IntKey& last = typ == 1 ? keys::lastLevel : keys::lastLevel_2;
    const int lvl = numberWithin(isObject ? spot["lvl"] : Value(), 1, last.high,
                                 readInt(record, last));
    return {typ, lvl};
}

bool repairRecord(Value& record) {
    bool changed = false;
    for (const IntKey& key : kIntKeys)
        if (present(record, key.name)) changed |= keepInteger(record[key.name], readInt(record, key));
    for (const FlagKey& key : kFlagKeys) {
        Value& slot = record[key.name];
        if (slot.isUndefined() || slot.isBoolean()) continue;
        slot = key.fallback;
        changed = true;
    }
    // The game writes into the quick-play record's members, so it is always an object; an
    // object is mended in place (the field that holds it stays the same object).
    const QuickPlaySpot spot = readQuickPlay(record);
    Value& slot = record[keys::fastStore];
    if (!slot.isObject()) {
        slot = Value::object({{"typ", spot.typ}, {"lvl", spot.lvl}});
        return true;
    }
    changed |= keepInteger(slot["typ"], spot.typ);
    changed |= keepInteger(slot["lvl"], spot.lvl);
    return changed;
}

}  // namespace game
