#pragma once
// The folder where the service stand-ins keep their files.
#include <filesystem>

namespace platform {

// $XDG_DATA_HOME/cubegame (or ~/.local/share/cubegame) unless set; created on first use.
std::filesystem::path serviceDataFolder();
// Tests and the command line point the stand-ins at another folder.
void setServiceDataFolder(const std::filesystem::path& folder);

}  // namespace platform
