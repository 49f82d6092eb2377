// Every stored solution of both packs, swiped through the real play screen, wins its level; the
// game moves on to the next level by itself, and the last level of a pack closes the screen.
#include "BoardFixture.h"
#include "tools/replay/ReplaySession.h"

namespace board::testing {
namespace {

// Levels first..last of one pack, played in a row as the game moves on by itself.
struct Block {
    int pack, first, last;
};
void PrintTo(const Block& b, std::ostream* os) {
    *os << "pack " << b.pack << ", levels " << b.first << " to " << b.last;
}

class StoredSolutions : public BoardTest, public ::testing::WithParamInterface<Block> {};

TEST_P(StoredSolutions, EachLevelIsWonBySwipingItsSolution) {
    const auto [pack, first, last] = GetParam();
    const int size =
        int(pack == 1 ? root->progress.pack()->size() : root->progress.pack2()->size());
    replay::Session session(*driver);
    ASSERT_TRUE(session.open(pack, first));
    for (int level = first; level <= last; ++level) {
        ASSERT_EQ(root->progress.curr(), level);
        for (const std::string& move : storedSolution(pack, level)) {
            const replay::MoveResult r = session.play(move);
            ASSERT_FALSE(r.blocked) << "level " << level << ": " << move;
        }
        ASSERT_TRUE(session.won()) << "level " << level;
        if (level < size) {
            ASSERT_TRUE(session.nextLevelReady()) << "level " << level;
        }
    }
    if (last == size) {
        EXPECT_TRUE(s().oyunBitti());
        EXPECT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 3; }, 300));
    }
    EXPECT_TRUE(errorTraces().empty()) << errorTraces().front();
}

std::vector<Block> blocks() {
    std::vector<Block> all;
    for (int first = 1; first <= 150; first += 25) all.push_back({1, first, first + 24});
    for (int first = 1; first <= 100; first += 25) all.push_back({2, first, first + 24});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Packs, StoredSolutions, ::testing::ValuesIn(blocks()),
                         [](const auto& param) {
                             return "Pack" + std::to_string(param.param.pack) + "Levels" +
                                    std::to_string(param.param.first) + "To" +
                                    std::to_string(param.param.last);
                         });

}  // namespace
}  // namespace board::testing
