#pragma once
// Small JSON files the stand-ins keep in the data folder, beside the saved state. They hold a few
// numbers, and only those are read: the object's plain values and the plain values of the objects
// in it. Everything else in such a file is left out, so a file costs no more than what it is read
// for, and the next write leaves it out too.
#include "platform/store/SaveWatch.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace platform {

// The kind of value a reader takes under one of its own keys, and where the game reads it: in
// the file's object (depth 1) or in the objects in it (depth 2).
enum class Takes { Number, Boolean, Object };
struct OwnKey {
    Takes takes;
    int depth = 1;
};
using OwnKeys = std::map<std::string, OwnKey, std::less<>>;

// The file of that name in the data folder.
std::filesystem::path serviceFile(const std::string& name);
// The file's object, or an empty object when the file is missing or unreadable. Like the saved
// state, only regular files of a bounded size are read; a file that is not a JSON object or nests
// far deeper than such a file does is kept aside as "<file>.corrupt-<timestamp>", and the player
// is told so once a run (`unreadable` says what the file held for them); one that cannot be kept
// aside is left in place and not written over until it can be. Arrays, values nested deeper than
// two objects, keys longer than 256 bytes and values past the first 1000 are left out, with a
// trace line; the values under `ownKeys` (the reader's own, in the object or in the objects in
// it) are kept wherever they stand and are not counted. Of a key given twice the later value is
// kept, except that a value of another kind than the reader takes under its own key is left out:
// it never replaces a value of that kind. Under an own key, text is read as the saved state reads
// it: plain decimal text ("40") is that number, and "true" or "false" that Boolean. Where the
// game reads an own key and finds there no value it can take, only others, the file is kept aside
// and told as an unreadable one is, and what could be read is returned and written in its place.
// A number no double holds (1e999) is read under an own key as the largest double of its sign,
// beyond any range the reader takes, and is left out elsewhere, as the saved state reads it. A
// file that is a link is read through it; when the file it leads to cannot be reached, both are
// left as they are (told once in the run), and writeJsonFile refuses the file until a later read
// reaches it. A link to a file not there yet, in a folder that is, reads as an empty object and
// is told once in the run: the next write makes the file there.
nlohmann::json readJsonFile(const std::filesystem::path& path, const OwnKeys& ownKeys = {},
                            const ResetNotice& unreadable = {});
// Replaces the file atomically; false when it could not be written, when the text would be
// larger than readJsonFile reads, or when the damaged file under its name cannot be kept aside
// yet.
bool writeJsonFile(const std::filesystem::path& path, const nlohmann::json& value);

}  // namespace platform
