#include "platform/store/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

namespace platform {

namespace {

using Json = nlohmann::json;

Json toJson(const Value& v, int depth) {
    if (depth > kMaxJsonDepth)
        throw JsonError("record nests deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels or refers to itself");
    switch (v.kind()) {
        case Value::Kind::Undefined:
        case Value::Kind::Null: return nullptr;
        case Value::Kind::Boolean: return v.asBool();
        case Value::Kind::Integer: return v.asInt();
        case Value::Kind::Number: return v.asNumber();  // the text writes non-finite ones as null
        case Value::Kind::String: return v.asString();
        case Value::Kind::Object: {
            Json out = Json::object();
            for (auto& key : v.keys()) out[key] = toJson(v[key], depth + 1);
            return out;
        }
        case Value::Kind::Array: {
            Json out = Json::array();
            for (std::size_t i = 0; i < v.length(); ++i) out.push_back(toJson(v.at(i), depth + 1));
            return out;
        }
    }
    return nullptr;
}

// Builds a Value straight from the parser's events, refusing deep nesting before it recurses.
class ValueBuilder {
public:
    Value result;
    std::string error;

    bool null() { return add(nullptr); }
    bool boolean(bool b) { return add(b); }
    bool number_integer(Json::number_integer_t i) { return add(i); }
    bool number_unsigned(Json::number_unsigned_t u) {
        if (u > Json::number_unsigned_t(std::numeric_limits<std::int64_t>::max()))
            return add(double(u));
        return add(std::int64_t(u));
    }
    bool number_float(Json::number_float_t d, const std::string&) { return add(d); }
    bool string(std::string& s) { return add(std::move(s)); }
    bool binary(Json::binary_t&) { return fail("binary data"); }
    bool start_object(std::size_t) { return open(Value::object()); }
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Value::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return fail(e.what());
    }

private:
    bool add(Value v) {
        if (open_.empty())
            result = std::move(v);
        else if (open_.back().isArray())
            open_.back().push(std::move(v));
        else
            open_.back()[key_] = std::move(v);
        return true;
    }
    bool open(Value container) {
        if (int(open_.size()) >= kMaxJsonDepth)
            return fail("nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        add(container);
        open_.push_back(std::move(container));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }
    bool fail(const std::string& why) {
        error = why;
        return false;
    }

    std::vector<Value> open_;  // containers being filled, innermost last
    std::string key_;
};

}  // namespace

std::string encodeJson(const Value& value) {
    return toJson(value, 0).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json toJsonTree(const Value& value) { return toJson(value, 0); }

Value decodeJson(std::string_view text) {
    ValueBuilder builder;
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) throw JsonError(builder.error.empty() ? "not JSON" : builder.error);
    return std::move(builder.result);
}

}  // namespace platform
