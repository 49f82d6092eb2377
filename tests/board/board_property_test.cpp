// Random play on random boards and on built-in levels: moves in any direction, undos, hammer
// blows and restarts, mixed by a seeded generator. After every step the board the player sees
// (which cells show a cube, which show a special one, where each cube and the master cube stand,
// and the axis view) must be the board of the rules.
#include "HammerSteps.h"
#include "levels/Isometric.h"

#include <cmath>
#include <random>
#include <sstream>

namespace board::testing {
namespace {

constexpr int kStepsPerBoard = 30;
constexpr int kWaitFrames = 90;  // a player's pause between two gestures

class RandomPlay : public HammerTest {
protected:
    // What is drawn against the rule model; the first difference found.
    ::testing::AssertionResult drawnMatchesRules() {
        const levels::BoardModel& m = s().model;
        const levels::IsoSteps steps{s().xArtis, double(s().yArtis)};
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y)
                for (int z = 1; z <= 9; ++z) {
                    const std::string code = cellText(x, y, z);
                    auto c = cell(code);
                    if (!c) return ::testing::AssertionFailure() << "no clip for " << code;
                    const bool shown = c->visible() && c->alpha() > 0;
                    const bool cube = m.occupied({x, y, z});
                    if (shown != cube)
                        return ::testing::AssertionFailure()
                               << code << (cube ? " holds a cube not shown" : " shows no cube");
                    if (cube && (c->currentFrame() == 2) != m.special({x, y, z}))
                        return ::testing::AssertionFailure()
                               << code << " shows frame " << c->currentFrame()
                               << (m.special({x, y, z}) ? " for a special cube"
                                                        : " for a normal cube");
                    const levels::IsoPoint at = levels::isoOffset({x, y, z}, steps);
                    if (c->x() != s().startpointX + at.x || c->y() != s().startpointY + at.y)
                        return ::testing::AssertionFailure() << code << " is off its place";
                }
        const levels::Cell support = m.support();
        auto under = cell(cellText(support.x, support.y, support.z));
        if (std::abs(s().ustaKup->x() - under->x()) >= 1 ||
            std::abs(s().ustaKup->y() - (under->y() - 2 * s().yArtis)) >= 1)
            return ::testing::AssertionFailure() << "the master cube is not on its support";
        const AxisPicture shown = axisView(), expected = expectedAxisView();
        for (size_t n = 0; n < 3; ++n)
            if (shown[n] != expected[n])
                return ::testing::AssertionFailure()
                       << "axis grid " << n + 1 << ": " << shown[n] << "; expected " << expected[n];
        return ::testing::AssertionSuccess();
    }

    // A board of a few columns near the middle, some cubes special, the master cube on a top.
    void openRandomBoard(std::mt19937& rng) {
        std::vector<int> normal, special, tops;
        std::uniform_int_distribution<int> coord(2, 6), height(1, 3), percent(0, 99);
        const int columns = std::uniform_int_distribution<int>(3, 9)(rng);
        std::set<std::pair<int, int>> used;
        for (int i = 0; i < columns; ++i) {
            const int x = coord(rng), y = coord(rng);
            if (!used.insert({x, y}).second) continue;
            const int h = height(rng);
            for (int z = 1; z <= h; ++z)
                (percent(rng) < 20 ? special : normal).push_back(100 * x + 10 * y + z);
            tops.push_back(100 * x + 10 * y + h);
        }
        const int start = tops[std::uniform_int_distribution<size_t>(0, tops.size() - 1)(rng)];
        // The start must be a cube of either list; specials are as good as normal cubes.
        openBoard(normal, start, special, 3);
    }

    // The cursor's way from the support to `target`, as the panel's swipes.
    static std::string aimFor(const Konum& from, const levels::Cell& target) {
        std::string path;
        const int d[3] = {target.x - from[0], target.y - from[1], target.z - from[2]};
        const char up[3] = {'X', 'Y', 'Z'}, down[3] = {'x', 'y', 'z'};
        for (int axis = 0; axis < 3; ++axis)
            path.append(size_t(std::abs(d[axis])), d[axis] > 0 ? up[axis] : down[axis]);
        return path;
    }

    // A blow on a random cube other than the support; false when none is left to break.
    bool hammerARandomCube(std::mt19937& rng) {
        const levels::BoardModel& m = s().model;
        std::vector<levels::Cell> cubes;
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y)
                for (int z = 1; z <= 8; ++z)
                    if (m.occupied({x, y, z}) && !(levels::Cell{x, y, z} == m.support()))
                        cubes.push_back({x, y, z});
        if (cubes.empty() || root->progress.hammersum() <= 0) return false;
        const levels::Cell target =
            cubes[std::uniform_int_distribution<size_t>(0, cubes.size() - 1)(rng)];
        const levels::Cell sup = m.support();
        openPanel();
        aim(aimFor({sup.x, sup.y, sup.z}, target));
        confirm();
        return true;
    }

    // Plays random steps; returns when the steps are done or the screen was left.
    void playRandomly(std::mt19937& rng) {
        std::ostringstream done;
        static const char* const kDirections[] = {"++", "--", "-+", "+-"};
        for (int step = 0; step < kStepsPerBoard; ++step) {
            const int pick = std::uniform_int_distribution<int>(0, 99)(rng);
            if (pick < 65) {
                const char* d = kDirections[std::uniform_int_distribution<int>(0, 3)(rng)];
                swipe(d);
                done << d << " ";
            } else if (pick < 80) {
                if (!layer().undo_mc->visible()) continue;
                press(layer().undo_mc);
                done << "undo ";
            } else if (pick < 94) {
                if (!hammerARandomCube(rng)) continue;
                done << "hammer ";
            } else {
                press(layer().refresh_mc);
                done << "restart ";
            }
            steps(kWaitFrames);
            if (s().passnew() || s().model.solved()) {
                if (!waitUntilPlayable()) {
                    ASSERT_NE(root->currentFrame(), 4) << "stuck after " << done.str();
                    return;  // the pack ended
                }
            }
            ASSERT_TRUE(drawnMatchesRules()) << "after " << done.str();
        }
    }
};

TEST_F(RandomPlay, WhatIsDrawnIsTheBoardOfTheRulesOnRandomBoards) {
    setStocks(60, 0, 0, 0);
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        openRandomBoard(rng);
        ASSERT_TRUE(drawnMatchesRules()) << "as built";
        playRandomly(rng);
        if (root->currentFrame() == 4) closeScreen();
    }
}

TEST_F(RandomPlay, WhatIsDrawnIsTheBoardOfTheRulesOnBuiltInLevels) {
    setStocks(60, 0, 0, 0);
    const std::pair<int, int> levels[] = {{1, 1}, {1, 37}, {1, 110}, {2, 5}, {2, 64}, {2, 100}};
    unsigned seed = 100;
    for (auto [pack, level] : levels) {
        SCOPED_TRACE("pack " + std::to_string(pack) + " level " + std::to_string(level));
        std::mt19937 rng(++seed);
        openLevel(pack, level);
        ASSERT_TRUE(drawnMatchesRules()) << "as built";
        playRandomly(rng);
        if (root->currentFrame() == 4) closeScreen();
    }
}

}  // namespace
}  // namespace board::testing
