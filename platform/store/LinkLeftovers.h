#pragma once
// A write through a link leaves its temporary file, when cut off, beside the file the link leads
// to, outside the folders cleared at start: the first read of that file in the next run clears it.
#include <filesystem>

namespace platform {

// When `file` is a link (or a chain of them), removes the leftover temporary files of the file it
// leads to from that file's folder, once in the run; the folder's other files stay, the game's
// temporary files of other names too.
void clearLeftoversOfLinkedFile(const std::filesystem::path& file);

}  // namespace platform
