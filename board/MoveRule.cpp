// The move rule for a swipe, and the direction arrows that show which swipes would move.
#include "board/PlayBoard.h"

#include <array>

namespace board {

namespace {
// Arrow child of the directions group for each direction string.
const char* arrowOf(levels::Direction d) {
    switch (d) {
    case levels::Direction::UpLeft: return "solust";
    case levels::Direction::DownRight: return "sagalt";
    case levels::Direction::DownLeft: return "solalt";
    case levels::Direction::UpRight: return "sagust";
    }
    return "";
}
// The order in which shown arrows are sent to hide.
constexpr std::array<const char*, 4> kHideOrder = {"sagust", "sagalt", "solust", "solalt"};
}  // namespace

// A string that names no direction counts as a move that is not allowed.
bool PlayBoard::allowsMove(const std::string& direction) const {
    auto d = levels::directionFromString(direction);
    return d && root_.board->model.probe(*d).kind != levels::MoveKind::Blocked;
}

// Runs the rule for one swipe. The callback starts the slide, and the win sequence waits for that
// slide's end in ustaKupMove; what is decided here happens while the cube is still moving.
void PlayBoard::gotoPosition(const std::string& direction) {
    BoardState& s = state();
    PlayLayer& l = layer();
    const Konum before{s.oncekiX, s.oncekiY, s.oncekiZ};
    const levels::Move move = cubes_.move(
        direction, [this](int X, int Y, const std::string& direc, const std::string& masterDirec) {
            ustaKupMove(X, Y, direc, masterDirec);
        });
    // The flag is spent on the first blocked swipe, so further blocked swipes leave the undo
    // button alone.
    if (move.kind == levels::MoveKind::Blocked && s.undoKilit) {
        l.undo_mc->setVisible(true);
        l.undo_mc->setAlpha(1);
        s.undoKilit = false;
    }
    // An unchanged place means the master cube did not move, so neither the solve nor the arrows
    // need another look.
    if (s.masterKonum == before) return;
    s.undoWithdrawn = false;
    if (s.kalanKutular.size() == 1) {
        removeEvents4();
        hideShownArrows();
        recordSolve();
    }
    setDirection();
}

// Frame 1 is an arrow at rest. Sending such an arrow to 101 would play the hiding of something
// that was not shown.
void PlayBoard::hideShownArrows() {
    for (const char* name : kHideOrder) {
        auto arrow = childClip(layer().directions, name);
        if (arrow->currentFrame() != 1) arrow->gotoAndPlay(101);
    }
}

void PlayBoard::setDirection() {
    BoardState& s = state();
    PlayLayer& l = layer();
    // Hiding comes first; an arrow that is still open is then sent to frame 2 below, which
    // overrides its jump to 101.
    hideShownArrows();
    bool any = false;
    for (levels::Direction d : levels::kDirections) {
        if (s.model.probe(d).kind == levels::MoveKind::Blocked) continue;
        any = true;
        childClip(l.directions, arrowOf(d))->gotoAndPlay(2);
    }
    auto kirmizi = childClip(l.directions, "kirmizi");
    auto yesil = childClip(l.directions, "yesil");
    auto pulse = childClip(l.refresh_mc, "pulse");
    if (any) {
        kirmizi->gotoAndStop(1);
        pulse->gotoAndStop(1);
        yesil->gotoAndStop(1);
    } else if (s.kalanKutular.size() == 1) {
        kirmizi->gotoAndStop(1);
        pulse->gotoAndStop(1);
        yesil->gotoAndPlay(1);
    } else {
        kirmizi->gotoAndPlay(1);
        pulse->gotoAndPlay(1);
        yesil->gotoAndStop(1);
    }
    if (rules_.tutorial && root_.progress.curr == 1) {
        // The first test wins when both moves are open; when neither is, the tutorial keeps its
        // frame.
        if (allowsMove("--"))
            l.tutorial->gotoAndStop(2);
        else if (allowsMove("+-"))
            l.tutorial->gotoAndStop(1);
    }
}

}  // namespace board
