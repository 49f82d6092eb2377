#pragma once
// The play boards: board state, drawing, moves and the play screens of the root timeline.
//
//   board::registerBoardSymbols();        // cube, master cube, arrows, play layer, confetti
//   board::installPlayScreen(*root);      // frame 4: a level of a built-in pack
//   board::installSharedPlayScreen(*root);  // frame 8: the level of a shared card
#include "game/BoardState.h"
#include "board/PlayBoard.h"
#include "game/Game.h"

namespace board {

// The art of the board's symbols and the classes that carry code. Safe to call more than once.
void registerBoardSymbols();

// The play screen of the built-in packs on root frame 4, with the root's board state.
void installPlayScreen(game::Game& root);

// The play screen of a shared card's level on root frame 8, on the same board state.
void installSharedPlayScreen(game::Game& root);

}  // namespace board
