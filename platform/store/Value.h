#pragma once
// A dynamically typed value as the game's saved records hold it: undefined, null, booleans,
// integers, numbers, strings, objects and arrays. Integers and numbers are distinct kinds, so an
// integer stays an integer through a save. Objects and arrays are shared by reference: copying a
// Value that holds an object gives a second handle to the same object, so
//     Value fastStore = record["fastStore"];
//     fastStore["lvl"] = 3;          // record["fastStore"]["lvl"] is 3 too
// An object member that is undefined counts as absent (has() is false, it is not saved).
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

class Value {
public:
    enum class Kind { Undefined, Null, Boolean, Integer, Number, String, Object, Array };

    Value() = default;  // undefined
    Value(std::nullptr_t) : data_(nullptr) {}
    Value(bool b) : data_(b) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Value(T i) : data_(std::int64_t(i)) {}
    template <std::floating_point T>
    Value(T d) : data_(double(d)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}

    // A new object or array (every call makes a distinct one).
    static Value object(std::initializer_list<std::pair<std::string, Value>> members = {});
    static Value array(std::initializer_list<Value> items = {});

    Kind kind() const { return Kind(data_.index()); }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isUndefinedOrNull() const { return isUndefined() || isNull(); }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isObject() const { return kind() == Kind::Object; }
    bool isArray() const { return kind() == Kind::Array; }

    // Conversions as scripts do them: asInt truncates numbers and gives 0 for anything that is
    // not a number (undefined, null, objects, text that is no number); asNumber gives NaN there
    // (null is 0); asBool is truthiness; asString is the printed form.
    std::int64_t asInt() const;
    double asNumber() const;
    bool asBool() const;
    std::string asString() const;

    // Object members. Reading a member of anything but an object throws std::runtime_error.
    // The const reader gives undefined for an absent member; the non-const one gives the member's
    // slot (created undefined), which stays valid until the member is removed.
    bool has(const std::string& key) const;
    const Value& operator[](const std::string& key) const;
    Value& operator[](const std::string& key);
    void remove(const std::string& key);
    std::vector<std::string> keys() const;  // present members, in key order
    // Calls fn(key, value) for each present member, in key order (none on anything but an object).
    void forEachMember(const std::function<void(const std::string&, const Value&)>& fn) const;

    // Array items. Past the end the const reader gives undefined and the non-const one throws
    // std::out_of_range; push appends. On anything but an array they throw std::runtime_error.
    std::size_t length() const;
    const Value& at(std::size_t index) const;
    Value& at(std::size_t index);
    void push(Value item);

    // Same contents: numbers by value whatever their kind (3 == 3.0), everything else by kind
    // and contents, objects and arrays member by member.
    friend bool operator==(const Value& a, const Value& b);
    // True when both hold the same object or array.
    bool sameObject(const Value& other) const;

    struct ObjectData;
    struct ArrayData;

private:
    const ObjectData& objectData(const std::string& key) const;
    const ArrayData& arrayData() const;

    std::variant<std::monostate, std::nullptr_t, bool, std::int64_t, double, std::string,
                 std::shared_ptr<ObjectData>, std::shared_ptr<ArrayData>>
        data_;
};

const char* kindName(Value::Kind kind);

}  // namespace platform
