#pragma once
// The state of a play board: the fields that the play screens (frames 4 and 8), the axis view and
// the hammer read and change. The game owns one for the whole run (Game::board);
// each entry to a play screen gives the fields their starting values.
//
// What stands where is the rule model alone; the cube lists and the master cube's cell that the
// boards are described by are read from it. Cells in those lists are three-character texts (x, y
// and z digits: "347").
#include "levels/BoardModel.h"
#include "platform/Platform.h"
#include "platform/input/SwipeRecognizer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

using Codes = std::vector<std::string>;
using Konum = std::array<int, 3>;  // x, y, z of a cell

// "347" for (3, 4, 7): the decimal texts of the three numbers joined.
std::string cellText(int x, int y, int z);
inline std::string cellText(const Konum& k) { return cellText(k[0], k[1], k[2]); }
inline std::string cellText(const levels::Cell& c) { return cellText(c.x, c.y, c.z); }
// The grid clip of a cell: "kup_" + its text.
inline std::string clipName(int x, int y, int z) { return "kup_" + cellText(x, y, z); }
inline std::string clipName(const levels::Cell& c) { return "kup_" + cellText(c); }
bool holds(const Codes& list, const std::string& code);
// A three-digit cell text read back; nothing for any other text.
std::optional<levels::Cell> cellOf(const std::string& code);

// When the undo button comes back without a new move.
enum class UndoOffer : std::uint8_t {
    AtSlideEnd,       // when the next slide ends, as after every move
    OnBlockedSwipe,   // also at a blocked swipe: the last move sank a column (undoKilit)
    Withdrawn,        // not until the next move: a hammer blow came after the step
};

// Where a visit of a play screen stands. The board enters a phase in one place, which also
// decides whether the play handlers (swipe area and buttons) answer in it.
enum class BoardPhase : std::uint8_t {
    FirstIntro,  // the first level intro of the visit: no touch reaches the board
    Playing,     // swipes move and every control answers
    Won,         // a move or a blow left one cube: the win plays, nothing answers
    LevelEnd,    // a solve's level end takes the board away: nothing answers
    Restarting,  // a restart's level end: the controls still answer, a tap skips it
    Intro,       // the intro of the level after a level end: a tap skips it
    PackEnd,     // the last level of the pack was solved: the screen closes by itself
    Left,        // the screen was closed
};
// Whether the play handlers are installed in a phase.
constexpr bool handlersAnswer(BoardPhase p) {
    return p == BoardPhase::Playing || p == BoardPhase::Restarting || p == BoardPhase::Intro;
}

struct BoardState {
    // The level being played, as its data gives it (integer codes).
    std::vector<int> level;    // normal cubes
    std::vector<int> level_2;  // special cubes
    int kupPos = 0;            // the cube the master cube starts on
    std::array<int, 2> startings{};
    double startpointX = 0, startpointY = 0;  // stage position of cell (1, 1, 1)
    double xArtis = 24.75;
    int yArtis = 14;      // one height is 2 * yArtis
    int reklamPayi = 50;  // margin taken off the board's and the axis view's y

    // The board: 576 grid clips named "kup_" + code, the master cube and the effect clip.
    std::shared_ptr<platform::Sprite> kupContainer;
    platform::MovieClipPtr ustaKup;

    // The rules of the board as they stand: cubes, specials and the support.
    levels::BoardModel model;

    // Every cube on the board, normal and special, in the grid's drawing order.
    Codes kalanKutular() const;
    // The cubes still special.
    Codes kalanKutular_2() const;
    // The cube under the master cube.
    Konum masterKonum() const;

    int specialDepth = 0;  // child index of the effect clip after a re-sort
    double oncekiUstaPosX = -1, oncekiUstaPosY = -1;  // target of the running slide; -1 none

    // One undo step: the board before the last move, and the clips that bring it back.
    levels::BoardModel undoBoard;
    std::string undoKutu;    // the clip shown again ("kup_" + code)
    std::string undoKutu_2;  // the clip turned special again, or ""
    UndoOffer undoOffer = UndoOffer::AtSlideEnd;

    // The flow of a visit.
    BoardPhase phase = BoardPhase::FirstIntro;
    bool solveFlushed = false;  // the won level's progress reached the disk when it was decided
    int axisFrame = 0;          // axis view closed (0) or open (1)

    // The flow as the board's flags name it.
    // A level end, or the intro after it, runs.
    bool passnew() const {
        return phase == BoardPhase::LevelEnd || phase == BoardPhase::Restarting ||
               phase == BoardPhase::Intro || phase == BoardPhase::PackEnd;
    }
    // A level intro runs.
    bool loadagirdi() const {
        return phase == BoardPhase::FirstIntro || phase == BoardPhase::Intro;
    }
    // The play handlers are still to be installed.
    bool oyunhazir() const { return phase == BoardPhase::FirstIntro; }
    // The last level of the pack was solved.
    bool oyunBitti() const { return phase == BoardPhase::PackEnd; }

    // Swipe on the swipe area; kaymayaBasladi tells whether it is armed after the last touch.
    platform::SwipeRecognizer swipe;
    bool kaymayaBasladi = false;

    platform::BlurFilter myBlur{6, 6, 3};  // laid on the controls while the hammer panel is open
};

}  // namespace game
