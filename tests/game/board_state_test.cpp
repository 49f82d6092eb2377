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

TEST(BoardState, ReadsTheListsAndTheSupportFromTheRuleModel) {
    BoardState s;
    s.model = *levels::BoardModel::fromLevel(std::vector<int>{122, 111, 811}, std::vector<int>{121},
                                             122);
    // In the grid's drawing order: x, then the height, then y.
    EXPECT_EQ(s.kalanKutular(), (Codes{"111", "121", "122", "811"}));
    EXPECT_EQ(s.kalanKutular_2(), (Codes{"121"}));
    EXPECT_EQ(s.masterKonum(), (Konum{1, 2, 2}));

    s.model.remove({8, 1, 1});
    EXPECT_EQ(s.kalanKutular(), (Codes{"111", "121", "122"}));
}

TEST(BoardState, CellTextsReadBackOnlyFromThreeDigits) {
    EXPECT_EQ(cellOf("347"), (levels::Cell{3, 4, 7}));
    for (const char* bad : {"", "34", "3477", "3a7"}) EXPECT_FALSE(cellOf(bad).has_value()) << bad;
    // Bytes above 127 (a code from an edited file in any encoding) are no digits.
    for (int byte = 128; byte < 256; ++byte) {
        const std::string code{'3', char(byte), '7'};
        EXPECT_FALSE(cellOf(code).has_value()) << byte;
    }
}

}  // namespace
}  // namespace game
