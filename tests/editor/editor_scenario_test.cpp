// A player makes a level, tests it, and saves its card to the gallery.
#include "EditorFixture.h"

#include "board/Confetti.h"
#include "editor/edit/ShareCard.h"
#include "editor/edit/TestBoard.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/ImageFiles.h"

#include <filesystem>

namespace editor::testing {
namespace {

namespace fs = std::filesystem;

// Swipes on the test page's surface, by screen direction.
constexpr double kSwipe = 24;
struct Swipe {
    double dx, dy;
};
constexpr Swipe kDownRight{kSwipe, kSwipe * 0.56}, kDownLeft{-kSwipe, kSwipe * 0.56},
    kUpLeft{-kSwipe, -kSwipe * 0.56}, kUpRight{kSwipe, -kSwipe * 0.56};

std::vector<fs::path> galleryFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

// A 2 x 2 square with a special cube, solved in four moves from (1, 1, 1).
const std::vector<int> kSquare{111, 121, 211};
const std::vector<int> kSquareSpecial{221};

TEST_F(EditorTest, MakeTestAndSaveALevelCard) {
    auto& e = openEditor();
    buildLevel("Ağaç Şiş", kSquare, kSquareSpecial, 111);
    ASSERT_EQ(e.page(), 3);
    EXPECT_EQ(e.mapinfo.name, "Ağaç Şiş");
    EXPECT_EQ(e.mapinfo.cubePos, 111);

    // Test play to the win.
    auto& board = e.testBoard();
    for (Swipe s : {kDownRight, kDownLeft, kUpLeft}) {
        swipeOn(e.pressArea, s.dx, s.dy);
        steps(40);
    }
    EXPECT_EQ(board.model()->cubeCount(), 2);
    writePng("page3_playing");
    swipeOn(e.pressArea, kDownRight.dx, kDownRight.dy);
    ASSERT_TRUE(board.model()->solved());
    EXPECT_FALSE(e.pressArea->visible());
    steps(40);
    EXPECT_TRUE(board.won());
    EXPECT_EQ(board.confetti().size(), 28u);
    writePng("page3_won");
    steps(520);
    EXPECT_TRUE(board.confetti().empty());

    // The card, then the save.
    tapOn(e.OK);
    ASSERT_EQ(e.page(), 4);
    steps(70);
    writePng("page4_card");
    tapOn(e.OK);
    steps(5);
    EXPECT_EQ(e.savetxt->text(), "Level is saved to photo gallery.");
    writePng("page4_saved");
    const auto files = galleryFiles(driver->galleryFolder());
    ASSERT_EQ(files.size(), 1u);

    // The saved picture is the whole card, and its code is the level's text.
    const auto picture = platform::readImageFile(files[0]);
    ASSERT_TRUE(picture.bitmap) << picture.error;
    EXPECT_EQ(picture.bitmap->width(), 640);
    EXPECT_EQ(picture.bitmap->height(), 880);
    std::string text;
    ASSERT_TRUE(platform::decodeQrBytes(*picture.bitmap, text));
    EXPECT_EQ(text, levels::toJsonText(e.mapinfo));
    const auto read = levels::readSharedLevel(text);
    ASSERT_TRUE(read) << read.refusal;
    EXPECT_EQ(read.level->name, "Ağaç Şiş");
    EXPECT_EQ(*read.level, e.mapinfo);
    if (auto dir = platform::GameDriver::lookDir())
        fs::copy_file(files[0], *dir / "saved_card.png", fs::copy_options::overwrite_existing);

    // Once per card: another OK stores nothing more.
    tapOn(e.OK);
    steps(5);
    EXPECT_EQ(galleryFiles(driver->galleryFolder()).size(), 1u);
}

// A confetti piece turned edge-on (its drawing at scale 0 across).
bool anEdgeOnPiece(const TestBoard& board) {
    for (const auto& piece : board.confetti())
        if (auto bit = piece->getChildByName("bit"); bit && bit->scaleX() == 0) return true;
    return false;
}

// After a test win the confetti falls over the test page and on over the card page; both ticks
// answer the first tap, even at a moment when a piece is edge-on.
TEST_F(EditorTest, TheTicksAnswerTheFirstTapWhileConfettiFalls) {
    struct Case {
        int testTickAfter, saveTickAfter;  // frames after the winning swipe, after the page opened
    };
    const Case cases[] = {{90, 60}, {135, 120}, {180, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.testTickAfter) + ", " + std::to_string(c.saveTickAfter));
        root.reset();
        driver.reset();
        auto& e = openEditor();
        buildLevel("Confetti", {111, 211}, {}, 111);
        auto& random = board::ConfettiShower::random();
        const auto kept = random;
        random = [] { return 0.5; };  // one kind of piece, falling down the middle
        swipeOn(e.pressArea, kDownRight.dx, kDownRight.dy);
        ASSERT_TRUE(e.testBoard().model()->solved());
        int frames = 0;
        while (e.testBoard().confetti().empty() && frames < 120) {
            steps(1);
            ++frames;
        }
        random = kept;
        steps(c.testTickAfter - frames);
        ASSERT_TRUE(driver->stepUntil([&] { return anEdgeOnPiece(e.testBoard()); }, 60));
        tapOn(e.OK);
        ASSERT_EQ(e.page(), 4) << "the test page's tick";
        steps(c.saveTickAfter);
        driver->stepUntil([&] { return anEdgeOnPiece(e.testBoard()); }, 60);
        tapOn(e.OK);
        steps(5);
        EXPECT_EQ(e.savetxt->text(), "Level is saved to photo gallery.") << "the card page's tick";
    }
}

}  // namespace
}  // namespace editor::testing
