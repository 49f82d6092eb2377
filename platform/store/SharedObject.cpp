/*
 * Loads a named JSON record from the data folder into memory and writes it back whole on flush.
 * Loading ends in one of four ways: the record is read, the store is new, the file is out of reach
 * through its link, or it is unreadable and kept aside. The last two leave marks (outOfReach_,
 * asideDue_) that flush checks before anything else, so old content is not replaced until a copy
 * is kept. Each outcome is passed on to the handlers of SaveWatch.
 */
#include "platform/store/SharedObject.h"

#include "platform/RunContext.h"
#include "platform/Trace.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/JsonCodec.h"
#include "platform/store/KeepAside.h"
#include "platform/store/LinkLeftovers.h"
#include "platform/store/LinkTarget.h"
#include "platform/store/SaveWatch.h"
#include "platform/store/WriteReason.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGameFolder = "cube-puzzle";
// With ".json" a name takes at most 205 bytes, and a kept copy's ".corrupt-YYYYMMDD-HHMMSS" brings
// that to 229, still under the usual limit of 255 bytes for a file name.
constexpr std::size_t kMaxNameLength = 200;
// Records are a few hundred bytes; anything this large is not one of ours.
constexpr std::size_t kMaxFileSize = 16 << 20;

// The store's state in the current run.
struct StoreRun {
    std::optional<fs::path> dataDirectory;
    // Weak, so a store lives only as long as its users hold it; an expired entry is replaced when
    // that path is next asked for.
    std::map<std::string, std::weak_ptr<SharedObject>> open;
};
StoreRun& run() { return runState<StoreRun>("the local store"); }

// With no slash and no leading dot allowed, a name cannot lead out of the data folder. The
// unsigned char keeps isalnum defined for bytes above 127.
bool validName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

}  // namespace

const char* toString(FlushStatus status) {
    return status == FlushStatus::Flushed ? "flushed" : "failed";
}

void SharedObject::setDataDirectory(const fs::path& folder) { run().dataDirectory = folder; }

fs::path SharedObject::dataDirectory() {
    auto& folder = run().dataDirectory;
    return folder ? *folder : defaultDataDirectory();
}

fs::path SharedObject::defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, since it would make the data folder depend on the working
    // directory.
    if (xdg && xdg[0] == '/') return fs::path(xdg) / kGameFolder;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : ".";
    }
    return fs::path(home) / ".local" / "share" / kGameFolder;
}

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name,
                                                     const std::vector<std::string>& ownKeys) {
    if (!validName(name)) throw std::invalid_argument("invalid store name '" + name + "'");
    fs::path path = dataDirectory() / (name + ".json");
    auto& stores = run().open;
    // A store still in use is returned as it is, without reading the file again, so the `ownKeys`
    // of this later call have no effect.
    if (auto open = stores[path.string()].lock()) return open;
    auto store = std::make_shared<SharedObject>(name, path);
    store->load(ownKeys);
    // Registered only after loading, so a load that throws leaves no half-read store to be handed
    // out.
    stores[path.string()] = store;
    return store;
}

SharedObject::SharedObject(std::string name, fs::path path)
    : name_(std::move(name)), path_(std::move(path)) {}

void SharedObject::load(const std::vector<std::string>& ownKeys) {
    clearLeftoversOfLinkedFile(path_);
    const int lookedUp = lookUp(path_);
    std::string problem, text;
    if (lookedUp == 0) problem = readSmallFile(path_, text, kMaxFileSize);
    // linkOutOfReach answers nothing for a plain file, or for a link whose file is merely not
    // there yet, so both go on to the ENOENT case below.
    if (lookedUp != 0 || !problem.empty()) {
        // A link whose file cannot be reached is left as it is, and so is that file.
        if ((outOfReach_ = linkOutOfReach(path_))) {
            trace("Saved data", path_.string(), "leads to", outOfReach_->target.string(),
                  "which cannot be reached (" + outOfReach_->reason +
                      "); starting empty, and nothing is written there in this run");
            noteOutOfReach({path_, outOfReach_->target, outOfReach_->reason});
            return;
        }
        if (lookedUp == ENOENT) {  // a new store
            if (const std::optional<fs::path> target = linkToNewFile(path_)) {
                trace("Saved data", path_.string(), "leads to", target->string(),
                      "which is not there yet; starting there");
                noteStartedThroughLink({path_, *target});
            }
            return;
        }
        if (lookedUp != 0) problem = std::strerror(lookedUp);
    }
    if (problem.empty()) {
        try {
            MemberBounds bounds;
            bounds.ownKeys.insert(ownKeys.begin(), ownKeys.end());
            BoundedRecord record = decodeBoundedJson(text, bounds);
            if (record.value.isObject()) {
                data_ = std::move(record.value);
                unreadOwnKeys_ = std::move(record.unreadOwn);
                for (const std::string& member : record.dropped)
                    trace("Saved data", path_.string(), "is read without its member", member);
                // The list may name fewer members than were dropped: with 3 names and a count of
                // 10, three lines are followed by "7 more members".
                if (record.droppedCount > record.dropped.size())
                    trace("Saved data", path_.string(), "is read without",
                          record.droppedCount - record.dropped.size(), "more members");
                return;
            }
            problem = std::string("holds ") + kindName(record.value.kind()) + ", not an object";
        } catch (const JsonError& e) {
            problem = e.what();
        }
    }

    // Reached only when something is there but gave no JSON object. On success the file also stays
    // under its own name, until the next flush replaces it.
    FileResult aside = keepAside(path_);
    if (aside.ok()) {
        trace("Saved data", path_.string(), "is unreadable (" + problem + "); kept as",
              aside.path.string(), "and starting empty");
        noteUnreadable(path_, aside.path);
    } else {
        // Makes flush try to keep the file again before it writes.
        asideDue_ = "corrupt";
        trace("Saved data", path_.string(), "is unreadable (" + problem + ") and", aside.error +
              "; starting empty, and it will not be overwritten");
        noteUnreadable(path_, {});
    }
}

