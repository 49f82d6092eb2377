#pragma once
// Writes all of a buffer to a file descriptor, the one writer of the store and the gallery.
#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace platform {

using WriteCall = ssize_t (*)(int fd, const void* bytes, std::size_t count);

// Writes every byte, going on after short writes and interruptions. False when a write fails or
// makes no progress (errno is then the failure's, EIO for a write of nothing). `write` is the
// system's unless a test stands in for it.
bool writeAll(int fd, std::string_view bytes, WriteCall write = nullptr);

}  // namespace platform
