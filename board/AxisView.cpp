// The axis view: three flat projections of the board (heights along x, heights along y, the
// ground from above), with the master cube's cell in its colour; the axis button slides the
// panel up into view and back down.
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

}  // namespace

void PlayBoard::updateAxis() {
    BoardState& s = state();
    PlayLayer& l = layer();
    // Side (z, x), other side (z, y) and top (y, x); only membership counts.
    std::set<std::string> side, otherSide, top;
    for (const std::string& code : s.kalanKutular) {
        if (code.size() != 3) continue;
        const std::string x(1, code[0]), y(1, code[1]), z(1, code[2]);
        side.insert(z + x);
        otherSide.insert(z + y);
        top.insert(y + x);
    }
    const Konum& m = s.masterKonum;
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
                    cell->gotoAndStop(std::clamp(1 + root_.progress.selectedColor, 2,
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
    if (auto area = std::dynamic_pointer_cast<platform::MovieClip>(root_.clips.pressArea))
        area->gotoAndStop(2);
}

void PlayBoard::axisDown(platform::Event&) {
    BoardState& s = state();
    PlayLayer& l = layer();
    s.axisFrame = s.axisFrame == 0 ? 1 : 0;
    childClip(l.axis_mc, "axis_mc")->gotoAndStop(s.axisFrame + 1);
    Tween::killTweensOf(l.axisView);
    Tween::killTweensOf(l.axis_mc);
    const bool open = s.axisFrame == 1;
    if (auto area = std::dynamic_pointer_cast<platform::MovieClip>(root_.clips.pressArea))
        area->gotoAndStop(open ? 1 : 2);
    const double viewY = open ? kViewOpenY - s.reklamPayi : kViewClosedY;
    const double buttonY = (open ? kButtonOpenY : kButtonClosedY) - s.reklamPayi;
    Tween::to(l.axisView, kSlideSeconds, {{prop::y, viewY}}, {.ease = Strong::easeOut});
    Tween::to(l.axis_mc, kSlideSeconds, {{prop::y, buttonY}}, {.ease = Strong::easeOut});
}

}  // namespace board
