#pragma once
// Root frame 4: a level of a built-in pack on the play board.
#include "board/PlayBoard.h"
#include "shell/Screen.h"

namespace board {

class PlayScreen : public shell::Screen {
public:
    explicit PlayScreen(shell::MainTimeline& root) : board_(root, kCatalogueRules) {}
    void enter(shell::MainTimeline&) override { board_.frame4(); }
    PlayBoard& board() { return board_; }

private:
    PlayBoard board_;
};

}  // namespace board