// Returns true when there is nothing to keep, and for a file out of reach, which flush does not
// write. If keeping fails, the reason is stored so that flush repeats the attempt; the notice is
// sent either way, with an empty path on failure.
bool SharedObject::keepFileAside(const std::string& why, const ResetNotice& notice) {
    // Nothing there to keep, through a link or not.
    if (outOfReach_ || lookUp(path_) == ENOENT) return true;
    FileResult aside = keepAside(path_, why);
    if (aside.ok()) {
        trace("Saved data", path_.string(), "kept as", aside.path.string());
    } else {
        asideDue_ = why;
        trace("Saved data", path_.string(), "could not be kept aside:", aside.error +
              "; it will not be overwritten");
    }
    if (!notice.title.empty()) noteReset(path_, aside.ok() ? aside.path : fs::path(), notice);
    return aside.ok();
}

FlushStatus SharedObject::fail(const std::string& error, const std::string& reason) {
    // A flush repeated with the same error is traced once, but noteWrite hears of each failure.
    if (error != lastError_) trace("Saved data", path_.string(), "not written:", error);
    lastError_ = error;
    noteWrite(path_, reason);
    return FlushStatus::Failed;
}

// Skips noteWrite, so the refusal does not count as a failing file. outOfReach_ stays set even
// once the file is back, because this run started empty and would overwrite records it has not
// read.
FlushStatus SharedObject::leaveOutOfReach() {
    const std::string error = "its file " + outOfReach_->target.string() +
                              " could not be reached at start, so nothing of this run is "
                              "written over it";
    if (error != lastError_) trace("Saved data", path_.string(), "not written:", error);
    lastError_ = error;
    // Both checks are needed: linkOutOfReach also answers nothing when the link's file does not
    // exist yet, which is not being back.
    if (!toldBack_ && lookUp(path_) == 0 && !linkOutOfReach(path_)) {
        toldBack_ = true;
        trace("Saved data", path_.string(), "can be reached again at",
              outOfReach_->target.string() + "; it is left as it is until the next start");
        noteOutOfReach({path_, outOfReach_->target, {}, true});
    }
    return FlushStatus::Failed;
}

FlushStatus SharedObject::flush() {
    if (outOfReach_) return leaveOutOfReach();
    if (!asideDue_.empty()) {
        // Must succeed before the write below replaces the old file. On failure asideDue_ stays
        // set, so the next flush tries again.
        FileResult aside = keepAside(path_, asideDue_);
        if (!aside.ok())
            return fail("the old file is still in place (" + aside.error + ")",
                        writeReason(aside.code));
        asideDue_.clear();
        trace("Saved data: the old", path_.string(), "is now kept as", aside.path.string());
    }
    if (std::error_code ec = makeFolder(path_.parent_path()))
        return fail("cannot create " + path_.parent_path().string() + ": " + ec.message(),
                    writeReason(ec.value()));
    std::string text;
    try {
        text = encodeJson(data_);
    } catch (const std::exception& e) {
        // There is no system error number here, so the exception's text also serves as the reason.
        return fail(e.what(), e.what());
    }
    // The same limit that load reads with; a larger record would be taken for unreadable at the
    // next start.
    if (text.size() > kMaxFileSize)
        return fail("the record would take " + std::to_string(text.size()) +
                        " bytes, more than the game reads back",
                    writeReason(EFBIG));
    FileResult written = writeFileAtomically(path_, text);
    if (!written.ok()) return fail(written.error, writeReason(written.code));
    // Forgotten on success, so the same error is traced again if it returns later.
    lastError_.clear();
    noteWrite(path_, {});
    return FlushStatus::Flushed;
}

}  // namespace platform
