#pragma once
// Keeps count of the run's saved files that fail to be written, and tells the player through the
// run's handlers: once when a run of failures begins (not on every failed write), and again only
// after every failing file has been written since. Also passes on files that could not be read
// and files the game set back.
//
//   setSaveHandlers({.failing = [](const SaveFailure& f) { ... }});
//   noteWrite(file, result.ok() ? "" : writeReason(result.code));
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SaveFailure {
    std::filesystem::path file;  // the file (or folder) that could not be written
    std::string reason;          // writeReason() or another short text
};

// What the player is told of saved data the game set back in part or whole, in the player's
// words: what happened (before the line naming where the old file was kept) and what follows.
struct ResetNotice {
    std::string title;
    std::vector<std::string> happened;
    std::string outcome;
    std::string held;  // what the file holds, as a title names it ("Best scores")
};

// A saved file that is a link to a file that cannot be reached, left as it is: where that file
// is expected and why it cannot be reached (LinkTarget.h; `target` is `file` when the links lead
// back to it), or, with `back` set, that it can be reached again after that.
struct LinkAway {
    std::filesystem::path file;
    std::filesystem::path target;
    std::string reason;
    bool back = false;
    std::string held;  // what the file holds, as a title names it; none: the saved progress
};

struct SaveHandlers {
    // The first failure of a run of failures.
    std::function<void(const SaveFailure&)> failing;
    // A saved file that could not be read, where it was kept aside (empty when it could not be
    // moved and stays where it is), and what the player is told of it (no title: the saved
    // progress).
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& keptAs,
                       const ResetNotice& notice)>
        unreadable;
    // A saved file kept aside because the game set it back, and where (empty as above).
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& keptAs,
                       const ResetNotice& notice)>
        reset;
    // A saved file out of reach (or back in reach), once for each in a run.
    std::function<void(const LinkAway&)> outOfReach;
    // A saved file that is a link to a file not there yet, started there (its `target`), once
    // for each in a run.
    std::function<void(const LinkAway&)> started;
};

// The handlers of the current run (none until set: then failures are only counted).
void setSaveHandlers(SaveHandlers handlers);

// A write of `file` has ended: written when `reason` is empty, else failed for that reason. A
// folder may be noted as failing too (found unwritable before anything was saved); a file
// written in it later clears it.
void noteWrite(const std::filesystem::path& file, const std::string& reason);
// A failure the player has been told of already (the start-up check of the data folder): a run
// of failures begins without telling again.
void noteToldFailure(const std::filesystem::path& file);
// Why the last write of the file failed, while it has not been written since; empty otherwise.
std::string failingReason(const std::filesystem::path& file);
void noteUnreadable(const std::filesystem::path& file, const std::filesystem::path& keptAs,
                    const ResetNotice& notice = {});
void noteReset(const std::filesystem::path& file, const std::filesystem::path& keptAs,
               const ResetNotice& notice);
// A read found the file out of reach (told the first time in the run), or, with `away.back`, a
// write found it back in reach after that (told once). Writes refused over such a file are not
// failures: it is told already. A read that finds the file readable notes it in reach again.
void noteOutOfReach(const LinkAway& away);
void noteInReach(const std::filesystem::path& file);
// Whether the last read of the file found it out of reach: nothing is written over it then.
bool outOfReach(const std::filesystem::path& file);
// A read found the file a link to a file not there yet, which starts there (told the first time
// in the run).
void noteStartedThroughLink(const LinkAway& at);

}  // namespace platform
