#include "platform/services/SaveNotice.h"

#include "platform/RunContext.h"
#include "platform/services/DialogQueue.h"
#include "platform/services/Overlay.h"

namespace platform {

namespace {

constexpr const char* kUnreadableNotice = "unreadableSaveOverlay";
constexpr const char* kResetNotice = "resetSaveOverlay";
constexpr const char* kOutOfReachNotice = "outOfReachSaveOverlay";
// Longer folder names are shortened in a notice, from the front; a last part longer than that
// is cut to what a line of the card holds.
constexpr std::size_t kFolderLength = 48, kPartLength = 24;

// The file whose failed write the last notice of a kept file told.
struct KeptNoticeRun {
    std::filesystem::path toldFailing;
};

// A name, path or reason that a line may break in only at a space or after a dot, a hyphen or
// a slash (a zero-width space marks each such place), so a date or a word in it is never cut.
std::string breakable(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        out += name[i];
        const char c = name[i];
        if ((c == '.' || c == '-' || c == '/') && i + 1 < name.size()) out += "\u200B";
    }
    return out;
}

void showNotice(Stage& stage, const std::string& name, const std::string& title,
                std::vector<std::string> lines) {
    if (dialogUpOrWaiting(stage, name)) return;
    showOverlay(stage, {.name = name,
                        .title = title,
                        .lines = std::move(lines),
                        .buttons = {{.label = "OK", .primary = true}},
                        .closeOnBackdrop = true});
}

// The folder's name as a notice shows it: whole when short, else its end after "…", from a
// separator on (or the end of its last part, when that alone is too long).
std::string shortFolder(const std::filesystem::path& folder) {
    const std::string name = folder.string();
    if (name.size() <= kFolderLength) return name;
    std::size_t from = name.find('/', name.size() - (kFolderLength - 1));
    if (from == std::string::npos) from = name.size() - kPartLength;
    while ((static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;  // a whole character
    return "\u2026\u2060" + name.substr(from);  // a word joiner keeps the "…" on the line
}

// What happened, where the old file is, and what follows: when the file's last write failed
// (the repaired record was not written), that progress cannot be saved now.
void showKeptAsideNotice(Stage& stage, const std::string& name, const std::filesystem::path& file,
                         const std::filesystem::path& keptAs, const ResetNotice& notice) {
    if (dialogUpOrWaiting(stage, name)) return;
    std::vector<std::string> lines = notice.happened;
    if (keptAs.empty())
        lines.push_back(breakable(file.filename().string()) + " in " +
                        breakable(shortFolder(file.parent_path())) +
                        " is left as it is, and nothing will be saved over it.");
    else
        lines.push_back("The old file was kept aside as " +
                        breakable(keptAs.filename().string()) + " in " +
                        breakable(shortFolder(keptAs.parent_path())) + ".");
    const std::string failure = failingReason(file);
    if (!failure.empty())
        lines.push_back("Progress cannot be saved now (" + failure +
                        "), so your saved file is left as it was. The game tries again with "
                        "every change.");
    else if (!notice.outcome.empty())
        lines.push_back(notice.outcome);
    runState<KeptNoticeRun>("the save notices").toldFailing =
        failure.empty() ? std::filesystem::path() : file;
    showNotice(stage, name, notice.title, std::move(lines));
}

}  // namespace

void showSaveNotice(Stage& stage, const std::string& reason) {
    showNotice(stage, "saveNoticeOverlay", "Progress cannot be saved",
               {breakable(reason), "You can play, but nothing will be kept."});
}

void showSaveFailedNotice(Stage& stage, const std::filesystem::path& file,
                          const std::string& reason) {
    const bool toldAlready =
        runState<KeptNoticeRun>("the save notices").toldFailing == file &&
        (dialogUpOrWaiting(stage, kUnreadableNotice) || dialogUpOrWaiting(stage, kResetNotice));
    if (toldAlready) return;
    showNotice(stage, "saveNoticeOverlay", "Progress not saved",
               {"Your last change could not be written to " +
                    breakable(file.parent_path().string()) + " (" + reason + ").",
                "The game tries again with every change."});
}

void showUnreadableNotice(Stage& stage, const std::filesystem::path& file,
                          const std::filesystem::path& keptAs) {
    showKeptAsideNotice(stage, kUnreadableNotice, file, keptAs,
                        {.title = "Progress unreadable",
                         .happened = {"Your saved progress could not be read."},
                         .outcome = "The game starts afresh."});
}

void showOutOfReachNotice(Stage& stage, const LinkAway& away) {
    const std::string target = breakable(away.target.string());
    std::vector<std::string> lines;
    if (away.back) {
        lines = {target + " can be reached again.",
                 "This run started without it, so nothing of this run is saved over it. Start "
                 "the game again to play on from it."};
    } else {
        lines = {breakable(away.file.filename().string()) + " is a link to " + target +
                     ", which cannot be reached now (" + away.reason + ").",
                 "The game leaves both as they are and saves nothing there until it can be "
                 "reached. Start the game again once it is back to play on from what it holds."};
    }
    // Each file is told once (SaveWatch): a second one waits behind the first.
    showOverlay(stage, {.name = kOutOfReachNotice,
                        .title = away.back ? "Saved progress back in reach"
                                           : "Saved progress out of reach",
                        .lines = std::move(lines),
                        .buttons = {{.label = "OK", .primary = true}},
                        .closeOnBackdrop = true});
}

void showResetNotice(Stage& stage, const std::filesystem::path& file,
                     const std::filesystem::path& keptAs, const ResetNotice& notice) {
    showKeptAsideNotice(stage, kResetNotice, file, keptAs, notice);
}

}  // namespace platform
