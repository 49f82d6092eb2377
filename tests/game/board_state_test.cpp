#include "game/BoardState.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(CellText, JoinsTheThreeNumbersAsText) {
    EXPECT_EQ(cellText(1, 2, 3), "123");
    EXPECT_EQ(cellText(3, 4, 7), "347");
    EXPECT_EQ(clipName(8, 8, 9), "kup_889");
    // Cells off the grid give texts that no list of cubes holds.
    EXPECT_EQ(cellText(0, 4, 7), "047");
    EXPECT_EQ(cellText(3, 4, 10), "3410");
}

TEST(BoardStateModel, RebuildsFromTheListsAndRefusesListsThatMakeNoBoard) {
    BoardState s;
    s.kalanKutular = {"111", "121", "122"};
    s.kalanKutular_2 = {"121"};
    s.masterKonum = {1, 1, 1};
    ASSERT_TRUE(s.rebuildModel());
    EXPECT_TRUE(s.modelMatchesLists());
    EXPECT_EQ(s.model.cubeCount(), 3);
    EXPECT_TRUE(s.model.special({1, 2, 1}));

    s.kalanKutular_2.clear();
    EXPECT_FALSE(s.modelMatchesLists());

    const levels::BoardModel before = s.model;
    s.masterKonum = {5, 5, 1};  // no cube there
    EXPECT_FALSE(s.rebuildModel());
    EXPECT_EQ(s.model, before);
}

}  // namespace
}  // namespace game
