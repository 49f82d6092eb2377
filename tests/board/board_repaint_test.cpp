// The play board drawn by a renderer that keeps its frame and draws again only the boxes that
// changed: through a level's opening, a swipe into a wall (the stuck signal), a move and the calm
// board after it, every frame is the same, pixel for pixel, as one drawn whole.
#include "BoardFixture.h"
#include "platform/render/Renderer.h"
#include "tests/platform/FrameDifference.h"

namespace board::testing {
namespace {

class BoardRepaint : public BoardTest, public ::testing::WithParamInterface<int> {
protected:
    // Draws `frames` frames with both renderers and checks each pair.
    void compareFrames(int frames, const char* when) {
        for (int i = 0; i < frames; ++i) {
            steps(1);
            const platform::Frame& kept = changes.render(driver->stage());
            ASSERT_EQ(platform::largestDifference(kept, whole.render(driver->stage())), 0)
                << when << ", frame " << i;
        }
    }

    platform::Renderer changes{2}, whole{2};
};

TEST_P(BoardRepaint, KeptFramesMatchWholeFramesThroughAMoveAndTheCalmBoard) {
    const int pack = GetParam();
    whole.setOnlyChanges(false);
    openLevel(pack, 3);
    compareFrames(20, "after the opening");
    // Level 3 of both packs starts against a wall up and right.
    swipe("++");
    compareFrames(60, "after a swipe into a wall");
    swipe(storedSolution(pack, 3).front());
    compareFrames(120, "through a move and the calm board after it");
}

INSTANTIATE_TEST_SUITE_P(BothPacks, BoardRepaint, ::testing::Values(1, 2));

}  // namespace
}  // namespace board::testing
