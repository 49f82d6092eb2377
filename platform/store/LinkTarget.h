#pragma once
// A saved file may be a symbolic link (or a chain of them) to a file kept elsewhere: on another
// drive, in a synced folder. The file written is the one the link leads to, in that file's own
// folder, so the link stays and the write stays atomic where the file is.
#include "platform/store/HeldFolder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The file a name leads to.
struct LinkTarget {
    FolderPlace folder;          // the folder of the file the name leads to
    std::string name;            // that file's name in it
    std::filesystem::path path;  // that file, for messages (the name itself when no link)
    bool linked = false;         // the name is a link
    int code = 0;                // the system's error number when the links cannot be followed
    bool loopsBack = false;      // the links lead back to the name itself (code is ELOOP)
};

// Follows the links from `file` (a relative link from its own folder) to the first name that is
// no link, or that cannot be looked at. Costs one look-up when `file` is no link.
LinkTarget followLinks(const std::filesystem::path& file);
// The target's path as the player finds it: through the folders of it that are there, as the file
// system names them (the name itself when no link).
std::filesystem::path shownPath(const LinkTarget& at);

// A link whose file cannot be reached: where the file is expected, and why it cannot be reached
// in the few words a player can act on ("folder missing", "drive not mounted", "no
// permission"...). When the links lead back to the link itself, `target` is the file asked about,
// as given.
struct OutOfReach {
    std::filesystem::path target;
    std::string reason;
};
// Set when `file` is a link to a file that cannot be opened as a regular file, other than one
// that is not there yet in a folder that is (linkToNewFile).
std::optional<OutOfReach> linkOutOfReach(const std::filesystem::path& file);
// Set when `file` is a link to a file that is not there yet, in a folder that is there (not a
// mount point awaiting its drive, MountPoints.h): a file written through the link starts there.
// The file's path as shownPath gives it.
std::optional<std::filesystem::path> linkToNewFile(const std::filesystem::path& file);

}  // namespace platform
