#pragma once
// Folders the system mounts a drive on. While its drive is not mounted such a folder stands
// empty, and a file written into it would be hidden under the drive once it is mounted.
#include <filesystem>

namespace platform {

// Whether `folder` (as the file system names it) is a mount point of the system's table of
// drives (/etc/fstab) with no drive mounted on it now.
bool awaitsItsDrive(const std::filesystem::path& folder);

// For tests: the table read instead of /etc/fstab from now on, by every run (empty: the
// system's again). Set before a run starts, so that its start-up reads it too.
void setMountTable(const std::filesystem::path& table);

}  // namespace platform
