#pragma once
// Points the runtime's services at their folders and devices before the game starts.
#include <filesystem>

namespace platform {

struct DataFolders {
    std::filesystem::path data;     // saved state, leaderboard
    std::filesystem::path gallery;  // the photo gallery: a folder of PNG files
};

// $XDG_DATA_HOME/cube-puzzle (or ~/.local/share/cube-puzzle) with "gallery" inside it.
DataFolders defaultDataFolders();

// Creates the folders and hands them to the store and the gallery. Returns false, with a message,
// when a folder cannot be created.
bool useDataFolders(const DataFolders& folders, std::string* error = nullptr);
// The folders in use (the defaults until useDataFolders is called).
const DataFolders& dataFolders();

// Plays sounds through the audio device (the window); otherwise sounds are silent.
void useDeviceAudio();

}  // namespace platform
