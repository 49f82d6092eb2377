#include "platform/services/SaveNotice.h"

#include "platform/RunContext.h"
#include "platform/services/DialogQueue.h"
#include "platform/services/Overlay.h"
#include "platform/store/LinkTarget.h"

#include <cctype>

namespace platform {

namespace {

constexpr const char* kUnreadableNotice = "unreadableSaveOverlay";
constexpr const char* kResetNotice = "resetSaveOverlay";
constexpr const char* kOutOfReachNotice = "outOfReachSaveOverlay";
constexpr const char* kStartedNotice = "startedSaveOverlay";
// A folder name longer than this is shown by its start and its end, which fill a card's lines
// as far as it keeps within the stage.
constexpr std::size_t kFolderLength = 240;

const std::string kBreak = "\u200B";     // a zero-width space: a line may break here
const std::string kNoBreak = "\u2060";   // a word joiner: no line breaks here

// The notice that told the failed write of a file, while that notice may still be up.
struct KeptNoticeRun {
    std::filesystem::path toldFailing;
    std::string toldBy;
};

// A name of a file or folder as a notice shows it: a line breaks in it only after `breakAfter`
// (no sign in it reads as the hyphen of a word cut at the end of a line, nor as a space between
// words); where a part between two such places is wider than a line, it is cut as a word is.
std::string breakingOnlyAfter(const std::string& name, char breakAfter) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ' ') {
            out += "\u00A0";  // a space that does not break
            continue;
        }
        out += c;
        if (i + 1 == name.size()) break;
        if (c == breakAfter && i > 0)  // never a lone leading "/" at a line's end
            out += kBreak;
        else if (std::ispunct(static_cast<unsigned char>(c)))
            out += kNoBreak;  // "-", "!", ")"... may end a line otherwise
    }
    return out;
}

// The cut of a name at `at` moved back to the start of a whole character.
std::size_t characterStart(const std::string& name, std::size_t at) {
    while (at > 0 && at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// The folder as a notice shows it: whole, on as many lines as it takes, broken only after a
// "/"; one too long for the card is shown by its start and its end with "…" between them, each
// cut after a "/" where one is near.
std::string shownFolder(const std::filesystem::path& folder) {
    const std::string name = folder.string();
    if (name.size() <= kFolderLength) return breakingOnlyAfter(name, '/');
    const std::size_t half = kFolderLength / 2;
    std::size_t head = name.rfind('/', half);
    if (head == std::string::npos || head < half / 2) head = characterStart(name, half);
    else ++head;
    std::size_t tail = name.find('/', name.size() - half);
    if (tail == std::string::npos || tail > name.size() - half / 2)
        tail = characterStart(name, name.size() - half);
    return breakingOnlyAfter(name.substr(0, head), '/') + kNoBreak + "\u2026" + kBreak +
           breakingOnlyAfter(name.substr(tail), '/');
}

// A file's own name as a notice shows it: broken only after a dot.
std::string shownFileName(const std::filesystem::path& file) {
    return breakingOnlyAfter(file.filename().string(), '.');
}

// A file's whole path as a notice shows it: its folder as shownFolder shows it, then its name.
std::string shownFilePath(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    if (folder.empty()) return shownFileName(file);
    if (folder == folder.root_path()) return folder.string() + shownFileName(file);
    return shownFolder(folder) + "/" + kBreak + shownFileName(file);
}

// The file a saved file's name leads to, where the player finds it: through its links, or the
// name itself when they cannot be followed.
std::filesystem::path fileReached(const std::filesystem::path& file) {
    const LinkTarget at = followLinks(file);
    return at.code ? file : shownPath(at);
}

// What a saved file reached through a link holds, as a title names it.
std::string heldIn(const LinkAway& link) {
    return link.held.empty() ? "Saved progress" : link.held;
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

// The notice of a file that could not be read (see showUnreadableNotice).
std::string unreadableNoticeName(const std::filesystem::path& file, const ResetNotice& notice) {
    if (notice.title.empty()) return kUnreadableNotice;
    std::string name = "unreadable";
    bool wordStarts = true;
    for (char c : file.stem().string()) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStarts = true;
            continue;
        }
        name += wordStarts ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = false;
    }
    return name + "Overlay";
}

// What happened, where the old file is, and what follows: when the file's last write failed
// (the repaired record was not written), that progress cannot be saved now.
void showKeptAsideNotice(Stage& stage, const std::string& name, const std::filesystem::path& file,
                         const std::filesystem::path& keptAs, const ResetNotice& notice) {
    if (dialogUpOrWaiting(stage, name)) return;
    std::vector<std::string> lines = notice.happened;
    if (keptAs.empty()) {
        const std::filesystem::path left = fileReached(file);
        lines.push_back(shownFileName(left) + " in " + shownFolder(left.parent_path()) +
                        " is left as it is, and nothing will be saved over it.");
    } else {
        lines.push_back("The old file was kept aside as " + shownFileName(keptAs) + " in " +
                        shownFolder(keptAs.parent_path()) + ".");
    }
    const std::string failure = failingReason(file);
    if (!failure.empty())
        lines.push_back("Progress cannot be saved now (" + failure +
                        "), so your saved file is left as it was. The game tries again with "
                        "every change.");
    else if (!notice.outcome.empty())
        lines.push_back(notice.outcome);
    auto& told = runState<KeptNoticeRun>("the save notices");
    told.toldFailing = failure.empty() ? std::filesystem::path() : file;
    told.toldBy = name;
    showNotice(stage, name, notice.title, std::move(lines));
}

}  // namespace

