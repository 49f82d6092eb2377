/*
 * Keeps one folder for the whole process in a function static: the first request fills in the
 * default unless a folder was set before, and later requests reuse it.
 */
#include "platform/services/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {
std::filesystem::path& chosenFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path defaultFolder() {
    // A variable set to an empty string counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "cubegame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "cubegame";
    return std::filesystem::temp_directory_path() / "cubegame";
}
}  // namespace

std::filesystem::path serviceDataFolder() {
    if (chosenFolder().empty()) chosenFolder() = defaultFolder();
    // A failure to create the folder is not reported, so the path returned may not exist.
    std::error_code ignored;
    std::filesystem::create_directories(chosenFolder(), ignored);
    return chosenFolder();
}

void setServiceDataFolder(const std::filesystem::path& folder) { chosenFolder() = folder; }

}  // namespace platform
