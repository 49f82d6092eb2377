/*
 * Builds a root timeline with the load, editor and shared-play screens and drives it through real
 * touches and typing. openEditor() or launchToLoadScreen() must come first, since the other
 * helpers work through the driver and root they set. The building helpers rest on cursorTo() and
 * tapOn(), so a level is made by the same buttons a player uses.
 */
#include "EditorFixture.h"

#include "board/Board.h"
#include "editor/edit/EditorScreen.h"
#include "editor/edit/ShareCard.h"
#include "editor/load/LoadScreen.h"
#include "platform/media/ImageFiles.h"
#include "shell/Shell.h"

#include <cstdlib>
#include <fstream>

namespace editor::testing {

platform::DisplayObjectPtr makeRootWithEditor() {
    shell::registerShellSymbols();
    board::registerBoardSymbols();
    auto root = platform::make<shell::MainTimeline>();
    installLoadScreen(*root);
    installEditorScreen(*root);
    board::installSharedPlayScreen(*root);
    return root;
}

// Launching is left to the tests, because some begin in the editor and others on the load screen.
void EditorTest::SetUp() {}

void EditorTest::TearDown() {
    // The tweens go with the driver's runtime.
    root.reset();
    // The fixture's own hold on the timeline is dropped first, so that it does not outlive the
    // driver.
    driver.reset();
}

LevelEditor& EditorTest::openEditor() {
    driver = std::make_unique<platform::GameDriver>(makeRootWithEditor);
    root = driver->rootAs<shell::MainTimeline>();
    // EXPECT here, because ASSERT returns without a value and cannot be used in a function that
    // returns a reference.
    EXPECT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 2; }, 400));
    root->screens.fromWhere = 6;
    root->gotoAndStop(7);
    // The panel ignores touches while it slides in, so wait before handing the editor over.
    steps(40);
    return editor();
}

void EditorTest::launchToLoadScreen() {
    driver = std::make_unique<platform::GameDriver>(makeRootWithEditor);
    root = driver->rootAs<shell::MainTimeline>();
    ASSERT_TRUE(driver->stepUntil([&] { return root->currentFrame() == 2; }, 400));
    root->screens.fromWhere = 2;
    root->gotoAndStop(6);
    steps(40);
}

void EditorTest::tapLoadScreen(const std::string& button) {
    tapOn(root->clips.createPlay->requireChild(button));
}

LevelEditor& EditorTest::editor() const {
    auto clip = std::dynamic_pointer_cast<LevelEditor>(root->clips.create1Play);
    // There is no editor to return a reference to, so throw; GoogleTest reports the exception as a
    // failure of the test.
    if (!clip) throw std::runtime_error("the editor is not open");
    return *clip;
}

void EditorTest::tapOn(const platform::DisplayObjectPtr& object) {
    ASSERT_TRUE(object);
    driver->tapMiddle(object);
}

void EditorTest::tapOn(const std::string& childOfEditor) {
    tapOn(editor().requireChild(childOfEditor));
}

void EditorTest::tapTab(int page) {
    tapOn(editor().sayfaItem->requireChild("sayfa" + std::to_string(page)));
}

void EditorTest::typeName(const std::string& text) {
    tapOn(editor().leveltxt);
    driver->typeText(text);
}

void EditorTest::swipeOn(const platform::DisplayObjectPtr& surface, double dx, double dy) {
    const platform::Rectangle r = surface->getBounds(&driver->stage());
    const platform::Point from{r.x + r.width / 2, r.y + r.height / 2};
    driver->swipe(from, {from.x + dx, from.y + dy});
}

void EditorTest::dragInFromBelow(const platform::DisplayObjectPtr& surface) {
    const platform::Rectangle r = surface->getBounds(&driver->stage());
    // The touch starts 10 pixels under the bottom edge, so the surface sees the drag arrive but
    // not begin.
    driver->drag({r.x + 20, r.bottom() + 10}, {r.x + r.width / 2, r.y + r.height / 2}, 6);
}

// Each tap moves one coordinate by one and konum is read again after it. From (8, 8, 8) to (4, 4,
// 1) takes 4 + 4 + 7 = 15 taps. Targets must lie within 1 to 8: the cursor stops at the edges, so
// the loop for a 9 would never end.
void EditorTest::cursorTo(int x, int y, int z) {
    auto& e = editor();
    while (e.konum[0] < x) tapOn(e.sagalt);
    while (e.konum[0] > x) tapOn(e.solust);
    while (e.konum[1] < y) tapOn(e.solalt);
    while (e.konum[1] > y) tapOn(e.sagust);
    while (e.konum[2] < z) tapOn(e.yukari);
    while (e.konum[2] > z) tapOn(e.asagi);
}

// The buttons toggle: on a cell that already holds the same kind this removes the cube, and on the
// other kind it converts it.
void EditorTest::makeCube(int x, int y, int z, bool special) {
    cursorTo(x, y, z);
    tapOn(special ? editor().anormalKup : editor().normalKup);
}

void EditorTest::buildLevel(const std::string& name, const std::vector<int>& normal,
                            const std::vector<int>& special, int start) {
    typeName(name);
    tapOn(editor().OK);
    buildLevelFromPageTwo(normal, special, start);
}

void EditorTest::buildLevelFromPageTwo(const std::vector<int>& normal,
                                       const std::vector<int>& special, int start) {
    // A code holds x, y and z as its digits: 441 gives 441 / 100 = 4, 44 % 10 = 4 and 441 % 10 =
    // 1.
    for (int code : normal) makeCube(code / 100, code / 10 % 10, code % 10);
    for (int code : special) makeCube(code / 100, code / 10 % 10, code % 10, true);
    tapOn(editor().OK);  // choose the start
    // The start must hold a cube with none on top, otherwise the next OK is refused and page 2
    // stays open.
    cursorTo(start / 100, start / 10 % 10, start % 10);
    tapOn(editor().OK);
    steps(40);
}

void EditorTest::writePng(const std::string& name) {
    driver->writeLookPng(name);
}

void EditorTest::writeCardPng(const std::string& name) {
    const auto dir = platform::GameDriver::lookDir();
    // Without a picture directory nothing is written and the test carries on.
    if (!dir) return;
    const auto png = platform::encodePng(*editor().shareCard().snapshot());
    std::ofstream(*dir / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

}  // namespace editor::testing
