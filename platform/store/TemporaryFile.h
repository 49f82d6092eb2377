#pragma once
// The game's temporary files: a file is written under a temporary name in the folder of its
// target, then renamed or linked into place. The names have a form of their own,
// ".cubegame-tmp.<stem>.XXXXXX", so that leftovers of a cut-off write are told apart from any
// other program's files, and each is locked while it is written, so that a copy of the game
// starting meanwhile (folders may be shared) leaves it alone.
#include "platform/store/HeldFolder.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace platform {

struct TemporaryFile {
    int fd = -1;                 // open for writing and locked; -1 on failure
    std::filesystem::path path;  // the file made
    FilePlace place{AT_FDCWD, {}};  // where it is, while the folder's place is kept
    int code = 0;                // the system's error number of a failure
};

// Makes a new temporary file for `stem` in the folder, with `mode` less the umask. Close the fd
// once the file is in place or removed.
TemporaryFile createTemporaryFile(const FolderPlace& folder, std::string_view stem, mode_t mode);

// Gives the open file the group and mode of `like`, the file it is to replace or copy, as far as
// the process may: a group it may not set stays the one the file was made with (the folder's,
// in a folder whose group new files take). True when it has both.
bool takeModeOf(int fd, const struct stat& like);

// Whether a file name has the form of the game's temporary files.
bool isTemporaryName(std::string_view name);

// Removes the game's temporary files in the folder that no running copy is writing: those not
// locked, or, where the folder cannot be locked, those older than an hour. Other files stay, and
// so do those of other files than `stem` when one is given. Returns how many were removed.
int removeLeftoverTemporaryFiles(const std::filesystem::path& folder, std::string_view stem = {});

}  // namespace platform
