/*
 * Plays the hammer through taps and swipes, and turns the axis view into sets of cells that can be
 * compared with sets worked out from the visible cubes. Aiming and confirming need the panel
 * opened first; breakCube runs the whole chain. Setting stocks goes through the saved record and a
 * restart, which replaces driver and root, so clips fetched earlier belong to the former game.
 */
#include "HammerSteps.h"

#include "app/GameRoot.h"
#include "tools/replay/ReplaySession.h"

#include <ostream>

namespace board::testing {

std::shared_ptr<HammerPanel> HammerTest::panel() {
    return std::dynamic_pointer_cast<HammerPanel>(root->clips.hammerSwipe);
}

// The stocks as a saved record holds them, read by the next start.
void HammerTest::setStocks(int h40, int h14, int h8, int h3) {
    auto& data = root->saved.savedFile->data();
    data["hammer40"] = h40;
    data["hammer14"] = h14;
    data["hammer8"] = h8;
    data["hammer3"] = h3;
    // Flushed before the restart, because the new game reads the folder and not this object.
    root->saved.savedFile->flush();
    restartGame();
}

void HammerTest::openPanel() { press(layer().hammer_mc); }

// Each letter is one swipe from the same point. From support 331, "XZ" goes to 431, then 432. An
// unknown letter fails the test but still sends a swipe of zero length.
void HammerTest::aim(const std::string& moves) {
    const platform::Point from{240, 400};
    for (char m : moves) {
        double dx = 0, dy = 0;
        switch (m) {
        case 'X': dx = 30, dy = 17; break;
        case 'x': dx = -30, dy = -17; break;
        case 'Y': dx = -30, dy = 17; break;
        case 'y': dx = 30, dy = -17; break;
        case 'Z': dy = -30; break;
        case 'z': dy = 30; break;
        default: ADD_FAILURE() << "no cursor move " << m;
        }
        driver->swipe(from, {from.x + dx, from.y + dy});
    }
}

void HammerTest::confirm() { press(panel()->OK); }
void HammerTest::cancel() { press(panel()->notOK); }

void HammerTest::breakCube(const std::string& moves) {
    openPanel();
    aim(moves);
    confirm();
    steps(40);
}

void HammerTest::restartGame() {
    root.reset();
    // Assigning the new driver alone would build it while the old one still lived on the same
    // folder, so the old game is released first.
    driver.reset();
    driver = std::make_unique<platform::GameDriver>(makeGameRoot, folder);
    root = driver->rootAs<shell::MainTimeline>();
    ASSERT_TRUE(replay::Session(*driver).reachMenu());
    root->saved.savedFile->data()["rated"] = true;
}

AxisPicture HammerTest::axisView() {
    AxisPicture picture;
    for (int n = 1; n <= 3; ++n) {
        auto grid = childClip(layer().axisView, "axis" + std::to_string(n));
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b) {
                auto cell = childClip(grid, "kare" + std::to_string(a) + std::to_string(b));
                if (!cell->visible()) continue;
                picture[size_t(n - 1)].shown.insert({a, b});
                // Frame 1 is the plain cell; any other frame must be the one for the selected
                // colour.
                if (cell->currentFrame() != 1) {
                    EXPECT_EQ(cell->currentFrame(), 1 + root->progress.selectedColor());
                    picture[size_t(n - 1)].coloured.insert({a, b});
                }
            }
    }
    return picture;
}

AxisPicture HammerTest::expectedAxisView() {
    AxisPicture picture;
    auto show = [&](int x, int y, int height) {
        picture[0].shown.insert({x, 10 - height});
        picture[1].shown.insert({10 - y, 10 - height});
        picture[2].shown.insert({x, y});
    };
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            for (int z = 1; z <= 8; ++z) {
                auto c = cell(cellText(x, y, z));
                if (c && c->visible() && c->alpha() > 0) show(x, y, z);
            }
    // This is the support's position, so the master cube's row is 9 - z, one above the support's
    // 10 - z. For 451 the support shows at (4,9) and (5,9), the master cube at (4,8) and (5,8),
    // and both at (4,5) in the third grid.
    const Konum m = s().masterKonum();
    picture[0].coloured.insert({m[0], 9 - m[2]});
    picture[1].coloured.insert({10 - m[1], 9 - m[2]});
    picture[2].coloured.insert({m[0], m[1]});
    // The master cube's cell counts as shown even when no cubes are left.
    for (auto& grid : picture) grid.shown.insert(*grid.coloured.begin());
    return picture;
}

std::ostream& operator<<(std::ostream& out, const AxisGrid& grid) {
    out << "shown";
    for (auto [a, b] : grid.shown) out << " " << a << b;
    out << ", coloured";
    for (auto [a, b] : grid.coloured) out << " " << a << b;
    return out;
}

}  // namespace board::testing
