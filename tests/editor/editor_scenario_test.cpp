// A player makes a level, tests it, and saves its card to the gallery.
#include "EditorFixture.h"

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

}  // namespace
}  // namespace editor::testing
