#pragma once
// Why a file could not be written, in the few words a player can act on.
#include <string>

namespace platform {

// "no permission", "disk full", "folder missing", or the system's own text for other error
// numbers (lower case, no full stop).
std::string writeReason(int errorNumber);

}  // namespace platform
