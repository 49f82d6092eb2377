#pragma once
// File operations of the store that never leave a half-written or silently replaced file. Files
// in the run's held folder are reached through its descriptor (HeldFolder.h).
#include "platform/store/HeldFolder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

struct FileResult {
    std::string error;           // empty on success
    std::filesystem::path path;  // the file written or moved to
    int code = 0;                // the system's error number of a failure, when it has one
    bool ok() const { return error.empty(); }
};

// Replaces `target` by `bytes` so that readers find either the old file or the new one: the bytes
// go to a temporary file in the same folder (createTemporaryFile), which is synced and renamed
// over the target, then the folder is synced. A target that is a link (or a chain of them) stays:
// the file it leads to is replaced so, in that file's folder (followLinks). The new file has the
// mode and group of the file it replaces before it takes its name (a group the process may not
// set excepted); a file made new is the owner's alone (0600). A file the process may not write
// (read-only) is not replaced: the write fails with EACCES. On failure the temporary file is
// removed and the target is untouched. `beforeRename` runs once the temporary file is synced
// (tests end the process there to act out a crash).
FileResult writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                               const std::function<void()>& beforeRename = {});

// Reads a whole regular file of at most `maxBytes` into `out`; returns an empty string on success,
// else why it failed. Never blocks on a FIFO or device in the file's place.
std::string readSmallFile(const std::filesystem::path& file, std::string& out,
                          std::size_t maxBytes);

// The system's error number of looking the file up (ENOENT when nothing has its name), 0 when it
// is there.
int lookUp(const std::filesystem::path& file, bool followLinks = true);

// Makes the folder and those above it when missing (the held folder is there while it is held;
// a folder inside it is made in it).
std::error_code makeFolder(const FolderPlace& folder);
std::error_code makeFolder(const std::filesystem::path& folder);

// Makes the folder's changes of names durable; file systems that cannot sync folders are left as
// they are.
void syncFolder(const FolderPlace& folder);

// A test hook of the current run on writeFileAtomically: called with the target once the
// temporary file is synced (after `beforeRename`); a nonzero return is the system's error number
// the write then fails with, the target untouched, as on a full disk (ENOSPC). An empty function
// removes it.
void setAtomicWriteHook(std::function<int(const std::filesystem::path& target)> hook);

}  // namespace platform
