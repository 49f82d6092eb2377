// Each page as the player sees it after a few steps of making a level (its pictures are written
// when GAME_LOOK_DIR is set): the name carried on, the cubes counted, the start checked, the test
// board built from what was made.
#include "EditorFixture.h"
#include "editor/edit/TestBoard.h"

namespace editor::testing {
namespace {

TEST_F(EditorTest, PagesAsThePlayerSeesThem) {
    auto& e = openEditor();
    typeName("Ağaç Şiş");
    writePng("page1");
    tapOn(e.OK);
    steps(30);
    for (int code : {111, 121, 211, 221, 112, 311, 321, 312, 411})
        makeCube(code / 100, code / 10 % 10, code % 10);
    makeCube(2, 2, 2, true);
    makeCube(1, 2, 1, false);
    cursorTo(3, 2, 2);
    steps(130);
    writePng("page2");
    EXPECT_EQ(e.mapinfo.name, "Ağaç Şiş");
    EXPECT_EQ(e.kalantxt->text(), std::to_string(editor::kMaxEditorCubes - 9));  // 121 taken back
    tapOn(e.OK);
    steps(30);
    writePng("page2_start");
    cursorTo(3, 1, 2);
    writePng("page2_start_valid");
    EXPECT_FALSE(e.notproper) << "312 tops its column";
    tapOn(e.OK);
    EXPECT_EQ(e.page(), 3);
    steps(40);
    writePng("page3");
    const levels::BoardModel* board = e.testBoard().model();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->cubeCount(), 9);
    EXPECT_EQ(board->specialCount(), 1);
    EXPECT_EQ(board->support(), (levels::Cell{3, 1, 2}));
}

}  // namespace
}  // namespace editor::testing
