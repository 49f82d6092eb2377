/*
 * Maps an errno value to a short phrase: related codes share one wording, and the rest get
 * strerror's text with a lowered first letter.
 */
#include "platform/store/WriteReason.h"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace platform {

std::string writeReason(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS: return "no permission";
    case ENOSPC:
    case EDQUOT: return "disk full";
    case ENOENT:
    case ENOTDIR: return "folder missing";
    default: break;
    }
    std::string text = std::strerror(errorNumber);
    // Without the cast a negative char would be undefined for tolower.
    if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace platform
