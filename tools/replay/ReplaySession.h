#pragma once
// Plays a level of a built-in pack through the real play screen, headless: the level opens on
// root frame 4 as from the level select, and each move is a swipe on the swipe area, waited out
// until the master cube's slide has ended.
#include "board/BoardState.h"
#include "platform/testing/GameDriver.h"

#include <optional>
#include <string>
#include <vector>

namespace replay {

struct MoveResult {
    bool blocked = false;
    board::Konum on{};      // the cube under the master cube afterwards
    size_t cubesLeft = 0;
};

// "++ -- +- -+" (spaces, commas or line breaks between moves); empty when a move is not one of
// the four directions.
std::optional<std::vector<std::string>> parseMoves(const std::string& text);

// One line of the tool's output: "3 ++: on 4,4,2, 12 cubes left" or "3 ++: blocked".
std::string describe(int number, const std::string& direction, const MoveResult& result);

class Session {
public:
    explicit Session(platform::GameDriver& driver) : driver_(driver) {}

    // Waits for the main menu after start-up, until its entrance has ended; false when it never
    // comes.
    bool reachMenu();
    // Opens level `level` of pack 1 or 2 and waits until it takes swipes. The rate prompt counts
    // as notified, so its dialog never covers the board.
    bool open(int pack, int level);
    MoveResult play(const std::string& direction);
    // Waits for the win sequence to hand over to the level end.
    bool won();
    // After a win: waits until the next level of the pack takes swipes.
    bool nextLevelReady();

private:
    board::BoardState& state();

    platform::GameDriver& driver_;
};

}  // namespace replay
