#include "platform/services/JsonFile.h"

#include "platform/Trace.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/JsonCodec.h"
#include "platform/store/KeepAside.h"
#include "platform/store/LinkTarget.h"
#include "platform/store/SaveWatch.h"
#include "platform/store/SharedObject.h"
#include "platform/store/WriteReason.h"

#include <cerrno>
#include <optional>

namespace platform {

namespace {

using Json = nlohmann::json;

// The side files hold a handful of numbers.
constexpr std::size_t kMaxSideFileSize = 1 << 20;
constexpr int kKeptDepth = 2;  // the object and the objects in it
constexpr std::size_t kMaxKeyLength = 256;
constexpr int kMaxKeptValues = 1000;

// Keeps the plain values of the top object and of the objects in it, from the parser's events;
// whatever else the file holds is counted, not built, however deep it nests (the parser keeps
// one bit a level, and the file is at most kMaxSideFileSize).
class SideFileReader {
public:
    explicit SideFileReader(const OwnKeys& ownKeys) : ownKeys_(ownKeys) {}

    Json result;
    std::string error;
    int leftOut = 0;

    bool null() { return add(nullptr); }
    bool boolean(bool b) { return add(b); }
    bool number_integer(Json::number_integer_t i) { return add(i); }
    bool number_unsigned(Json::number_unsigned_t u) { return add(u); }
    bool number_float(Json::number_float_t d, const std::string&) { return add(d); }
    bool string(std::string& s) { return add(std::move(s)); }
    bool binary(Json::binary_t&) { return fail("binary data"); }
    bool key(std::string& k) {
        key_ = std::move(k);
        return true;
    }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        return fail(e.what());
    }

private:
    // Where a value of that type at the current place goes, or null when it is left out.
    Json* slot(Json::value_t type) {
        if (depth_ < 1 || depth_ > kKeptDepth || keptObjects_ != depth_ ||
            key_.size() > kMaxKeyLength || (kept_ >= kMaxKeptValues && !own()) ||
            !ownTakes(type))
            return nullptr;
        Json& object = depth_ == 1 ? result : result[outerKey_];
        return &object[key_];
    }
    bool own() const { return ownKeys_.contains(key_); }
    // False for a value of another kind than the reader takes under its own key.
    bool ownTakes(Json::value_t type) const {
        const auto own = ownKeys_.find(key_);
        if (own == ownKeys_.end()) return true;
        switch (own->second) {
            case Takes::Number:
                return type == Json::value_t::number_integer ||
                       type == Json::value_t::number_unsigned ||
                       type == Json::value_t::number_float;
            case Takes::Boolean: return type == Json::value_t::boolean;
            case Takes::Object: return type == Json::value_t::object;
        }
        return false;
    }
    // Counts a value kept; the reader's own are not counted.
    void keptOne() {
        if (!own()) ++kept_;
    }
    bool add(Json value) {
        if (depth_ == 0) return fail("not an object");
        if (Json* place = slot(value.type())) {
            *place = std::move(value);
            keptOne();
        } else {
            ++leftOut;
        }
        return true;
    }
    bool open(bool object) {
        if (depth_ == 0) {
            if (!object) return fail("not an object");
            result = Json::object();
            keptObjects_ = 1;
        } else if (object && depth_ == 1 && keptObjects_ == 1 && slot(Json::value_t::object)) {
            outerKey_ = key_;
            Json& inner = result[outerKey_];
            if (!inner.is_object()) inner = Json::object();
            keptObjects_ = 2;
            keptOne();
        } else {
            ++leftOut;
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        if (keptObjects_ > depth_) keptObjects_ = depth_;
        return true;
    }
    bool fail(const std::string& why) {
        error = why;
        return false;
    }

    const OwnKeys& ownKeys_;
    int depth_ = 0;        // containers open
    int keptObjects_ = 0;  // how many of the open containers are kept (the outermost ones)
    int kept_ = 0;
    std::string key_, outerKey_;
};

}  // namespace

std::filesystem::path serviceFile(const std::string& name) {
    return SharedObject::dataDirectory() / name;
}

nlohmann::json readJsonFile(const std::filesystem::path& path, const OwnKeys& ownKeys) {
    noteInReach(path);  // unless found out of reach below
    if (lookUp(path, false) == ENOENT) return Json::object();
    std::string text;
    std::string problem = readSmallFile(path, text, kMaxSideFileSize);
    if (problem.empty()) {
        SideFileReader reader(ownKeys);
        if (Json::sax_parse(text, &reader)) {
            if (reader.leftOut > 0)
                trace("Service file", path.string(), "is read without", reader.leftOut,
                      "values the game does not keep in it");
            return std::move(reader.result);
        }
        problem = reader.error.empty() ? "not JSON" : reader.error;
    }
    // A link whose file cannot be reached is left as it is, and is not written until it is read.
    if (const std::optional<OutOfReach> away = linkOutOfReach(path)) {
        trace("Service file", path.string(), "leads to", away->target.string(),
              "which cannot be reached (" + away->reason + "); nothing is written there until it is");
        noteOutOfReach({path, away->target, away->reason});
        return Json::object();
    }
    FileResult aside = keepAside(path);
    if (aside.ok()) {
        trace("Service file", path.string(), "is unreadable (" + problem + "); kept as",
              aside.path.string(), "and starting afresh");
        // The fresh file takes the name at once, so later reads find it, not the damaged one.
        writeFileAtomically(path, jsonText(Json::object()));
    } else
        trace("Service file", path.string(), "is unreadable (" + problem + ") and", aside.error);
    return Json::object();
}

bool writeJsonFile(const std::filesystem::path& path, const nlohmann::json& value) {
    const std::string text = jsonText(value);
    if (outOfReach(path)) {
        trace("Service file", path.string(), "not written: its file could not be reached when read");
        return false;
    }
    FileResult written;
    if (text.size() > kMaxSideFileSize) {
        written = {"it would take " + std::to_string(text.size()) +
                       " bytes, more than the game reads back",
                   {}, EFBIG};
    } else {
        makeFolder(path.parent_path());
        written = writeFileAtomically(path, text);
    }
    if (!written.ok()) trace("Service file", path.string(), "not written:", written.error);
    noteWrite(path, written.ok() ? std::string() : writeReason(written.code));
    return written.ok();
}

}  // namespace platform
