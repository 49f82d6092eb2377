#include "platform/services/JsonFile.h"

#include "platform/RunContext.h"
#include "platform/Trace.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DecimalText.h"
#include "platform/store/JsonCodec.h"
#include "platform/store/KeepAside.h"
#include "platform/store/LinkLeftovers.h"
#include "platform/store/LinkTarget.h"
#include "platform/store/SaveWatch.h"
#include "platform/store/SharedObject.h"
#include "platform/store/UnreadableNumbers.h"
#include "platform/store/WriteReason.h"

#include <cerrno>
#include <limits>
#include <optional>
#include <set>
#include <utility>

namespace platform {

namespace {

using Json = nlohmann::json;

// The side files hold a handful of numbers.
constexpr std::size_t kMaxSideFileSize = 1 << 20;
constexpr int kKeptDepth = 2;  // the object and the objects in it
constexpr std::size_t kMaxKeyLength = 256;
constexpr int kMaxKeptValues = 1000;

const ResetNotice kUnreadableSideFile{.title = "Saved file unreadable",
                                      .happened = {"A file the game keeps could not be read."},
                                      .outcome = "The game starts it afresh.",
                                      .held = "Saved file"};

// A file read in part: the reader's own notice speaks of a file that could not be read at all.
ResetNotice partlyReadNotice(const std::filesystem::path& path) {
    return {.title = "Saved file partly unreadable",
            .happened = {"Some of what the game keeps in " + path.filename().string() +
                         " could not be read."},
            .outcome = "The game keeps the rest."};
}

// Keeps the plain values of the top object and of the objects in it, from the parser's events;
// whatever else the file holds is counted, not built, however deep it nests (the parser keeps
// one bit a level, and the file is at most kMaxSideFileSize).
// A number no double holds (marked in the text as a null) reads as the largest double of its
// sign under the reader's own key, beyond any range it reads, and is left out elsewhere.
class SideFileReader {
public:
    explicit SideFileReader(const OwnKeys& ownKeys, UnreadableNumbers unreadable = {})
        : ownKeys_(&ownKeys), unreadable_(std::move(unreadable)) {}

    Json result;
    std::string error;
    bool overflow = false;  // the text holds a number no double holds
    int leftOut = 0;

    // The places of own keys where the game reads them that hold no value it can take ("key", or
    // "object/key" in the objects in the file's object).
    std::vector<std::string> unreadOwn() const {
        std::vector<std::string> places;
        for (const std::string& place : unreadOwn_)
            if (!readOwn_.contains(place)) places.push_back(place);
        return places;
    }

