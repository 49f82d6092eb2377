#pragma once
// Copies of saved files kept aside, as they were, before the game writes over them.
#include "platform/store/AtomicFile.h"

#include <filesystem>
#include <string>

namespace platform {

// Keeps `file` as it is now under "<file>.<why>-<YYYYMMDD-HHMMSS>" ("-2", "-3"... while that name
// is taken) and leaves it under its own name, which thus holds the whole file until a write
// replaces it. The kept copy is a second name for the file (a hard link) or, where the file system
// refuses those, a synced copy of its bytes, mode and group. When a copy of that kind already
// kept holds the same bytes, its name is returned instead of making another. A name in use is
// never replaced. What is neither a file nor a link (a folder, a pipe) holds no record and is
// moved aside. When `file` is
// a link (or a chain of them), the file it leads to is kept so, beside it, under its own name, and
// the returned path is there; what the link leads to is never moved. The folder is synced. `link` is the system's linkat unless a test stands in for it.
using LinkCall = int (*)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
FileResult keepAside(const std::filesystem::path& file, const std::string& why = "corrupt",
                     LinkCall link = nullptr);

}  // namespace platform
