#pragma once
// The board fixture with the hammer panel at hand: open it, move its cursor with swipes on the
// panel, break the cube under it; and the axis view read back as three pictures.
#include "BoardFixture.h"
#include "board/HammerPanel.h"

#include <array>
#include <set>
#include <utility>

namespace board::testing {

// What one axis grid shows: the cells (a, b) shown, and the one in the master cube's colour.
struct AxisGrid {
    std::set<std::pair<int, int>> shown;
    std::set<std::pair<int, int>> coloured;
    friend bool operator==(const AxisGrid&, const AxisGrid&) = default;
};
using AxisPicture = std::array<AxisGrid, 3>;

class HammerTest : public BoardTest {
protected:
    std::shared_ptr<HammerPanel> panel();
    // Sets the four stocks in the root and the saved state (before a board is opened).
    void setStocks(int h40, int h14, int h8, int h3);
    // The hammer button.
    void openPanel();
    // Cursor swipes on the panel: X/x, Y/y, Z/z move the cursor +1/-1 along that axis.
    void aim(const std::string& moves);
    void confirm();
    void cancel();
    // Opens the panel, aims, breaks, and waits for the master cube's slide.
    void breakCube(const std::string& moves);
    // Quits the game and starts it again on the same data folder, up to the menu.
    void restartGame();

    AxisPicture axisView();
    // The picture the axis view must show for the cubes now seen on the board.
    AxisPicture expectedAxisView();
};

std::ostream& operator<<(std::ostream& out, const AxisGrid& grid);

}  // namespace board::testing
