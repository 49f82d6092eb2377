#pragma once
// The editor's test board (page 3): the level being made, played with swipes on a reduced board.
// The cubes are the play board's (board::CubeBoard: grid, drawing order, the level model's rule,
// the master cube's slide, sinking columns, the win's rise and fall) on a state of its own, with
// its own origin and master colour 6; around them only restart and the win's confetti. No
// sounds, undo, arrows, axis view, hammer, banner or level end.
//
// The container and the master cube belong to the editor's page; a card build takes them over.
#include "board/Confetti.h"
#include "board/CubeBoard.h"
#include "levels/SharedLevel.h"
#include "levels/BoardModel.h"
#include "platform/Platform.h"
#include "platform/input/SwipeRecognizer.h"

#include <optional>
#include <vector>

namespace editor {

class LevelEditor;

class TestBoard {
public:
    explicit TestBoard(LevelEditor& editor);
    ~TestBoard();

    // Page 3 set-up: a new container, faded in, showing the level at its start.
    void start(const levels::SharedLevel& level);
    // Leaving page 3 for page 2: the container leaves the page.
    void leave();
    void setEvents4();
    void removeEvents4();

    // One swipe step in a direction; false when the move is blocked.
    bool gotoPosition2(levels::Direction direction);
    void refreshDown(platform::TouchEvent& e);
    void movestart(platform::TouchEvent& e);
    void moveon(platform::TouchEvent& e);
    void moveup(platform::TouchEvent& e);

    void killMasterTweens();
    void clearConfetti();  // confetiYoket

    const platform::MovieClipPtr& container() const { return _kupContainer; }
    const platform::MovieClipPtr& master() const { return state_.ustaKup; }
    // The rule model of the board as it stands; null until a level that makes a board is built.
    const levels::BoardModel* model() const { return built_ ? &state_.model : nullptr; }
    bool won() const { return won_; }
    const std::vector<std::shared_ptr<board::ConfettiPiece>>& confetti() const {
        return confetti_.pieces;
    }

    // A master cube as the editor shows it (colour frame 6).
    static platform::MovieClipPtr makeMasterCube();

private:
    void newContainer();
    void loadLevel();
    void win();

    LevelEditor& editor_;
    levels::SharedLevel level_;
    game::BoardState state_;  // the test board's own: the play boards' state stays untouched
    board::CubeBoard cubes_;
    bool built_ = false;
    platform::MovieClipPtr _kupContainer;
    board::ConfettiShower confetti_;
    platform::SwipeRecognizer swipe_;
    bool won_ = false;
};

}  // namespace editor
