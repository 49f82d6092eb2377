/*
 * Registers the board's symbols and puts a play screen on root frame 4 or 8. Either installer
 * creates the board state only when the root has none, so both screens work on one state.
 */
#include "board/Board.h"

#include "board/HammerPanel.h"
#include "board/PlayScreen.h"
#include "board/art/BoardArt.h"

namespace board {

void registerBoardSymbols() {
    art::registerBoardArt();
    definePlayLayerClasses();
    defineHammerPanelClass();
}

void installPlayScreen(game::Game& root) {
    if (!root.board) root.board = std::make_shared<BoardState>();
    root.screens.setScreen(4, std::make_unique<PlayScreen>(root, kCatalogueRules));
}

void installSharedPlayScreen(game::Game& root) {
    if (!root.board) root.board = std::make_shared<BoardState>();
    root.screens.setScreen(8, std::make_unique<PlayScreen>(root, kSharedRules));
}

}  // namespace board
