#pragma once
// Pictures dropped into the gallery folder during a run, each made from its kind and a number so
// that a replay drops the same bytes:
//   card       a level card of a built-in level, its code made by the game's QR encoder
//   plain      a picture with no code in it
//   broken     bytes that only begin like a PNG or JPEG (or not even that)
//   truncated  a card cut short
//   huge       a header that claims a picture far beyond the size limit
#include <cstdint>
#include <filesystem>
#include <string>

namespace randomplay {

// Writes the picture into `gallery` under a name made from the kind and number; false when the
// kind is unknown or the file cannot be written.
bool dropPicture(const std::filesystem::path& gallery, const std::string& kind, uint64_t number);

}  // namespace randomplay
