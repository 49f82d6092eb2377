// The confetti of the play layer: which pieces come up, how they fall and fade, and clearing.
#include "BoardFixture.h"

namespace board::testing {
namespace {

class Confetti : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        saved_ = PlayLayer::random();
    }
    void TearDown() override {
        PlayLayer::random() = saved_;
        BoardTest::TearDown();
    }
    // Random numbers taken in turn from `values`, the last repeated.
    void randomFrom(std::vector<double> values) {
        auto at = std::make_shared<size_t>(0);
        PlayLayer::random() = [values, at] {
            const double value = values[std::min(*at, values.size() - 1)];
            ++*at;
            return value;
        };
    }
    bool stepping() { return layer().hasEventListener(platform::Event::ENTER_FRAME); }

    std::function<double()> saved_;
};

TEST_F(Confetti, PiecesAreChosenByRoundingTwelveTimesTheRandomNumber) {
    openBoard({331, 431, 881}, 331);
    const std::vector<std::pair<double, std::string>> table = {
        {0.0, "con1"}, {0.5 / 12 - 1e-9, "con1"}, {0.5 / 12, "con2"}, {0.5, "con7"},
        {11.5 / 12 - 1e-9, "con12"}, {11.5 / 12, "con13"}, {0.999999, "con13"}};
    for (const auto& [r, name] : table) {
        randomFrom({r});
        EXPECT_EQ(layer().pickOne()->symbol()->className(), name) << r;
    }
}

TEST_F(Confetti, PiecesFallFadeAndLeaveAndASecondBurstRestartsThemAll) {
    openBoard({331, 431, 881}, 331);
    randomFrom({0.5});
    layer().loadConfetti();
    layer().loadConfetti();
    ASSERT_EQ(layer()._cons.size(), 36u);
    for (const auto& piece : layer()._cons) {
        EXPECT_EQ(piece->y(), -100);  // every piece starts over
        EXPECT_EQ(piece->yArtis, 2.75);
        EXPECT_EQ(piece->xArtis, 0.5);  // a second number of 0.5 or more drifts right
    }
    EXPECT_TRUE(stepping());
    steps(1);
    EXPECT_EQ(layer()._cons.front()->y(), -100 + 2.75);  // stepped once a frame
    steps(260);  // -100 + 261 * 2.75 > 600: fading
    EXPECT_LT(layer()._cons.front()->alpha(), 1);
    EXPECT_GT(layer()._cons.front()->alpha(), 0);
    steps(70);  // past 800: gone
    EXPECT_TRUE(layer()._cons.empty());
    EXPECT_FALSE(stepping());
}

TEST_F(Confetti, ClearingRemovesEveryPieceAtOnce) {
    openBoard({331, 431, 881}, 331);
    layer().loadConfetti();
    const auto pieces = layer()._cons;
    layer().confetiYoket();
    EXPECT_TRUE(layer()._cons.empty());
    EXPECT_FALSE(stepping());
    for (const auto& piece : pieces) EXPECT_EQ(piece->parent(), nullptr);
    layer().confetiYoket();  // idle: nothing happens
    EXPECT_TRUE(layer()._cons.empty());
}

}  // namespace
}  // namespace board::testing
