#pragma once
// A saved file kept elsewhere through a link may be another data folder's too (two accounts, two
// set-ups on one synced file). Locking the data folder does not reach it, so a run also takes
// each file that the saved files' links lead to. The lock is on a file beside it named after it,
// ".cubegame-lock.<name>", made for the run and removed when it ends: the saved file itself is
// replaced by every save (and may be by a sync), and a lock on it would go with the old file.
#include "platform/store/HeldFolder.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kLockFilePrefix = ".cubegame-lock.";

class LinkedFileLocks {
public:
    LinkedFileLocks() = default;
    ~LinkedFileLocks() { release(); }
    LinkedFileLocks(const LinkedFileLocks&) = delete;
    LinkedFileLocks& operator=(const LinkedFileLocks&) = delete;

    // Takes the files that the links among the saved files of `folder` (its "*.json") lead to.
    // False when another copy of the game holds one: `held` is then that file as the player
    // finds it and `link` the saved file leading there, and nothing is held. A file out of reach
    // is left (nothing is written there in this run), and so is, with a trace line, one whose lock
    // cannot be taken for another reason (a read-only folder).
    bool take(const std::filesystem::path& folder, std::filesystem::path* held = nullptr,
              std::filesystem::path* link = nullptr);
    // Lets go of every file taken, removing the lock files.
    void release();

private:
    struct Lock {
        int fd;
        FolderPlace folder;  // where the lock file is
        std::string name;
        dev_t device;
        ino_t inode;
    };
    std::vector<Lock> locks_;
};

}  // namespace platform
