#pragma once
// A play screen of the root: frame 4 plays a level of a built-in pack, frame 8 the level of a
// shared card; one board under each screen's rules.
#include "board/PlayBoard.h"
#include "game/Screens.h"

namespace board {

class PlayScreen : public game::Screen {
public:
    PlayScreen(game::Game& root, BoardRules rules) : board_(root, rules) {}
    void enter(game::Game&) override {
        if (board_.rules().sharedRecord)
            board_.frame8();
        else
            board_.frame4();
    }
    PlayBoard& board() { return board_; }

private:
    PlayBoard board_;
};

}  // namespace board
