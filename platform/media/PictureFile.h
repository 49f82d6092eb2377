#pragma once
// A picture file and the folder it is read in. A picture listed in the gallery is reached through
// the gallery's place, so one in the held data folder is still read from that folder after it is
// renamed (HeldFolder.h); any other is reached by its path. A copy may go to any thread: it keeps
// the folder it is read in open.
#include "platform/store/HeldFolder.h"

#include <concepts>
#include <filesystem>
#include <string>
#include <utility>

namespace platform {

struct PictureFile {
    // The file reached by its path.
    template <class Path>
        requires std::convertible_to<const Path&, std::filesystem::path>
    PictureFile(const Path& file)
        : PictureFile(FolderPlace(std::filesystem::path(file).parent_path()),
                      std::filesystem::path(file).filename().string()) {}
    PictureFile(FolderPlace in, std::string fileName)
        : folder(std::move(in)), name(std::move(fileName)), path(folder.path / name) {}

    FolderPlace folder;
    std::string name;
    std::filesystem::path path;  // as the player names it: the folder's path and the name

    FilePlace place() const { return folder.file(name); }
};

}  // namespace platform
