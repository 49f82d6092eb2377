#pragma once
// The hammer panel (class Symbol132_166): a cursor on one cell of the board, moved by swipes
// anywhere on the panel along x, y and z; OK breaks the cube under it, notOK closes the panel.
// It reads the cubes from the board it works on.
#include "game/BoardState.h"
#include "platform/Platform.h"
#include "platform/input/SwipeRecognizer.h"

#include <string>

namespace board {

// The board state is the game's (both play screens share it); its names read as the board's own.
using game::BoardState, game::Codes, game::Konum, game::cellText, game::clipName, game::holds;

class PlayBoard;

class HammerPanel : public platform::MovieClip {
public:
    static constexpr const char* kClassName = "Symbol132_166";

    HammerPanel();

    // Children placed by the art.
    platform::MovieClipPtr OK, notOK, isproper, notproper, hammertutorial;

    Konum konum{};        // the cursor cell
    Konum masterKonum{};  // the master cube's support when the panel opened
    // The cell whose look the next restore gives back; "" names no cell.
    std::string oncekiElem, soncekiElem;
    platform::SwipeRecognizer swipe;  // swipes anywhere on the panel
    double pay = 30;       // half-width of the swipe sectors, in degrees
    bool nproper = false;  // the cursor is on a cell that cannot be broken

    // The board the panel works on. The board belongs to its screen, which outlives the
    // panel's handlers (the screen takes them off before it is left).
    void setBoard(PlayBoard* board) { board_ = board; }

    void setEvents49();
    void removeEvents49();
    void setMove();
    void removeMove();
    void removeMask();
    void notOKDown(platform::TouchEvent& e);
    void OKDown(platform::TouchEvent& e);
    void setStartKonum(const Konum& cell);
    void removeStartKonum();
    void movestart2(platform::TouchEvent& e);
    void moveon2(platform::TouchEvent& e);
    void moveup2(platform::TouchEvent& e);
    void gotoPosition();
    void yukariDown();
    void asagiDown();
    void upDown();
    void downDown();
    void rightDown();
    void leftDown();
    void frame1();

private:
    // Gives the cell last under the cursor its look on the board.
    void restoreLeftCell();
    // The board's rule model.
    const levels::BoardModel& cubes() const;

    PlayBoard* board_ = nullptr;
};

// Defines the panel's class for its symbol.
void defineHammerPanelClass();

}  // namespace board
