#pragma once
// The editor's test board (page 3): the level being made, played with swipes on a reduced board.
// The rules are the level model's (walk, climb, step down; the column left sinks, a special cube
// turns normal first); the board shows 8 x 8 x 9 cube cells and the master cube, with restart and
// the win (confetti, a rise and a fall). No sounds, undo, arrows, axis view, hammer or level end.
//
// The container and the master cube belong to the editor's page; a card build takes them over.
#include "editor/load/SharedLevel.h"
#include "levels/BoardModel.h"
#include "platform/Platform.h"

#include <optional>
#include <vector>

namespace editor {

class Symbol34cciis_216;

class TestBoard {
public:
    explicit TestBoard(Symbol34cciis_216& editor);
    ~TestBoard();

    // Page 3 set-up: a new container, faded in, showing the level at its start.
    void start(const SharedLevel& level);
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
    const platform::MovieClipPtr& master() const { return ustaKup; }
    const std::optional<levels::BoardModel>& model() const { return model_; }
    bool won() const { return won_; }
    const std::vector<platform::MovieClipPtr>& confetti() const { return _cons; }

    // A master cube as the editor shows it (colour frame 6).
    static platform::MovieClipPtr makeMasterCube();

private:
    void newContainer();
    void loadLevel();
    void showCells();
    void setDepthOfMasterCube();
    void ustaKupMove(levels::Cell to, levels::Direction direction);
    void sinkEffectAt(levels::Cell bottom);
    void win();
    void loadConfetti();
    void confettiEksin(platform::Event& e);
    platform::MovieClipPtr cell(levels::Cell c) const;

    Symbol34cciis_216& editor_;
    SharedLevel level_;
    std::optional<levels::BoardModel> model_;
    platform::MovieClipPtr _kupContainer, ustaKup;
    std::vector<platform::MovieClipPtr> cells_;  // by creation order: x, then z, then y
    std::vector<platform::MovieClipPtr> _cons;
    double _startpointX = 220, _startpointY = 350;
    double startX = 0, startY = 0;
    bool kaymayaBasladi = false;
    std::optional<platform::Point> oncekiUstaPos;  // target of the last move tween
    bool won_ = false;
    struct Piece {
        double fall, drift;
    };
    std::vector<Piece> pieces_;
};

}  // namespace editor
