#include "platform/store/MountPoints.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The table tests read instead of the system's (empty: the system's).
std::mutex tableLock;
fs::path tableForTests;

fs::path mountTable() {
    std::lock_guard lock(tableLock);
    return tableForTests.empty() ? fs::path("/etc/fstab") : tableForTests;
}

// A field of the table, with the octal escapes it writes spaces and tabs as ("\040") read.
std::string unescaped(const std::string& field) {
    auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + field[i + 3] - '0');
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The same folder however its name ends ("/mnt/usb", "/mnt/usb/").
fs::path asFolder(const fs::path& folder) { return (folder / "").lexically_normal(); }

bool listed(const fs::path& folder) {
    std::ifstream table(mountTable());
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        if (!(fields >> device >> mountPoint) || device.starts_with('#')) continue;
        if (asFolder(unescaped(mountPoint)) == asFolder(folder)) return true;
    }
    return false;
}

}  // namespace

void setMountTable(const fs::path& table) {
    std::lock_guard lock(tableLock);
    tableForTests = table;
}

bool awaitsItsDrive(const fs::path& folder) {
    if (!listed(folder)) return false;
    struct stat self {}, above {};
    if (::stat(folder.c_str(), &self) != 0 || ::stat((folder / "..").c_str(), &above) != 0)
        return false;
    // A drive mounted there is another device than the folder above it.
    return self.st_dev == above.st_dev && self.st_ino != above.st_ino;
}

}  // namespace platform