void showSaveNotice(Stage& stage, const std::filesystem::path& folder, const std::string& why) {
    showNotice(stage, "saveNoticeOverlay", "Progress cannot be saved",
               {"The folder " + shownFolder(folder) + " cannot be written (" + why + ").",
                "You can play, but nothing will be kept."});
}

void showSaveFailedNotice(Stage& stage, const std::filesystem::path& file,
                          const std::string& reason) {
    const auto& told = runState<KeptNoticeRun>("the save notices");
    if (told.toldFailing == file && dialogUpOrWaiting(stage, told.toldBy)) return;
    // Through a link, the folder of the file it leads to, where the write was tried.
    const std::filesystem::path written = fileReached(file);
    showNotice(stage, "saveNoticeOverlay", "Progress not saved",
               {"Your last change could not be written to " + shownFolder(written.parent_path()) +
                    " (" + reason + ").",
                "The game tries again with every change."});
}

void showUnreadableNotice(Stage& stage, const std::filesystem::path& file,
                          const std::filesystem::path& keptAs, const ResetNotice& notice) {
    if (!notice.title.empty()) {
        showKeptAsideNotice(stage, unreadableNoticeName(file, notice), file, keptAs, notice);
        return;
    }
    showKeptAsideNotice(stage, kUnreadableNotice, file, keptAs,
                        {.title = "Progress unreadable",
                         .happened = {"Your saved progress could not be read."},
                         .outcome = "The game starts afresh."});
}

void showOutOfReachNotice(Stage& stage, const LinkAway& away) {
    const bool loops = away.target == away.file;  // see LinkAway
    const std::string target = shownFilePath(away.target);
    std::vector<std::string> lines;
    if (away.back) {
        lines = {target + " can be reached again.",
                 "This run started without it, so nothing of this run is saved over it. Start "
                 "the game again to play on from it."};
    } else if (loops) {
        lines = {shownFileName(away.file) + " in " + shownFolder(away.file.parent_path()) +
                     " is a link that leads back to itself, so it leads to no file.",
                 "The game leaves it as it is and saves nothing there until it leads to a file. "
                 "Start the game again once it does to play on from what that file holds."};
    } else {
        lines = {shownFileName(away.file) + " is a link to " + target +
                     ", which cannot be reached now (" + away.reason + ").",
                 "The game leaves both as they are and saves nothing there until it can be "
                 "reached. Start the game again once it is back to play on from what it holds."};
    }
    // Each file is told once (SaveWatch): a second one waits behind the first.
    showOverlay(stage, {.name = kOutOfReachNotice,
                        .title = heldIn(away) + (away.back ? " back in reach" : " out of reach"),
                        .lines = std::move(lines),
                        .buttons = {{.label = "OK", .primary = true}},
                        .closeOnBackdrop = true});
}

void showStartedThroughLinkNotice(Stage& stage, const LinkAway& at) {
    // Each file is told once (SaveWatch): a second one waits behind the first.
    showOverlay(stage, {.name = kStartedNotice,
                        .title = heldIn(at) + " started",
                        .lines = {shownFileName(at.file) + " is a link to " +
                                      shownFilePath(at.target) + ", a file that is not there yet.",
                                  "The game starts afresh and saves there from now on."},
                        .buttons = {{.label = "OK", .primary = true}},
                        .closeOnBackdrop = true});
}

void showResetNotice(Stage& stage, const std::filesystem::path& file,
                     const std::filesystem::path& keptAs, const ResetNotice& notice) {
    showKeptAsideNotice(stage, kResetNotice, file, keptAs, notice);
}

}  // namespace platform
