#include "platform/store/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <charconv>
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

// The length of a string in compact JSON text.
std::size_t quotedLength(const std::string& s) {
    std::size_t n = s.size() + 2;
    for (unsigned char c : s)
        if (c < 0x20)
            n += 5;
        else if (c == '"' || c == '\\')
            n += 1;
    return n;
}

std::size_t numberLength(double d) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, d).ptr;
    return std::size_t(end - buf) + 2;  // room for ".0"
}

// Builds a Value straight from the parser's events, refusing deep nesting before it recurses.
// With bounds, members of a top-level object that break them are left out as they are read: the
// parser keeps one bit a level, and what it reads of such a member is passed over.
class ValueBuilder {
public:
    explicit ValueBuilder(const MemberBounds* bounds = nullptr) : bounds_(bounds) {}

    Value result;
    std::string error;
    std::vector<std::string> dropped;

    bool null() { return add(nullptr, 4); }
    bool boolean(bool b) { return add(b, b ? 4 : 5); }
    bool number_integer(Json::number_integer_t i) { return add(i, std::to_string(i).size()); }
    bool number_unsigned(Json::number_unsigned_t u) {
        if (u > Json::number_unsigned_t(std::numeric_limits<std::int64_t>::max()))
            return add(double(u), numberLength(double(u)));
        return add(std::int64_t(u), std::to_string(u).size());
    }
    bool number_float(Json::number_float_t d, const std::string&) {
        return add(d, numberLength(d));
    }
    bool string(std::string& s) {
        const std::size_t length = quotedLength(s);
        return add(std::move(s), length);
    }
    bool binary(Json::binary_t&) { return fail("binary data"); }
    bool start_object(std::size_t) { return open(Value::object()); }
    bool key(std::string& k) {
        if (passing_ > 0) return true;
        if (bounded() && open_.size() == 1) {
            // Counted with the member, whose value is then dropped when the key is too large.
            member_ = k;
            memberBytes_ = quotedLength(k) + 1;
        } else {
            charge(quotedLength(k) + 1);
        }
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
    // Whether the members being read are those of a bounded top-level object.
    bool bounded() const { return bounds_ && !open_.empty() && open_.front().isObject(); }

    bool add(Value v, std::size_t length) {
        if (passing_ > 0 || !charge(length + 1)) return true;
        place(std::move(v));
        if (bounded() && open_.size() == 1) memberDone();
        return true;
    }
    void place(Value v) {
        if (open_.empty())
            result = std::move(v);
        else if (open_.back().isArray())
            open_.back().push(std::move(v));
        else
            open_.back()[key_] = std::move(v);
    }
    bool open(Value container) {
        if (passing_ > 0) {
            ++passing_;
            return true;
        }
        if (bounded() && int(open_.size()) > bounds_->memberDepth) {
            drop("nests deeper than " + std::to_string(bounds_->memberDepth) + " levels");
            ++passing_;
            return true;
        }
        if (int(open_.size()) >= kMaxJsonDepth)
            return fail("nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        if (!charge(3)) {
            ++passing_;
            return true;
        }
        place(container);
        open_.push_back(std::move(container));
        return true;
    }
    bool close() {
        if (passing_ > 0) {
            --passing_;
            return true;
        }
        open_.pop_back();
        if (bounded() && open_.size() == 1) memberDone();
        return true;
    }
    bool fail(const std::string& why) {
        error = why;
        return false;
    }

    // Counts text of the member being read; false once it has been dropped for its size.
    bool charge(std::size_t length) {
        if (!bounded()) return true;
        memberBytes_ += length;
        if (memberBytes_ <= bounds_->memberBytes) return true;
        drop("larger than " + std::to_string(bounds_->memberBytes) + " bytes");
        return false;
    }
    void memberDone() {
        if (memberBytes_ <= bounds_->smallMember) {
            memberBytes_ = 0;
            return;
        }
        keptBytes_ += memberBytes_;
        if (keptBytes_ > bounds_->keptBytes) {
            keptBytes_ -= memberBytes_;
            drop("past " + std::to_string(bounds_->keptBytes) + " bytes of members");
        }
        memberBytes_ = 0;
    }
    // Leaves the member being read out; what is still open of it is passed over.
    void drop(const std::string& why) {
        open_.front().remove(member_);
        passing_ = int(open_.size()) - 1;
        open_.resize(1);
        dropped.push_back(member_ + " (" + why + ")");
        memberBytes_ = 0;
    }

    const MemberBounds* bounds_;
    std::vector<Value> open_;  // containers being filled, innermost last
    std::string key_;
    std::string member_;           // the top-level member being read
    std::size_t memberBytes_ = 0;  // its compact text so far
    std::size_t keptBytes_ = 0;    // that of the larger members kept
    int passing_ = 0;              // containers still open in a dropped member
};

}  // namespace

std::string encodeJson(const Value& value) { return jsonText(toJson(value, 0)); }

std::string jsonText(const Json& tree) {
    // Indenting costs two spaces a level on every line, so only small, shallow records get it.
    constexpr std::size_t kIndentedUpTo = 16 << 10;
    std::string compact = tree.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (compact.size() <= kIndentedUpTo) {
        std::string indented = tree.dump(2, ' ', false, Json::error_handler_t::replace);
        if (indented.size() <= 2 * compact.size() + 64) return indented + "\n";
    }
    return compact + "\n";
}

Json toJsonTree(const Value& value) { return toJson(value, 0); }

namespace {

BoundedRecord decode(std::string_view text, const MemberBounds* bounds) {
    ValueBuilder builder(bounds);
    bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) throw JsonError(builder.error.empty() ? "not JSON" : builder.error);
    return {std::move(builder.result), std::move(builder.dropped)};
}

}  // namespace

Value decodeJson(std::string_view text) { return decode(text, nullptr).value; }

BoundedRecord decodeBoundedJson(std::string_view text, const MemberBounds& bounds) {
    return decode(text, &bounds);
}

}  // namespace platform
