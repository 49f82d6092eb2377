// Pictures of each page for looking at (written when GAME_LOOK_DIR is set).
#include "EditorFixture.h"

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
    tapOn(e.OK);
    steps(30);
    writePng("page2_start");
    cursorTo(3, 1, 2);
    writePng("page2_start_valid");
    tapOn(e.OK);
    EXPECT_EQ(e.page(), 3);
    steps(40);
    writePng("page3");
}

}  // namespace
}  // namespace editor::testing
