// libFuzzer target: the shared-level reader on arbitrary text. A record it accepts must come back
// the same through the writer.
#include "editor/load/SharedLevel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const editor::SharedLevelRead read = editor::readSharedLevel(text);
    if (!read) return 0;
    const editor::SharedLevelRead again = editor::readSharedLevel(editor::toJsonText(*read.level));
    if (!again || !(*again.level == *read.level)) std::abort();
    return 0;
}
