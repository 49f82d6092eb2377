#pragma once
// Plays a level through the real play screens, headless: a level of a built-in pack opens on
// root frame 4 as from the level select; a level card is picked from the gallery on the load
// screen (frame 6) and played on frame 8. Each move is a swipe on the swipe area, waited out
// until the master cube's slide has ended.
#include "game/BoardState.h"
#include "platform/testing/GameDriver.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace replay {

struct MoveResult {
    bool blocked = false;
    game::Konum on{};      // the cube under the master cube afterwards
    size_t cubesLeft = 0;
};

// "++ -- +- -+" (spaces, commas or line breaks between moves); empty when a move is not one of
// the four directions.
std::optional<std::vector<std::string>> parseMoves(const std::string& text);

// One line of the tool's output: "3 ++: on 4,4,2, 12 cubes left" ("1 cube left") or
// "3 ++: blocked".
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
    // Copies the picture into the game's gallery folder, opens the load screen as the menu's
    // share item does, picks the picture and waits until frame 8 takes swipes. Empty when the
    // level opened; otherwise what the load screen told the player. Throws std::runtime_error
    // when the game did not get that far (no load screen, no picker, no answer).
    std::optional<std::string> openCard(const std::filesystem::path& picture);
    // The same from the load screen on, with the newest picture already in the gallery folder.
    std::optional<std::string> openNewestCard();
    // Leaves frame 8 by its close button; false when the load screen does not come back.
    bool closeToLoadScreen();
    MoveResult play(const std::string& direction);
    // Waits for the win sequence to hand over to the level end.
    bool won();
    // After a win: waits until the next level of the pack takes swipes.
    bool nextLevelReady();

private:
    game::BoardState& state();
    void tapMiddle(const platform::DisplayObjectPtr& object);
    bool playable();

    platform::GameDriver& driver_;
};

}  // namespace replay
