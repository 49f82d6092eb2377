#pragma once
// Data folders as a player's machine may hold them: the saved record with values of the wrong
// type, keys missing, numbers out of every range, unknown keys that are large or deep, and the
// side files of the rate prompt and the leaderboards likewise. A random-play run can start from
// one of them instead of an empty folder.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace randomplay {

// A data folder a run starts from.
struct StartingFolder {
    std::string name;  // says what it holds, e.g. "fastStore as string"
    // The files written into the data folder before the game starts: name, and what makes the
    // text (made when written, so that listing the folders costs nothing).
    std::vector<std::pair<std::string, std::function<std::string()>>> files;
};

// Every damaged folder, in a fixed order.
const std::vector<StartingFolder>& damagedRecords();
// The one named `name`, or null.
const StartingFolder* findDamagedRecord(const std::string& name);
// A sound record of a player who has reached `lastLevel` of the first pack.
StartingFolder soundRecord(int lastLevel);
void writeFiles(const std::filesystem::path& folder, const StartingFolder& record);

}  // namespace randomplay
