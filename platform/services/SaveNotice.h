#pragma once
// The notices a player gets about saved data: the data folder cannot be written (at start), a
// save failed during play, a saved file could not be read, or had to be set back, and was kept
// aside, or a saved file is a link to a file that cannot be reached, or to one not there yet.
#include "platform/display/Stage.h"
#include "platform/store/SaveWatch.h"

#include <filesystem>
#include <string>

namespace platform {

// Shows "Progress cannot be saved": the folder cannot be written, and why (in a few words), over
// everything on the stage, until the player closes it.
void showSaveNotice(Stage& stage, const std::filesystem::path& folder, const std::string& why);
// Shows that the last change was not saved (the file, its folder and the reason) and that the
// game tries again with each change; nothing when that notice is already up, or when a notice
// below that told the file's failure is up or waiting.
void showSaveFailedNotice(Stage& stage, const std::filesystem::path& file,
                          const std::string& reason);

// The notices of a file kept aside below name it and its folder (the folder whole, wrapped only
// after a "/", unless far too long for the card: then its start and its end), or say that it
// was left in place when `keptAs` is empty. When the file's last write failed (failingReason:
// the record set back could not be written), they say that progress cannot be saved now instead
// of what follows.

// Shows that a saved file could not be read and under which name it was kept aside: what the
// player is told of it is `notice` (for the saved progress, none: "Progress unreadable"). Each
// file has a notice of its own, shown once while it is up or waiting: "unreadableSaveOverlay"
// for the saved progress, else "unreadable<Stem>Overlay" with the words of the file's stem
// ("rate_prompt.json": "unreadableRatePromptOverlay").
void showUnreadableNotice(Stage& stage, const std::filesystem::path& file,
                          const std::filesystem::path& keptAs, const ResetNotice& notice = {});
// Shows that a saved file is a link to a file that cannot be reached (the target, and why; or
// that the link leads back to itself), and that both are left as they are and nothing is saved
// there until it can be reached; or, with `away.back`, that it can be reached again but this run
// saves nothing over it. The title names what the file holds (`away.held`).
void showOutOfReachNotice(Stage& stage, const LinkAway& away);
// Shows that a saved file is a link to a file not there yet (`at.target`), and that the game
// starts afresh and saves there from now on.
void showStartedThroughLinkNotice(Stage& stage, const LinkAway& at);
// Shows what the game set back of the saved progress (`notice`) and under which name the file
// as it was was kept aside.
void showResetNotice(Stage& stage, const std::filesystem::path& file,
                     const std::filesystem::path& keptAs, const ResetNotice& notice);

}  // namespace platform
