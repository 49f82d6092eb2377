#pragma once
// The inputs of a random-play run, one a line, so a run can be written down and played again
// exactly:
//
//   tap 240 380.5                     begin and end at one point
//   drag 10 20 300 400 8              begin, 8 moves spread evenly, end
//   path 240 380 250 390 262 401      begin at the first point, move through the rest, end there
//   second 100 100 200 200            a finger down at the first point, a second one begins,
//                                     moves and lifts at the second point, then the first lifts
//   text "Ağaç"                       typed text (a JSON string)
//   key 8                             a control key by code
//   deactivate / activate             the game is left / comes back
//   wait 37                           frames with no input
//   picture card 1234                 a picture dropped into the gallery: card, broken, huge,
//                                     truncated (made from the number, the same each time)
//   restart                           the game destroyed and started again on the same folder
//   home                              back to the menu, as a player would, within a bound
#include "platform/geom/Geom.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace randomplay {

struct Input {
    enum class Kind {
        Tap, Drag, Path, Second, Text, Key, Deactivate, Activate, Wait, Picture, Restart, Home
    };
    Kind kind = Kind::Wait;
    std::vector<platform::Point> points;
    int number = 0;       // frames of a wait, moves of a drag, a key's code
    std::string text;     // typed text; a picture's kind
    uint64_t seed = 0;    // a picture's bytes
};

std::string format(const Input& input);
// Null when the line is not an input (blank lines and lines starting with '#' are skipped by
// readLog, not here).
std::optional<Input> parse(const std::string& line);

// The inputs of a log file; throws std::runtime_error naming the line that is not an input.
std::vector<Input> readLog(const std::string& file);
void writeLog(const std::string& file, const std::string& header, const std::vector<Input>& inputs);

}  // namespace randomplay
