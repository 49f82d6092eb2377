#include "platform/backend/Services.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

std::optional<DataFolders>& current() {
    static std::optional<DataFolders> folders;
    return folders;
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return std::filesystem::current_path();
}

}  // namespace

DataFolders defaultDataFolders() {
    // Relative values of XDG_DATA_HOME are invalid and ignored, as the XDG rules say.
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else
        base = homeFolder() / ".local" / "share";
    DataFolders f;
    f.data = base / "cube-puzzle";
    f.gallery = f.data / "gallery";
    return f;
}

bool useDataFolders(const DataFolders& folders, std::string* error) {
    for (const auto& dir : {folders.data, folders.gallery}) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !std::filesystem::is_directory(dir)) {
            if (error)
                *error = "cannot use the folder " + dir.string() + ": " +
                         (ec ? ec.message() : std::string("not a folder"));
            return false;
        }
    }
    current() = folders;
    return true;
}

const DataFolders& dataFolders() {
    if (!current()) current() = defaultDataFolders();
    return *current();
}

// The mixer of the runtime plays through SDL2_mixer once it is switched on here.
void useDeviceAudio() {}

}  // namespace platform
