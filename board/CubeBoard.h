#pragma once
// The cubes of one board, drawn in the state's container: the grid of 8 x 8 x 9 cells, the master
// cube on its support, the drawing order, the move rule with the master cube's slide, sinking
// columns and special cubes, and the win's rise and fall. The play boards and the editor's test
// board each draw through one, on their own state, effect clip and master colour; sounds,
// controls, undo buttons and level ends stay with them.
#include "game/BoardState.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace board {

// The board state is the game's (both play screens share it); its names read as the board's own.
using game::BoardState, game::Codes, game::Konum, game::cellText, game::clipName, game::holds;

class CubeBoard {
public:
    struct Hooks {
        std::function<BoardState&()> state;
        // The clip played where a cube is lost (may give null: no effect).
        std::function<platform::MovieClipPtr()> effect;
        // The frame of the master cube's colour clip.
        std::function<int()> masterColour;
    };
    explicit CubeBoard(Hooks hooks);

    // Fills the state's container with the grid of `arr` (normal cubes), level_2 and kupPos at
    // the state's origin: the model, the master cube on its support and the undo step. Throws
    // when the level data does not make a board.
    void build(const std::vector<int>& arr);
    void setDepthOfMasterCube();
    void setAllDepth();

    // The rule's answer to a swipe. For a move: the undo step is the board before it, `slide`
    // starts the master cube's slide to (X, Y) with the face of `d`, and the cell left is shown
    // as the move left it (its column sunk, or its special cube turned normal).
    using Slide = std::function<void(int X, int Y, levels::Direction d)>;
    levels::Move move(levels::Direction d, const Slide& slide);

    // The master cube's 0.6 s slide to (X, Y): a running slide is finished at once first; the
    // face animation of `face` (none: no animation) plays; `onEnd` runs when the slide ends.
    void slideMaster(int X, int Y, std::optional<levels::Direction> face,
                     std::function<void()> onEnd);

    // The win: the master cube rises one height in 1 s (`onRisen`), and it falls two heights in
    // 2 s (`onFallen`).
    void riseAndFall(std::function<void()> onRisen, std::function<void()> onFallen);

    // Grid clip of a cell, by name; an error when the board has none.
    platform::MovieClipPtr cubeClip(const std::string& name) const;
    platform::MovieClipPtr cubeClip(const levels::Cell& c) const { return cubeClip(clipName(c)); }

private:
    // A normal cube left: the column under `top` sinks by one (its bottom clip vanishes and
    // parks at the top, the clips above drop a level and take the names of their new cells).
    void sinkColumn(const levels::BoardModel& before, levels::Cell top);
    // A special cube left: its clip turns normal.
    void turnNormal(levels::Cell c);
    // Every cell of `board` back at its grid place; empty cells transparent.
    void killAllTweens(const levels::BoardModel& board);

    Hooks hooks_;
    // Completions run only while this board lives (life_.whileAlive); destroyed first.
    platform::ListenerOwner life_;
};

}  // namespace board
