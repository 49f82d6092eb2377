#include "platform/services/SaveNotice.h"

#include "platform/services/DialogQueue.h"
#include "platform/services/Overlay.h"

namespace platform {

namespace {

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

// What happened, where the old file is, and what follows.
void showKeptAsideNotice(Stage& stage, const std::string& name, const std::filesystem::path& file,
                         const std::filesystem::path& keptAs, const ResetNotice& notice) {
    std::vector<std::string> lines = notice.happened;
    if (keptAs.empty())
        lines.push_back(breakable(file.filename().string()) +
                        " is left as it is, and nothing will be saved over it.");
    else
        lines.push_back("The old file was kept aside as " +
                        breakable(keptAs.filename().string()) + ".");
    if (!notice.outcome.empty()) lines.push_back(notice.outcome);
    showNotice(stage, name, notice.title, std::move(lines));
}

}  // namespace

void showSaveNotice(Stage& stage, const std::string& reason) {
    showNotice(stage, "saveNoticeOverlay", "Progress cannot be saved",
               {breakable(reason), "You can play, but nothing will be kept."});
}

void showSaveFailedNotice(Stage& stage, const std::filesystem::path& file,
                          const std::string& reason) {
    showNotice(stage, "saveNoticeOverlay", "Progress not saved",
               {"Your last change could not be written to " +
                    breakable(file.parent_path().string()) + " (" + reason + ").",
                "The game tries again with every change."});
}

void showUnreadableNotice(Stage& stage, const std::filesystem::path& file,
                          const std::filesystem::path& keptAs) {
    showKeptAsideNotice(stage, "unreadableSaveOverlay", file, keptAs,
                        {.title = "Progress unreadable",
                         .happened = {"Your saved progress could not be read."},
                         .outcome = "The game starts afresh."});
}

void showResetNotice(Stage& stage, const std::filesystem::path& file,
                     const std::filesystem::path& keptAs, const ResetNotice& notice) {
    showKeptAsideNotice(stage, "resetSaveOverlay", file, keptAs, notice);
}

}  // namespace platform
