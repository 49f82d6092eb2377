#pragma once
// The streams pictures are read through, and a test hook on them: a watched file counts its
// opens, and its reads can be made to stall past a byte, as a share that stops answering does,
// until the stall is lifted. A stalled read waits outside the game (see BackgroundWork.h) and
// heeds nothing else, as a system call would.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace platform {

// The stream of an open descriptor of `file` (it takes the descriptor); null on failure.
std::FILE* openFileStream(int fd, const std::filesystem::path& file);

namespace file_reads {

// Watches a file from now on: its opens are counted from 0, and with `stallAt`, a read that
// would take a byte at or past it blocks until lift().
void watch(const std::filesystem::path& file, std::optional<std::uint64_t> stallAt = {});
// Lets every stalled read go on, and later reads pass; returns once they go on.
void lift();
// Forgets every watched file (lifting their stalls).
void forget();
// Opens of a watched file since it was watched.
int opens(const std::filesystem::path& file);
// Reads blocked now.
int stalled();
// Waits up to a few seconds of the real clock for `count` reads to be blocked.
bool untilStalled(int count);

}  // namespace file_reads

}  // namespace platform
