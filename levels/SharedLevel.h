#pragma once
// A player's own level as it travels on a level card: the shape of a one-level pack plus a name,
// exchanged as compact JSON text with the keys "name", "levels", "levels_2", "startPoints" and
// "cubePos", e.g.
//   {"name":"default","levels":[[111,112]],"levels_2":[[121]],"startPoints":[[220,400]],"cubePos":[112]}
#include "levels/LevelPack.h"
#include <nlohmann/json_fwd.hpp>


#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

inline constexpr double kStageWidth = 480;     // "startPoints" lies within the stage
inline constexpr double kStageHeight = 800;
inline constexpr double kBoardMargin = 50;     // the board is drawn this far above "startPoints"

struct SharedLevel {
    std::string name;  // UTF-8, as typed
    // Element 0 of "levels" / "levels_2"; absent ([] in the text) until the first cube is made.
    std::optional<std::vector<int>> levels;
    std::optional<std::vector<int>> levels_2;
    double startX = 220, startY = 400;  // element 0 of "startPoints": the board origin
    std::optional<int> cubePos;         // element 0 of "cubePos": the start cube

    // The start values of a new level: "", [], [], [[220, 400]], [].
    static SharedLevel fresh() { return {}; }
    friend bool operator==(const SharedLevel&, const SharedLevel&) = default;
};

// Level `index` (0-based) of a pack as a card's record named `name`.
SharedLevel sharedLevelOf(const LevelPack& pack, std::size_t index, std::string name);

// Whether the play board draws the whole level on the stage: every cube, and the master cube on
// top of any of them, at the origin "startPoints" (less kBoardMargin in y). Cells off the board are
// the caller's to refuse first.
bool boardOnStage(const SharedLevel& level);

// The record as JSON text in key order name, levels, levels_2, startPoints, cubePos. The text is
// plain ASCII: every character above 0x7E is written as \uXXXX (two escapes for a character
// outside the basic plane), so it passes a byte-wide QR segment unchanged. Malformed UTF-8 in the
// name is written as U+FFFD.
std::string toJsonText(const SharedLevel& level);

// A record read back, or why it was refused.
struct SharedLevelRead {
    // What a refused text was: no JSON at all, JSON without the record's five keys, or a record
    // whose level breaks the rules.
    enum class Kind { Level, NotJson, NotALevel, BrokenLevel };
    std::optional<SharedLevel> level;
    std::string refusal;  // why, in a player's words; empty when level is set
    std::string detail;   // why, with the keys and cell codes, for the trace
    Kind kind = Kind::Level;
    explicit operator bool() const { return level.has_value(); }
};

// Reads and checks a record that a level card carries: an object with the five keys, a "name"
// string of any length; "levels" and "levels_2" one list each of whole-number cell codes (x and y
// 1..8, z 1..8), no code twice, none in both lists, at least 2 cubes in all (as many as the board
// has cells); "cubePos" one of those cubes with no cube above it; "startPoints" one pair of finite
// numbers within the stage, placing the whole board (every cube, and the master cube on top of any
// of them) on the stage. Other keys are ignored. Never throws.
SharedLevelRead readSharedLevel(std::string_view jsonText);
SharedLevelRead checkSharedLevel(const nlohmann::json& value);
// The rules above for a record already in hand (the editor's level before it is offered as a
// card): what the load screen would answer for its card. An absent list counts as empty.
SharedLevelRead checkSharedLevel(const SharedLevel& level);

}  // namespace levels
