/*
 * Holds script-style values in one variant, with scalars in place and objects and arrays behind
 * shared pointers. Member and item access goes through objectData() and arrayData(), which check
 * the kind and throw before a pointer is followed, while has(), keys() and forEachMember() treat a
 * non-object as empty. Conversions switch on the kind, and asInt() and asNumber() read text
 * through the same parser. Equality walks two values side by side down to a fixed depth.
 */
#include "platform/store/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace platform {

// The sorted map gives keys() and forEachMember() their order, and its nodes stay put, so a
// reference to one member survives the adding of others.
struct Value::ObjectData {
    std::map<std::string, Value, std::less<>> members;
};
struct Value::ArrayData {
    std::vector<Value> items;
};

namespace {

// One shared constant lets the const readers return a reference even when the member or item is
// absent.
const Value& undefinedValue() {
    static const Value undefined;
    return undefined;
}

// Script number parsing: surrounding blanks ignored, empty text is 0, anything else NaN.
double parseNumber(const std::string& text) {
    auto first = text.find_first_not_of(" \t\n\r");
    if (first == std::string::npos) return 0;
    auto last = text.find_last_not_of(" \t\n\r");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars refuses a leading plus, so it is stepped over: " +12 " gives 12.
    if (*begin == '+') ++begin;
    double d = 0;
    auto [ptr, ec] = std::from_chars(begin, end, d);
    // The whole text must be used up, so "12px" is NaN, and so is a number out of double's range.
    if (ec != std::errc() || ptr != end) return std::numeric_limits<double>::quiet_NaN();
    return d;
}

std::int64_t truncateToInt(double d) {
    if (std::isnan(d)) return 0;
    // The bound is 2^63, the first double past the int64 range. Casting such a value would be
    // undefined, so both ends are clamped first; in between, the cast drops the fraction: -2.9
    // gives -2.
    if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(d);
}

std::string formatNumber(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 3.0 prints as "3".
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, ec == std::errc() ? ptr : buf);
}

bool equalValues(const Value& a, const Value& b, int depth);

}  // namespace

const char* kindName(Value::Kind kind) {
    // Must stay in the order of Kind, which in turn follows the order of the variant's
    // alternatives, as kind() is a cast of the index.
    static const char* names[] = {"undefined", "null",   "boolean", "integer",
                                  "number",    "string", "object",  "array"};
    return names[int(kind)];
}

Value Value::object(std::initializer_list<std::pair<std::string, Value>> members) {
    Value v;
    auto data = std::make_shared<ObjectData>();
    // Assigning by key means the last of two equal keys wins.
    for (auto& [key, value] : members) data->members[key] = value;
    v.data_ = std::move(data);
    return v;
}

Value Value::array(std::initializer_list<Value> items) {
    Value v;
    v.data_ = std::make_shared<ArrayData>(ArrayData{items});
    return v;
}

std::int64_t Value::asInt() const {
    switch (kind()) {
        case Kind::Boolean: return std::get<bool>(data_) ? 1 : 0;
        case Kind::Integer: return std::get<std::int64_t>(data_);
        case Kind::Number: return truncateToInt(std::get<double>(data_));
        // Text passes through a double, so integers beyond 2^53 may be rounded: "9007199254740993"
        // gives 9007199254740992, while an Integer of that value is returned exactly.
        case Kind::String: return truncateToInt(parseNumber(std::get<std::string>(data_)));
        default: return 0;
    }
}

double Value::asNumber() const {
    switch (kind()) {
        case Kind::Null: return 0;
        case Kind::Boolean: return std::get<bool>(data_) ? 1 : 0;
        case Kind::Integer: return double(std::get<std::int64_t>(data_));
        case Kind::Number: return std::get<double>(data_);
        case Kind::String: return parseNumber(std::get<std::string>(data_));
        // Undefined lands here and gives NaN, unlike null, which is 0.
        default: return std::numeric_limits<double>::quiet_NaN();
    }
}

bool Value::asBool() const {
    switch (kind()) {
        case Kind::Undefined:
        case Kind::Null: return false;
        case Kind::Boolean: return std::get<bool>(data_);
        case Kind::Integer: return std::get<std::int64_t>(data_) != 0;
        case Kind::Number: {
            double d = std::get<double>(data_);
            return d != 0 && !std::isnan(d);
        }
        // Only the length counts, so "0" and "false" are both true.
        case Kind::String: return !std::get<std::string>(data_).empty();
        default: return true;
    }
}

std::string Value::asString() const {
    switch (kind()) {
        case Kind::Undefined: return "undefined";
        case Kind::Null: return "null";
        case Kind::Boolean: return std::get<bool>(data_) ? "true" : "false";
        case Kind::Integer: return std::to_string(std::get<std::int64_t>(data_));
        case Kind::Number: return formatNumber(std::get<double>(data_));
        case Kind::String: return std::get<std::string>(data_);
        case Kind::Object: return "[object Object]";
        case Kind::Array: {
            std::string out;
            for (std::size_t i = 0; i < length(); ++i) {
                if (i) out += ',';
                // Undefined and null items leave an empty place between commas, and nested arrays
                // run into the outer list: [1,[2,3],null] gives "1,2,3,".
                if (!at(i).isUndefinedOrNull()) out += at(i).asString();
            }
            return out;
        }
    }
    return {};
}

