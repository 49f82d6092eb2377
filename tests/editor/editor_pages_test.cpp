#include "EditorFixture.h"

namespace editor::testing {
namespace {

TEST_F(EditorTest, OpensOnTheNamePage) {
    auto& e = openEditor();
    EXPECT_EQ(e.page(), 1);
    EXPECT_EQ(e.maxframe, 1);
    writePng("page1_empty");
    typeName("Ağaç Şiş");
    EXPECT_EQ(e.leveltxt->text(), "Ağaç Şiş");
    writePng("page1_named");
    tapOn(e.OK);
    EXPECT_EQ(e.page(), 2);
    EXPECT_EQ(e.mapinfo.name, "Ağaç Şiş");
    steps(40);
    writePng("page2_empty");
}

}  // namespace
}  // namespace editor::testing
