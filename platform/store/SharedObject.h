#pragma once
// Local saved state: one record per store name, kept as "<data folder>/<name>.json".
//
//   auto so = SharedObject::getLocal("settings");
//   if (!so->data().has("volume")) so->data()["volume"] = 3;
//   so->data()["window"]["width"] = 480;   // throws: "window" is absent, not an object
//   so->data()["window"] = Value::object({{"width", 480}});
//   so->flush();                            // written at once, atomically
//
// The caller names its own keys when it opens the store; every other member of the file
// (another tool's data) is kept within the bounds of MemberBounds, 1 MB for them all, and one out
// of them is left out with a trace line; the rest of the record is read as it is. An own key whose
// value is beyond the bounds is left out too, and named by unreadOwnKeys(). Records are
// written compactly unless small (encodeJson), and never larger than the reader takes back.
// A file that cannot be read or is not a JSON object is kept aside as
// "<name>.json.corrupt-<timestamp>" (keepAside: the file also stays under its name until the next
// flush replaces it) with a trace line, and the store starts empty. When that copy (or
// keepFileAside's) cannot be made, flushes are refused until it is, so the old file is never
// written over.
// Both, and every flush that fails or succeeds, are reported to the run's save watch.
// A file that is a link (or a chain of them) is read and written through it: the file it leads
// to is replaced in its own folder, and copies are kept beside it. When that file cannot be
// reached (a drive not mounted, a folder missing, no permission), the link and the file are left
// as they are and the store starts empty; no flush of this run writes there, even once it can be
// reached again, as the record in memory was not read from it (told once when it is back). A
// link to a file not there yet, in a folder that is, is a new store: the first flush makes the
// file there, and the player is told where it is kept.
#include "platform/store/LinkTarget.h"
#include "platform/store/SaveWatch.h"
#include "platform/store/Value.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class FlushStatus { Flushed, Failed };
// "flushed" or "failed".
const char* toString(FlushStatus status);

class SharedObject {
public:
    // The store of that name in the current data folder. While a caller holds it, later calls
    // return the same object. Names are letters, digits, '_', '-' and '.' (not first), at most
    // 200 characters; any other name throws std::invalid_argument. Members under `ownKeys` are
    // read whatever else the file holds (a store already open keeps those it was opened with).
    static std::shared_ptr<SharedObject> getLocal(const std::string& name,
                                                  const std::vector<std::string>& ownKeys = {});

    // Where stores live in this run: the folder set here (command line, tests), else the default
    // below.
    static void setDataDirectory(const std::filesystem::path& folder);
    static std::filesystem::path dataDirectory();
    // $XDG_DATA_HOME/cube-puzzle, or ~/.local/share/cube-puzzle.
    static std::filesystem::path defaultDataDirectory();

    // The record: always an object.
    Value& data() { return data_; }
    const Value& data() const { return data_; }
    // Own keys the file held of which no member could be read (nested or larger beyond
    // MemberBounds): absent from data(), in key order.
    const std::vector<std::string>& unreadOwnKeys() const { return unreadOwnKeys_; }

    // Keeps the file as it is on disk aside as "<name>.json.<why>-<timestamp>" (keepAside; the
    // record in memory stays, and the file stays under its name until the next flush), with a
    // trace line; for a record about to be set back in part or whole. A notice with a title is
    // told to the player with the name the file was kept under. When no copy can be made,
    // flushes are refused until one is. True when there was no file or it is now kept.
    bool keepFileAside(const std::string& why, const ResetNotice& notice = {});

    // Writes the record now. Never throws; on failure the record stays in memory, lastError()
    // says why and a trace line reports it (once per distinct error).
    FlushStatus flush();
    const std::string& lastError() const { return lastError_; }

    const std::string& name() const { return name_; }
    const std::filesystem::path& filePath() const { return path_; }

    SharedObject(std::string name, std::filesystem::path path);  // use getLocal

private:
    void load(const std::vector<std::string>& ownKeys);
    bool moveCorruptFileAside();
    // `reason` is the few words the player is told (writeReason).
    FlushStatus fail(const std::string& error, const std::string& reason);
    // A flush refused while the file could not be reached at start.
    FlushStatus leaveOutOfReach();

    std::string name_;
    std::filesystem::path path_;
    Value data_ = Value::object();
    std::vector<std::string> unreadOwnKeys_;
    // Why the file on disk is still to be kept aside before anything is written over it
    // ("corrupt", or keepFileAside's); empty when nothing waits.
    std::string asideDue_;
    std::string lastError_;
    // Set when the file is a link whose file could not be reached as the store was opened.
    std::optional<OutOfReach> outOfReach_;
    bool toldBack_ = false;
};

}  // namespace platform
