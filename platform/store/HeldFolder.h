#pragma once
// The data folder this run has locked, reached through its descriptor rather than its path: when
// the folder is renamed while the game runs, its files are still read and written in it, never
// in whatever folder now has the old name (another copy of the game may hold that one). The first
// file reached after such a move has a trace line say so.
#include <filesystem>
#include <string>

namespace platform {

// Where a file is: a name relative to a folder's descriptor (AT_FDCWD: the name is a path).
struct FilePlace {
    int folderFd;
    std::string name;
};

// From here on in this run, files in `folder` are reached through a copy of `fd`; a negative fd
// lets go. The copy shares the folder's lock.
void holdFolder(const std::filesystem::path& folder, int fd);
// The held folder's descriptor when `folder` is it, else -1.
int heldFolderFd(const std::filesystem::path& folder);
// Where the file is: in the held folder through its descriptor, else by its path.
FilePlace placeOf(const std::filesystem::path& file);

}  // namespace platform
