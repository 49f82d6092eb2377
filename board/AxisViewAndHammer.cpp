// The axis view and the hammer, the board's two aids.
//
// The axis view: three flat projections of the board (heights along x, heights along y, the
// ground from above), with the master cube's cell in its colour; the axis button slides the
// panel up into view and back down.
//
// The hammer: the button opens the hammer panel while hammers are left, and a confirmed cube
// leaves the board, costs a hammer and the board carries on as after a move.
#include "board/HammerPanel.h"
#include "board/PlayBoard.h"
#include "tween/Tween.h"

#include <algorithm>
#include <set>

namespace board {

using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {

constexpr double kViewClosedY = 920, kViewOpenY = 735.6;
constexpr double kButtonClosedY = 700, kButtonOpenY = 640.15;
constexpr double kSlideSeconds = 2;

// Two digits as one key: "45" for (4, 5).
std::string key(int first, int second) { return std::to_string(first) + std::to_string(second); }

constexpr double kCancelX = 271.6;

std::shared_ptr<HammerPanel> panelOf(game::Game& root) {
    return std::dynamic_pointer_cast<HammerPanel>(root.clips.hammerSwipe);
}

}  // namespace

void PlayBoard::updateAxis() {
    BoardState& s = state();
    PlayLayer& l = layer();
    // Side (z, x), other side (z, y) and top (y, x); only membership counts.
    std::set<std::string> side, otherSide, top;
    for (int x = 1; x <= levels::kGridSize; ++x)
        for (int y = 1; y <= levels::kGridSize; ++y)
            for (int z = 1; z <= levels::kLevelHeight; ++z) {
                if (!s.model.occupied({x, y, z})) continue;
                side.insert(key(z, x));
                otherSide.insert(key(z, y));
                top.insert(key(y, x));
            }
    const Konum m = s.masterKonum();
    struct Grid {
        const std::set<std::string>& list;
        std::string (*cellKey)(int a, int b);
        std::string master;
    };
    const Grid grids[3] = {
        {side, [](int a, int b) { return key(10 - b, a); }, key(m[2] + 1, m[0])},
        {otherSide, [](int a, int b) { return key(10 - b, 10 - a); }, key(m[2] + 1, m[1])},
        {top, [](int a, int b) { return key(b, a); }, key(m[1], m[0])},
    };
    for (int n = 1; n <= 3; ++n) {
        const Grid& grid = grids[n - 1];
        auto clip = childClip(l.axisView, "axis" + std::to_string(n));
        for (int b = 1; b <= 9; ++b)
            for (int a = 1; a <= 9; ++a) {
                auto cell = childClip(clip, "kare" + std::to_string(a) + std::to_string(b));
                const std::string k = grid.cellKey(a, b);
                cell->gotoAndStop(1);
                cell->setVisible(grid.list.contains(k));
                if (k == grid.master) {
                    cell->setVisible(true);
                    // A colour the cell has no frame for shows as the nearest one it has.
                    cell->gotoAndStop(std::clamp(1 + root_.progress.selectedColor(), 2,
                                                 std::max(2, cell->totalFrames())));
                }
            }
    }
}

void PlayBoard::axisViewClosedAtOnce() {
    BoardState& s = state();
    PlayLayer& l = layer();
    s.axisFrame = 0;
    childClip(l.axis_mc, "axis_mc")->gotoAndStop(1);
    l.axis_mc->setY(kButtonClosedY - s.reklamPayi);
    l.axisView->setY(kViewClosedY);
    swipeAreaFollowsView();
}

void PlayBoard::swipeAreaFollowsView() {
    auto area = std::dynamic_pointer_cast<platform::MovieClip>(root_.clips.pressArea);
    if (!area) return;
    const bool seen = platform::seenAlpha(*layer().axisView, root_.clips.levelPlay->alpha()) > 0;
    area->gotoAndStop(state().axisFrame == 1 && seen ? 1 : 2);
}

void PlayBoard::axisDown(platform::Event&) {
    BoardState& s = state();
    PlayLayer& l = layer();
    s.axisFrame = s.axisFrame == 0 ? 1 : 0;
    childClip(l.axis_mc, "axis_mc")->gotoAndStop(s.axisFrame + 1);
    Tween::killTweensOf(l.axisView);
    Tween::killTweensOf(l.axis_mc);
    const bool open = s.axisFrame == 1;
    swipeAreaFollowsView();
    const double viewY = open ? kViewOpenY - s.reklamPayi : kViewClosedY;
    const double buttonY = (open ? kButtonOpenY : kButtonClosedY) - s.reklamPayi;
    Tween::to(l.axisView, kSlideSeconds, {{prop::y, viewY}}, {.ease = Strong::easeOut});
    Tween::to(l.axis_mc, kSlideSeconds, {{prop::y, buttonY}}, {.ease = Strong::easeOut});
}

void PlayBoard::hammerDown(platform::Event& e) {
    e.preventDefault();
    e.stopPropagation();
    auto panel = panelOf(root_);
    if (!rules_.hammer || root_.progress.hammersum() <= 0 || !panel) return;
    BoardState& s = state();
    // A level end or intro is about to replace the board the panel would work on.
    if (s.phase != game::BoardPhase::Playing) return;
    PlayLayer& l = layer();
    panel->setBoard(this);
    panel->removeMove();
    panel->setMove();
    panel->setStartKonum(s.masterKonum());
    panel->setVisible(true);
    l.hammermaske->setVisible(true);
    if (root_.clips.hammermaske2) root_.clips.hammermaske2->setVisible(false);
    panel->OK->setVisible(true);
    // The board itself stays sharp, so the cursor can be read.
    for (auto& o : {l.hammer_mc, l.close_mc, l.undo_mc, l.refresh_mc, l.directions})
        o->setFilters({s.myBlur});
    panel->notOK->setX(kCancelX);
    panel->hammertutorial->setVisible(root_.progress.hammerTutorialDue());
}

void PlayBoard::removeCube(levels::Cell cell, Blow blow) {
    BoardState& s = state();
    auto clip = cubes_.cubeClip(cell);
    clip->setAlpha(0);
    clip->setVisible(false);
    if (blow == Blow::Cube)
        s.model.remove(cell);
    else if (s.model.special(cell))
        s.model.leave(cell);

    root_.progress.spendHammer();
    showHammerCount();
    if (root_.clips.hammerSwipe) root_.clips.hammerSwipe->setVisible(false);

    // The undo step was taken before the blow: it would bring back a cube nobody sees.
    s.undoOffer = game::UndoOffer::Withdrawn;

    auto support = cubes_.cubeClip(s.model.support());
    ustaKupMove(int(support->x()), int(support->y()) - 2 * s.yArtis, std::nullopt);
    if (s.model.cubeCount() == 1) solveDecided();
    setDirection();
    updateAxis();
}

void PlayBoard::showHammerCount() {
    auto badge = childClip(layer().hammer_mc, "hammertxt");
    const std::string count = std::to_string(root_.progress.hammersum());
    // Two digits fit the round badge; three and four take its wider frames.
    badge->gotoAndStop(std::clamp(int(count.size()) - 1, 1, badge->totalFrames()));
    childText(badge, "hammernumtxt")->setText(count);
}

void PlayBoard::cancelOpenHammerPanel() {
    if (auto panel = panelOf(root_); panel && panel->visible()) panel->removeMask();
}

void PlayBoard::closeHammerPanel() {
    if (auto panel = panelOf(root_)) panel->removeEvents49();
}

}  // namespace board