// The key serves only the error message; looking it up is left to the caller.
const Value::ObjectData& Value::objectData(const std::string& key) const {
    if (!isObject())
        throw std::runtime_error("cannot access member '" + key + "' of " + kindName(kind()));
    return *std::get<std::shared_ptr<ObjectData>>(data_);
}

const Value::ArrayData& Value::arrayData() const {
    if (!isArray()) throw std::runtime_error(std::string("not an array: ") + kindName(kind()));
    return *std::get<std::shared_ptr<ArrayData>>(data_);
}

bool Value::has(const std::string& key) const {
    if (!isObject()) return false;
    const auto& members = objectData(key).members;
    auto it = members.find(key);
    // A slot made by the non-const operator[] but not yet assigned is in the map, yet counts as
    // absent.
    return it != members.end() && !it->second.isUndefined();
}

const Value& Value::operator[](const std::string& key) const {
    const auto& members = objectData(key).members;
    auto it = members.find(key);
    return it == members.end() ? undefinedValue() : it->second;
}

Value& Value::operator[](const std::string& key) {
    // Inserts the key when absent, even if the caller only reads. The cast is sound because
    // object() creates the data non-const, and the write shows through every handle to it.
    return const_cast<ObjectData&>(objectData(key)).members[key];
}

void Value::remove(const std::string& key) {
    const_cast<ObjectData&>(objectData(key)).members.erase(key);
}

std::vector<std::string> Value::keys() const {
    std::vector<std::string> out;
    if (!isObject()) return out;
    for (auto& [key, value] : std::get<std::shared_ptr<ObjectData>>(data_)->members)
        if (!value.isUndefined()) out.push_back(key);
    return out;
}

void Value::forEachMember(
    const std::function<void(const std::string&, const Value&)>& fn) const {
    if (!isObject()) return;
    // The map itself is walked, not a copy, so fn must not remove the member it is being given.
    for (auto& [key, value] : std::get<std::shared_ptr<ObjectData>>(data_)->members)
        if (!value.isUndefined()) fn(key, value);
}

std::size_t Value::length() const { return arrayData().items.size(); }

const Value& Value::at(std::size_t index) const {
    const auto& items = arrayData().items;
    return index < items.size() ? items[index] : undefinedValue();
}

Value& Value::at(std::size_t index) {
    auto& items = const_cast<ArrayData&>(arrayData()).items;
    if (index >= items.size())
        throw std::out_of_range("array index " + std::to_string(index) + " past the end (" +
                                std::to_string(items.size()) + ")");
    return items[index];
}

// The item is taken by value, so pushing an element of the same array works. Growth may move the
// items, so references from at() must not be kept across a push.
void Value::push(Value item) { const_cast<ArrayData&>(arrayData()).items.push_back(std::move(item)); }

// Compares pointers, not contents: two separately made empty objects differ, and scalars give
// false even when equal.
bool Value::sameObject(const Value& other) const {
    if (kind() != other.kind()) return false;
    if (isObject())
        return std::get<std::shared_ptr<ObjectData>>(data_) ==
               std::get<std::shared_ptr<ObjectData>>(other.data_);
    if (isArray())
        return std::get<std::shared_ptr<ArrayData>>(data_) ==
               std::get<std::shared_ptr<ArrayData>>(other.data_);
    return false;
}

namespace {
// Deeper than this, records are compared as different (also ends cycles).
constexpr int kMaxCompareDepth = 512;

bool equalValues(const Value& a, const Value& b, int depth) {
    // Two integers are left to the exact comparison below, since as doubles 9007199254740993 and
    // 9007199254740992 would come out equal.
    if (a.isNumber() && b.isNumber() && !(a.isInteger() && b.isInteger()))
        return a.asNumber() == b.asNumber();
    if (a.kind() != b.kind()) return false;
    // Handles to the same data are equal without a walk, even if it contains a NaN, which would
    // not equal itself when compared as a number.
    if (a.sameObject(b)) return true;
    if (depth > kMaxCompareDepth) return false;
    switch (a.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null: return true;
        case Value::Kind::Boolean: return a.asBool() == b.asBool();
        case Value::Kind::Integer: return a.asInt() == b.asInt();
        case Value::Kind::Number: return a.asNumber() == b.asNumber();
        case Value::Kind::String: return a.asString() == b.asString();
        case Value::Kind::Object: {
            auto keys = a.keys();
            // Both lists are sorted and omit undefined members, so they can be compared directly,
            // and an object with only an undefined member equals an empty one.
            if (keys != b.keys()) return false;
            for (auto& k : keys)
                if (!equalValues(a[k], b[k], depth + 1)) return false;
            return true;
        }
        case Value::Kind::Array: {
            if (a.length() != b.length()) return false;
            for (std::size_t i = 0; i < a.length(); ++i)
                if (!equalValues(a.at(i), b.at(i), depth + 1)) return false;
            return true;
        }
    }
    return false;
}
}  // namespace

bool operator==(const Value& a, const Value& b) { return equalValues(a, b, 0); }

}  // namespace platform
