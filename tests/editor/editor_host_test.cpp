// The editor as a screen of the root: opened from the load screen, closed back to it, deaf to
// touches while its panel slides; its card opened again and played to the win.
#include "EditorFixture.h"

#include "board/Board.h"
#include "editor/edit/ShareCard.h"
#include "editor/edit/TestBoard.h"
#include "levels/SharedLevel.h"
#include "platform/media/GalleryPicker.h"

namespace editor::testing {
namespace {

TEST_F(EditorTest, TouchesWhileThePanelSlidesInDoNothing) {
    launchToLoadScreen();
    tapLoadScreen("package1");
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 7; }, 60));
    auto& e = editor();
    steps(5);  // the panel is on its way in
    ASSERT_GT(e.x(), 1);
    tapOn(e.OK);
    tapOn(e.sayfaItem->requireChild("sayfa2"));
    steps(40);
    EXPECT_EQ(e.page(), 1);
    EXPECT_EQ(e.maxframe, 1);
    tapOn(e.OK);  // once in, it answers
    EXPECT_EQ(e.page(), 2);
}

TEST_F(EditorTest, TouchesWhileThePanelSlidesOutDoNothing) {
    launchToLoadScreen();
    tapLoadScreen("package1");
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 7; }, 60));
    steps(40);
    auto& e = editor();
    buildLevel("leaving", {111, 121}, {}, 121);
    ASSERT_EQ(e.page(), 3);
    const auto okAt = e.OK->getBounds(&driver->stage());
    tapOn(e.close_mc);
    EXPECT_EQ(root->screens.fromWhere, 7);
    steps(2);
    driver->tap({okAt.x + okAt.width / 2, okAt.y + okAt.height / 2});  // would build the card
    EXPECT_EQ(e.page(), 3);
    EXPECT_EQ(e.maxframe, 3);
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 6; }, 60));

    // The next visit starts afresh.
    steps(40);
    tapLoadScreen("package1");
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 7; }, 60));
    EXPECT_EQ(editor().page(), 1);
    EXPECT_EQ(editor().mapinfo, levels::SharedLevel::fresh());
}

TEST_F(EditorTest, ASavedCardOpensFromTheLoadScreen) {
    launchToLoadScreen();
    tapLoadScreen("package1");
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 7; }, 60));
    steps(40);
    auto& e = editor();
    buildLevel("Ağaç Şiş", {111, 121, 211}, {221}, 111);
    tapOn(e.OK);
    ASSERT_EQ(e.page(), 4);
    tapOn(e.OK);
    steps(5);
    ASSERT_TRUE(e.shareCard().kaydetti);
    const levels::SharedLevel made = e.mapinfo;
    steps(40);
    tapOn(e.close_mc);
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 6; }, 60));
    steps(40);

    // The player opens the newest picture of the gallery: the card just saved.
    tapLoadScreen("package2");
    auto picker = [&] {
        return driver->stage().child<platform::Sprite>(platform::kGalleryPickerName);
    };
    ASSERT_TRUE(driver->stepUntil([&] { return picker() != nullptr; }, 5));
    writePng("load_picker_with_card");
    tapOn(picker()->child<platform::Sprite>("card")->requireChild("photo0"));
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 8; }, 120));
    const auto& played = root->screens.sharedLevel();
    ASSERT_TRUE(played);
    EXPECT_EQ(*played, made);

    // Played to the win on the shared-level screen: off the start cube, over the special cube
    // (which turns normal), and back onto it.
    game::BoardState& s = *root->board;
    ASSERT_TRUE(driver->stepUntil([&] { return !s.oyunhazir() && !s.loadagirdi(); }, 400));
    for (const auto& [dx, dy] : {std::pair{30, 20}, {-30, 20}, {-30, -20}, {30, 20}}) {
        swipeOn(root->clips.pressArea, dx, dy);
        steps(40);
    }
    EXPECT_EQ(s.kalanKutular(), game::Codes{"221"});
    EXPECT_TRUE(driver->stepUntil([&] { return s.passnew(); }, 300)) << "no win sequence";
}

}  // namespace
}  // namespace editor::testing
