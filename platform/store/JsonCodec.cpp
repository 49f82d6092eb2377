#include "platform/store/JsonCodec.h"

#include "platform/store/UnreadableNumbers.h"

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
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
            auto& members = out.get_ref<Json::object_t&>();
            // Members come in key order, so each goes in at the end.
            v.forEachMember([&](const std::string& key, const Value& member) {
                members.emplace_hint(members.end(), key, toJson(member, depth + 1));
            });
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

// The lengths of numbers (not integers) as the writer writes them, non-finite ones as null. The
// writer's text costs a few allocations a number, so the lengths of recent numbers are kept:
// records that hold many numbers mostly repeat a few.
class WrittenLengths {
public:
    WrittenLengths() { known_.fill({kNone, 0}); }
    std::size_t of(double d) {
        if (!std::isfinite(d)) return 4;
        const auto bits = std::bit_cast<std::uint64_t>(d);
        auto& [knownBits, length] = known_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kBits)];
        if (knownBits != bits) {
            knownBits = bits;
            length = std::uint32_t(Json(d).dump().size());
        }
        return length;
    }

private:
    static constexpr int kBits = 8;
    static constexpr std::uint64_t kNone = 0x7ff8000000000000u;  // a NaN: never looked up
    std::array<std::pair<std::uint64_t, std::uint32_t>, 1u << kBits> known_;
};

// The length of an integer as the writer writes it.
std::size_t writtenLength(std::int64_t i) {
    char buf[24];
    return std::size_t(std::to_chars(buf, buf + sizeof buf, i).ptr - buf);
}

// Builds a Value straight from the parser's events, refusing deep nesting before it recurses.
// With bounds, members of a top-level object that break them are left out as they are read: the
// parser keeps one bit a level, and what it reads of such a member is passed over. Each value is
// charged the length the writer gives it, so what is kept is what will be written.
class ValueBuilder {
public:
    explicit ValueBuilder(const MemberBounds* bounds = nullptr, UnreadableNumbers unreadable = {})
        : bounds_(bounds), unreadable_(std::move(unreadable)) {}

    Value result;
    std::string error;
    bool overflow = false;  // the text holds a number no double holds
    std::vector<std::string> dropped;
    std::size_t droppedCount = 0;
    std::set<std::string> unreadOwn;  // own members left out with no earlier one kept

    bool null() {
        const UnreadableNumbers::Null null = unreadable_.next();
        if (null == UnreadableNumbers::Null::Plain) return passOver() || add(nullptr, 4);
        const bool negative = null == UnreadableNumbers::Null::Negative;
        if (passOver()) return true;
        if (!bounded()) return fail("a number out of range");
        if (own_) {
            // Beyond any range the caller reads, on the side the text gives.
            const double max = std::numeric_limits<double>::max();
            const double far = negative ? -max : max;
            return add(far, lengths_.of(far));
        }
        drop("holds a number out of range");
        return true;
    }
    bool boolean(bool b) { return passOver() || add(b, b ? 4 : 5); }
    bool number_integer(Json::number_integer_t i) {
        return passOver() || add(std::int64_t(i), writtenLength(std::int64_t(i)));
    }
    bool number_unsigned(Json::number_unsigned_t u) {
        if (passOver()) return true;
        if (u > Json::number_unsigned_t(std::numeric_limits<std::int64_t>::max()))
            return add(double(u), lengths_.of(double(u)));
        return add(std::int64_t(u), writtenLength(std::int64_t(u)));
    }
    bool number_float(Json::number_float_t d, const std::string&) {
        return passOver() || add(d, lengths_.of(d));
    }
    bool string(std::string& s) {
        if (passOver()) return true;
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
            own_ = bounds_->ownKeys.contains(member_);
            earlier_ = std::as_const(open_.front())[member_];
            // A member that cannot fit in what is left of the share is passed over unread.
            if (!own_ && keptBytes_ + memberBytes_ + 2 > bounds_->keptBytes) {
                noteDropped([this] { return pastTheShare(); });
                skipMember_ = true;
                return true;
            }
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
        overflow = e.id == kNumberOverflowError;
        return fail(e.what());
    }

private:
    // Whether the members being read are those of a bounded top-level object.
    bool bounded() const { return bounds_ && !open_.empty() && open_.front().isObject(); }

    // True for a plain value that belongs to a member being left out.
    bool passOver() {
        if (passing_ > 0) return true;
        if (!skipMember_) return false;
        skipMember_ = false;
        return true;
    }
    bool add(Value v, std::size_t length) {
        if (!charge(length + 1)) return true;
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
        if (passing_ > 0 || skipMember_) {
            skipMember_ = false;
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
        if (own_) unreadOwn.erase(member_);
        earlier_ = Value();
        if (!own_) {
            keptBytes_ += memberBytes_;
            if (keptBytes_ > bounds_->keptBytes) {
                keptBytes_ -= memberBytes_;
                drop(pastTheShare());
            }
        }
        memberBytes_ = 0;
    }
    std::string pastTheShare() const {
        return "past " + std::to_string(bounds_->keptBytes) + " bytes of members";
    }
    // `why` is asked for only while members are still listed by name.
    template <class Why>
    void noteDropped(const Why& why) {
        if (dropped.size() < kListedDrops) dropped.push_back(member_ + " (" + why() + ")");
        ++droppedCount;
    }
    // Leaves the member being read out, keeping an earlier one of that key; what is still open
    // of it is passed over.
    void drop(const std::string& why) {
        const bool keptEarlier = !earlier_.isUndefined();
        if (keptEarlier)
            open_.front()[member_] = std::move(earlier_);
        else
            open_.front().remove(member_);
        if (own_ && !keptEarlier) unreadOwn.insert(member_);
        earlier_ = Value();
        passing_ = int(open_.size()) - 1;
        open_.resize(1);
        noteDropped([&] { return keptEarlier ? why + "; an earlier one is kept" : why; });
        memberBytes_ = 0;
    }

    const MemberBounds* bounds_;
    WrittenLengths lengths_;
    UnreadableNumbers unreadable_;
    std::vector<Value> open_;  // containers being filled, innermost last
    std::string key_;
    std::string member_;           // the top-level member being read
    Value earlier_;                // an earlier member of its key, kept if this one is dropped
    bool own_ = false;             // it is one of the caller's own
    bool skipMember_ = false;      // its value is passed over unread
    std::size_t memberBytes_ = 0;  // its text as written, so far
    std::size_t keptBytes_ = 0;    // that of the other members kept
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

namespace {

BoundedRecord parse(std::string_view text, ValueBuilder& builder) {
    if (!Json::sax_parse(text.begin(), text.end(), &builder))
        throw JsonError(builder.error.empty() ? "not JSON" : builder.error);
    return {std::move(builder.result), std::move(builder.dropped), builder.droppedCount,
            {builder.unreadOwn.begin(), builder.unreadOwn.end()}};
}

BoundedRecord decode(std::string_view text, const MemberBounds* bounds) {
    ValueBuilder builder(bounds);
    try {
        return parse(text, builder);
    } catch (const JsonError&) {
        if (!bounds || !builder.overflow) throw;
    }
    // Read again with each number the parser cannot hold standing as a marked null.
    std::string readable(text);
    ValueBuilder again(bounds, UnreadableNumbers(readable));
    return parse(readable, again);
}

}  // namespace

Value decodeJson(std::string_view text) { return decode(text, nullptr).value; }

BoundedRecord decodeBoundedJson(std::string_view text, const MemberBounds& bounds) {
    return decode(text, &bounds);
}

}  // namespace platform
