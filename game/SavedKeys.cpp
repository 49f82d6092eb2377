/*
 * Reads the saved record through a table of keys, so that a damaged value still comes out as one
 * the game can use. readInt, readFlag and readQuickPlay do the reading without changing anything,
 * and repairRecord writes back what they return, so a value reads the same before and after a
 * repair. keysRepairLoses has to be asked before repairRecord, which overwrites the values it
 * judges by.
 */
#include "game/SavedKeys.h"

#include "platform/store/DecimalText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

using platform::Value;

namespace {

// Repair, the loss check and savedKeyNames work from these tables, so an integer key missing here
// can still be read but is passed over by all three.
constexpr const IntKey* kIntKeys[] = {
    &keys::soundfx,    &keys::soundmusic,    &keys::menuopened,  &keys::firstTime,
    &keys::lastLevel,  &keys::lastLevel_2,   &keys::currentLevel, &keys::currentLevel_2,
    &keys::handCursor, &keys::selectedColor, &keys::levelCursor, &keys::hammer3,
    &keys::hammer8,    &keys::hammer14,      &keys::hammer40,
};
constexpr const FlagKey* kFlagKeys[] = {&keys::rated, &keys::hammertutorial,
                                        &keys::fastplaytutorial};

// The number a value stands for: a number, or plain decimal text. None for anything else.
std::optional<double> numberIn(const Value& v) {
    if (v.isInteger()) return double(v.asInt());
    // An infinity or NaN counts as no number and leads to the fallback, not to an end of the
    // range.
    if (v.kind() == Value::Kind::Number && std::isfinite(v.asNumber())) return v.asNumber();
    if (!v.isString()) return {};
    return platform::decimalTextNumber(v.asString());
}

// A number of the record within [low, high]; `fallback` for anything that is not a number.
// Integers are clamped as they are, so one beyond a double's precision stays exact.
int numberWithin(const Value& v, int low, int high, int fallback) {
    if (v.isInteger()) return int(std::clamp<std::int64_t>(v.asInt(), low, high));
    const std::optional<double> number = numberIn(v);
    if (!number) return fallback;
    // Truncated, then clamped, and only then converted, because converting a double outside int's
    // range is undefined. With a range of 0 to 999, 7.9 gives 7 and 1e300 gives 999.
    return int(std::clamp<double>(std::trunc(*number), low, high));
}

bool present(const Value& record, const char* key) { return !record[key].isUndefined(); }

// Sets the slot to `value` unless it holds that integer already.
bool keepInteger(Value& slot, int value) {
    // The type counts as well as the value: the text "50" is replaced by the integer 50 and
    // reported as a change.
    if (slot.isInteger() && slot.asInt() == value) return false;
    slot = value;
    return true;
}

}  // namespace

std::vector<std::string> savedKeyNames() {
    std::vector<std::string> names = {keys::fastStore.name};
    for (const IntKey* key : kIntKeys) names.emplace_back(key->name);
    for (const FlagKey* key : kFlagKeys) names.emplace_back(key->name);
    return names;
}

int readInt(const Value& record, const IntKey& key) {
    const Value& v = record[key.name];
    if (key.isSwitch) {
        const std::optional<double> number = numberIn(v);
        // Compared without truncation, so 0.5 reads as 1 where numberWithin would have made it 0.
        return number ? int(*number != 0) : key.fallback;
    }
    return numberWithin(v, key.low, key.high, key.fallback);
}

bool readFlag(const Value& record, const FlagKey& key) {
    const Value& v = record[key.name];
    // Numbers are not taken as flags: a stored 1 reads as the fallback, not as true.
    return v.isBoolean() ? v.asBool() : key.fallback;
}

// value() throws for a key without a first-run value, such as currentLevel.
Value firstRunValue(const IntKey& key) { return key.firstRun.value(); }
Value firstRunValue(const FlagKey& key) { return key.firstRun; }
Value firstRunValue(const SpotKey& key) {
    return quickPlayObject({key.firstRunTyp, key.firstRunLvl});
}

QuickPlaySpot readQuickPlay(const Value& record) {
    const Value& spot = record[keys::fastStore.name];
    const bool isObject = spot.isObject();
    const int typ = isObject ? numberWithin(spot["typ"], 1, 2, 1) : 1;
    const IntKey& last = typ == 1 ? keys::lastLevel : keys::lastLevel_2;
    // The level is held within the pack's size, not within what is unlocked; the highest unlocked
    // level only stands in for a missing or damaged one. A typ of 9 is clamped to 2, so the second
    // pack's keys then apply.
    const int lvl = numberWithin(isObject ? spot["lvl"] : Value(), 1, last.high,
                                 readInt(record, last));
    return {typ, lvl};
}

Value quickPlayObject(QuickPlaySpot spot) {
    return Value::object({{"typ", spot.typ}, {"lvl", spot.lvl}});
}

bool readsLess(const Value& record, const IntKey& key) {
    const Value& v = record[key.name];
    if (v.isUndefined()) return false;
    // Only the upper end matters, since a value below the range reads as more than it holds: a
    // stock of 1200 reads less as 999, while -5 reads as 0 and loses nothing.
    if (v.isInteger()) return v.asInt() > key.high;
    const std::optional<double> number = numberIn(v);
    // The fraction is dropped before comparing, so 999.5 against a limit of 999 is no loss.
    return !number || std::trunc(*number) > key.high;
}

std::vector<const IntKey*> keysRepairLoses(const Value& record) {
    std::vector<const IntKey*> lost;
    // A progress value that is a number is not listed, however high it is, whereas a hammer stock
    // above its limit is.
    for (const IntKey* key : kIntKeys)
        if ((key->keeps == Keeps::Progress && !numberIn(record[key->name]) &&
             readsLess(record, *key)) ||
            (key->keeps == Keeps::Hammers && readsLess(record, *key)))
            lost.push_back(key);
    return lost;
}

void standInForUnread(Value& record, const std::vector<std::string>& keys) {
    // The text is not a decimal number, a Boolean or an object, so each kind of key falls back on
    // it.
    for (const std::string& key : keys) record[key] = "unreadable";
}

bool repairRecord(Value& record) {
    bool changed = false;
    for (const IntKey* key : kIntKeys)
        if (present(record, key->name))
            changed |= keepInteger(record[key->name], readInt(record, *key));
    for (const FlagKey* key : kFlagKeys) {
        Value& slot = record[key->name];
        if (slot.isUndefined() || slot.isBoolean()) continue;
        slot = key->fallback;
        changed = true;
    }
    // The game writes into the quick-play record's members, so it is always an object; an
    // object is mended in place (the field that holds it stays the same object).
    const QuickPlaySpot spot = readQuickPlay(record);
    Value& slot = record[keys::fastStore.name];
    if (!slot.isObject()) {
        slot = quickPlayObject(spot);
        return true;
    }
    // The |= runs keepInteger even when changed is already true; a short-circuiting || would leave
    // later members unmended.
    changed |= keepInteger(slot["typ"], spot.typ);
    changed |= keepInteger(slot["lvl"], spot.lvl);
    return changed;
}

}  // namespace game
