#pragma once
// Points the run's services at their folders before the game starts (a runtime must exist).
#include <filesystem>
#include <string>

namespace platform {

struct DataFolders {
    std::filesystem::path data;     // saved state, leaderboard
    std::filesystem::path gallery;  // the photo gallery: a folder of PNG files
};

// The store's default data folder, with "gallery" inside it.
DataFolders defaultDataFolders();

// Creates the folders, takes the data folder for this run (one copy of the game per folder) and
// the files its saved files' links lead to (one copy per file), and hands them to the store and
// the gallery. Returns false, with a message, when a folder cannot be used (a file in its place)
// or another copy of the game runs on it or on such a file. A data folder that cannot be
// written or made is used anyway: the player is told on the next frame that progress cannot be
// saved; a gallery that cannot be made leaves card saves to say why they fail. The game's
// temporary files of writes that were cut off, and that no copy is writing, are removed from
// both folders. From here on the run's failed saves and unreadable saved files are told on the
// stage.
bool useDataFolders(const DataFolders& folders, std::string* error = nullptr);
// The folders in use (the defaults until useDataFolders is called).
const DataFolders& dataFolders();

}  // namespace platform
