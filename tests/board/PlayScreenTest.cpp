// The play screen played as a person would: swipes on the board, the buttons, a level's end.
#include "BoardFixture.h"

namespace board::testing {
namespace {

TEST_F(BoardTest, FirstLevelOfTheFirstPackIsSolvedBySwipingItsStoredSolution) {
    openLevel(1, 1);
    EXPECT_EQ(s().kupContainer->numChildren(), 578);
    for (const std::string& d : storedSolution(1, 1)) {
        ASSERT_TRUE(s().modelMatchesLists());
        move(d);
    }
    EXPECT_EQ(s().kalanKutular.size(), 1u);
    EXPECT_FALSE(layer()._cons.empty());
    steps(60);
    EXPECT_EQ(s().kalanKutular.size(), 0u);  // emptied after the rise
    ASSERT_TRUE(driver->stepUntil([&] { return s().passnew; }));
    EXPECT_TRUE(waitUntilPlayable());
    EXPECT_EQ(root->curr, 2);
    EXPECT_TRUE(errorTraces().empty()) << errorTraces().front();
}

}  // namespace
}  // namespace board::testing