    bool null() {
        const UnreadableNumbers::Null null = unreadable_.next();
        if (null == UnreadableNumbers::Null::Plain) return add(nullptr);
        if (!own()) {
            if (depth_ == 0) return fail("not an object");
            ++leftOut;
            return true;
        }
        const double max = std::numeric_limits<double>::max();
        return add(null == UnreadableNumbers::Null::Negative ? -max : max);
    }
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
        overflow = e.id == kNumberOverflowError;
        return fail(e.what());
    }

private:
    // Whether a value at the current place is kept, whatever its type.
    bool placeKept() const {
        return depth_ >= 1 && depth_ <= kKeptDepth && keptObjects_ == depth_ &&
               key_.size() <= kMaxKeyLength && (kept_ < kMaxKeptValues || own());
    }
    // Where a value of that type at the current place goes, or null when it is left out.
    Json* slot(Json::value_t type) {
        if (!placeKept() || !ownTakes(type)) return nullptr;
        Json& object = depth_ == 1 ? result : result[outerKey_];
        return &object[key_];
    }
    bool own() const { return ownKeys_->contains(key_); }
    // Notes whether a value under an own key, where the game reads it, could be taken.
    void noteOwn(bool taken) {
        const auto own = ownKeys_->find(key_);
        if (own == ownKeys_->end() || own->second.depth != depth_ || !placeKept()) return;
        (taken ? readOwn_ : unreadOwn_).insert(depth_ == 1 ? key_ : outerKey_ + "/" + key_);
    }
    // Text under an own key as the saved state reads it: plain decimal text as its number, and
    // "true" or "false" as that Boolean; any other value as it is.
    Json ownValue(Json value) const {
        const auto own = ownKeys_->find(key_);
        if (own == ownKeys_->end() || !value.is_string()) return value;
        const std::string& text = value.get_ref<const std::string&>();
        if (own->second.takes == Takes::Number) {
            if (const std::optional<double> number = decimalTextNumber(text)) return *number;
        } else if (own->second.takes == Takes::Boolean && (text == "true" || text == "false")) {
            return text == "true";
        }
        return value;
    }
    // False for a value of another kind than the reader takes under its own key.
    bool ownTakes(Json::value_t type) const {
        const auto own = ownKeys_->find(key_);
        if (own == ownKeys_->end()) return true;
        switch (own->second.takes) {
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
        value = ownValue(std::move(value));
        Json* place = slot(value.type());
        noteOwn(place != nullptr);
        if (place) {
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
            noteOwn(true);
            outerKey_ = key_;
            Json& inner = result[outerKey_];
            if (!inner.is_object()) inner = Json::object();
            keptObjects_ = 2;
            keptOne();
        } else {
            noteOwn(false);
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

    const OwnKeys* ownKeys_;
    UnreadableNumbers unreadable_;
    int depth_ = 0;        // containers open
    int keptObjects_ = 0;  // how many of the open containers are kept (the outermost ones)
    int kept_ = 0;
    std::string key_, outerKey_;
    std::set<std::string> readOwn_, unreadOwn_;
};

}  // namespace

std::filesystem::path serviceFile(const std::string& name) {
    return SharedObject::dataDirectory() / name;
}

namespace {

// Side files found unreadable in this run: told once each, and those not yet kept aside are
// never written over.
struct SideFilesRun {
    std::set<std::filesystem::path> told;
    std::set<std::filesystem::path> asideDue;
};
SideFilesRun* sideFilesRun() {
    RunContext* context = RunContext::current();
    return context ? &context->get<SideFilesRun>() : nullptr;
}

// Reads the text into `out`, with the places of own keys that hold nothing the game can take;
// the problem when it holds no JSON object.
std::string readObject(std::string& text, const OwnKeys& ownKeys, const std::string& file,
                       Json& out, std::vector<std::string>& unreadOwn) {
    SideFileReader reader(ownKeys);
    bool read = Json::sax_parse(text, &reader);
    if (!read && reader.overflow) {
        // Read again with each number no double holds standing as a marked null.
        UnreadableNumbers unreadable(text);
        reader = SideFileReader(ownKeys, std::move(unreadable));
        read = Json::sax_parse(text, &reader);
    }
    if (!read) return reader.error.empty() ? "not JSON" : reader.error;
    if (reader.leftOut > 0)
        trace("Service file", file, "is read without", reader.leftOut,
              "values the game does not keep in it");
    out = std::move(reader.result);
    unreadOwn = reader.unreadOwn();
    return {};
}

// What the trace says of own values that cannot be read.
std::string unreadProblem(const std::vector<std::string>& places) {
    std::string named;
    for (const std::string& place : places)
        named += (named.empty() ? "\"" : ", \"") + place + "\"";
    return "no value the game can read under " + named;
}

}  // namespace

nlohmann::json readJsonFile(const std::filesystem::path& path, const OwnKeys& ownKeys,
                            const ResetNotice& unreadable) {
    noteInReach(path);  // unless found out of reach below
    clearLeftoversOfLinkedFile(path);
    if (lookUp(path, false) == ENOENT) return Json::object();
    std::string text;
    std::string problem = readSmallFile(path, text, kMaxSideFileSize);
    Json read = Json::object();
    std::vector<std::string> unreadOwn;
    if (problem.empty()) problem = readObject(text, ownKeys, path.string(), read, unreadOwn);
    if (problem.empty() && unreadOwn.empty()) return read;
    // A file read in part keeps what was read; one that cannot be read at all starts afresh.
    const bool readInPart = problem.empty();
    if (readInPart) problem = unreadProblem(unreadOwn);
    else read = Json::object();
    const ResetNotice& told = unreadable.title.empty() ? kUnreadableSideFile : unreadable;
    // A link whose file cannot be reached is left as it is, and is not written until it is read.
    if (const std::optional<OutOfReach> away = readInPart ? std::nullopt : linkOutOfReach(path)) {
        trace("Service file", path.string(), "leads to", away->target.string(),
              "which cannot be reached (" + away->reason + "); nothing is written there until it is");
        noteOutOfReach({path, away->target, away->reason, false, told.held});
        return Json::object();
    }
    // A link to a file not there yet: the file starts there with the next write.
    if (const std::optional<std::filesystem::path> target = linkToNewFile(path)) {
        trace("Service file", path.string(), "leads to", target->string(),
              "which is not there yet; starting there");
        noteStartedThroughLink({path, *target, {}, false, told.held});
        return Json::object();
    }
    SideFilesRun* run = sideFilesRun();
    FileResult aside = keepAside(path);
    if (aside.ok()) {
        trace("Service file", path.string(), "is unreadable (" + problem + "); kept as",
              aside.path.string(), readInPart ? "and read in part" : "and starting afresh");
        if (run) run->asideDue.erase(path);
        // The fresh file takes the name at once, so later reads find it, not the damaged one.
        writeFileAtomically(path, jsonText(read));
    } else {
        trace("Service file", path.string(), "is unreadable (" + problem + ") and", aside.error +
              "; it will not be overwritten");
        if (run) run->asideDue.insert(path);
    }
    if (run && run->told.insert(path).second)
        noteUnreadable(path, aside.ok() ? aside.path : std::filesystem::path(),
                       readInPart ? partlyReadNotice(path) : told);
    return read;
}

namespace {

// Keeps the damaged file that is still under the name aside, where one is; false when it is
// there still.
bool keptIfDue(const std::filesystem::path& path, FileResult& aside) {
    SideFilesRun* run = sideFilesRun();
    if (!run || !run->asideDue.contains(path)) return true;
    aside = keepAside(path);
    if (!aside.ok()) return false;
    run->asideDue.erase(path);
    trace("Service file: the old", path.string(), "is now kept as", aside.path.string());
    return true;
}

}  // namespace

bool writeJsonFile(const std::filesystem::path& path, const nlohmann::json& value) {
    const std::string text = jsonText(value);
    if (outOfReach(path)) {
        trace("Service file", path.string(), "not written: its file could not be reached when read");
        return false;
    }
    FileResult written, aside;
    if (text.size() > kMaxSideFileSize) {
        written = {"it would take " + std::to_string(text.size()) +
                       " bytes, more than the game reads back",
                   {}, EFBIG};
    } else if (!keptIfDue(path, aside)) {
        written = {"the old file is still in place (" + aside.error + ")", {}, aside.code};
    } else {
        makeFolder(path.parent_path());
        written = writeFileAtomically(path, text);
    }
    if (!written.ok()) trace("Service file", path.string(), "not written:", written.error);
    noteWrite(path, written.ok() ? std::string() : writeReason(written.code));
    return written.ok();
}

}  // namespace platform
