// libFuzzer target: the shared-level reader on arbitrary text. A record it accepts must come back
// the same through the writer.
#include "levels/SharedLevel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const levels::SharedLevelRead read = levels::readSharedLevel(text);
    if (!read) return 0;
    const levels::SharedLevelRead again = levels::readSharedLevel(levels::toJsonText(*read.level));
    if (!again || !(*again.level == *read.level)) std::abort();
    return 0;
}
