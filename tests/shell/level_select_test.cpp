/*
 * Plays the level select from a prepared save: stepping, the progress bar, the preview, the hint,
 * and the ways to and from the play screen. Most tests write progress with savedWith, launch to
 * the menu, choose a pack and tap controls by name, then compare the game's progress, the clips or
 * the saved file. The helpers at the top turn a rendered stage into facts that can be compared:
 * which cubes show, where a part is painted, and what hides a label. Sixty steps stand for one
 * second, and several waits are set to outlast a tween.
 */
#include "ScreensFixture.h"

#include "levels/BoardModel.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextInk.h"
#include "platform/sound/Sound.h"

#include <cmath>
#include <set>

namespace shell::testing {
namespace {

using Levels = ScreensTest;

// The cells the preview shows, as (code, frame) pairs.
std::set<std::pair<int, int>> shownCells(const platform::MovieClip& preview) {
    std::set<std::pair<int, int>> cells;
    for (const auto& child : preview.children()) {
        auto cube = std::dynamic_pointer_cast<platform::MovieClip>(child);
        // Cubes that are still growing, shrinking or fading are left out, so a preview in
        // mid-change does not match its level.
        if (cube && cube->visible() && cube->scaleX() > 0.99 && cube->alpha() > 0.99)
            cells.insert({std::stoi(cube->name().substr(4)), cube->currentFrame()});
    }
    return cells;
}

std::set<std::pair<int, int>> levelCells(const levels::LevelPack& pack, int level) {
    std::set<std::pair<int, int>> cells;
    // Levels count from 1 and the lists from 0.
    for (int code : pack.levels[size_t(level - 1)]) cells.insert({code, 1});
    for (int code : pack.levels_2[size_t(level - 1)]) {
        // A code in the second list shows frame 2 in place of frame 1. With 347 in both lists the
        // result is {347, 2} alone.
        cells.erase({code, 1});
        cells.insert({code, 2});
    }
    return cells;
}

// The pixels of a box of the stage.
std::vector<uint32_t> pixelsOf(platform::Stage& stage, const platform::PixelBox& box) {
    platform::BitmapData shot(box.width, box.height, false, 0);
    // Shifts the stage so that the corner of the box falls on pixel (0, 0) of the bitmap.
    platform::drawDisplayObject(shot, stage, platform::Matrix::translation(-box.x, -box.y));
    return shot.getPixels({0, 0, double(box.width), double(box.height)});
}

std::string pathOf(const platform::DisplayObject& o) {
    std::string path = o.name();
    // Climbs until a parent is missing or has no name, which gives paths in the form that
    // driver->find takes, such as levelView.progress.levelTxt.
    for (const platform::DisplayObject* p = o.parent(); p && !p->name().empty(); p = p->parent())
        path = p->name() + "." + path;
    return path;
}

// What is painted over `label` and changes a pixel of `box` (stage pixels): the objects drawn
// after it there, when hiding them changes the box.
std::string whatCovers(platform::Stage& stage, const platform::DisplayObject& label,
                       const platform::Rectangle& box) {
    std::vector<platform::DisplayObject*> above;
    // The painted objects come in drawing order, so what follows the label lies over it.
    bool after = false;
    for (const platform::PaintedObject& p : platform::paintedObjects(stage)) {
        if (p.object == &label) {
            after = true;
            continue;
        }
        // The comparisons are strict: boxes that merely share an edge do not overlap.
        const bool overlaps = p.box.x < box.right() && box.x < p.box.right() &&
                              p.box.y < box.bottom() && box.y < p.box.bottom();
        if (after && overlaps)
            above.push_back(const_cast<platform::DisplayObject*>(p.object));
    }
    if (above.empty()) return "";
    // Rounds outwards so that partly covered edge pixels count. A box from 10.2 to 20.5 becomes x
    // 10 with width 11.
    const platform::PixelBox pixels{int(std::floor(box.x)), int(std::floor(box.y)),
                                    int(std::ceil(box.right())) - int(std::floor(box.x)),
                                    int(std::ceil(box.bottom())) - int(std::floor(box.y))};
    const auto seen = pixelsOf(stage, pixels);
    std::vector<bool> wasVisible;
    // Overlapping boxes may still leave the label's pixels alone, for instance where an object is
    // transparent. Hiding the objects and drawing again shows whether they matter.
    for (auto* o : above) wasVisible.push_back(o->visible()), o->setVisible(false);
    const auto bare = pixelsOf(stage, pixels);
    // Visibility is put back before either return, so the game goes on as it was.
    for (size_t i = 0; i < above.size(); ++i) above[i]->setVisible(wasVisible[i]);
    if (seen == bare) return "";
    std::string names;
    // Names the whole group of overlying objects, since they were hidden together and the change
    // is not traced to one of them.
    for (auto* o : above) names += (names.empty() ? "" : ", ") + pathOf(*o);
    return names;
}

bool isWithin(const platform::DisplayObject* o, const platform::DisplayObject* ancestor) {
    // Starts with the object itself, so a part counts as within itself.
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The box on the stage of all that a frame paints of `part`, inside it included.
std::optional<platform::Rectangle> paintedBox(const platform::Stage& stage,
                                              const platform::DisplayObject& part) {
    std::optional<platform::Rectangle> box;
    for (const platform::PaintedObject& p : platform::paintedObjects(stage)) {
        // Empty boxes are skipped, as they would stretch the union towards a place where nothing
        // is drawn.
        if (!isWithin(p.object, &part) || p.box.width <= 0 || p.box.height <= 0) continue;
        if (!box) {
            box = p.box;
            continue;
        }
        // The far edges are worked out before x and y move, because they depend on the old corner.
        // Joining 10 to 30 with 5 to 15 gives right 30, then x 5 and width 25.
        const double right = std::max(box->right(), p.box.right());
        const double bottom = std::max(box->bottom(), p.box.bottom());
        box->x = std::min(box->x, p.box.x);
        box->y = std::min(box->y, p.box.y);
        box->width = right - box->x;
        box->height = bottom - box->y;
    }
    return box;
}

bool nearer(const platform::Rectangle& a, const platform::Rectangle& b, double gap) {
    // The boxes must be close on both axes. With a gap of 4, a box starting 3 px past the other's
    // edge is near, and one starting exactly 4 px past it is not.
    return a.x < b.right() + gap && b.x < a.right() + gap && a.y < b.bottom() + gap &&
           b.y < a.bottom() + gap;
}

}  // namespace

TEST_F(Levels, StepsByOneAndTenWithinTheUnlockedLevels) {
    savedWith({{"lastLevel", 15}});
    MainTimeline& game = launchToMenu();
    menuToLevelSelect(1);
    ASSERT_EQ(game.progress.curr(), 15) << "opens on the highest unlocked level";
    struct Step {
        const char* button;
        int expected;
    };
    // Each row starts from the level the row before it left, so their order matters. Steps are cut
    // to 1 and 15: 4 less 10 gives 1, and 12 plus 10 gives 15.
    const Step steps_[] = {
        {"nextLevel", 15},     {"nextLevel_big", 15}, {"preLevel", 14},  {"preLevel_big", 4},
        {"preLevel_big", 1},   {"preLevel", 1},       {"nextLevel", 2},  {"nextLevel_big", 12},
        {"nextLevel_big", 15}, {"preLevel_big", 5},   {"nextLevel_big", 15},
    };
    for (const Step& s : steps_) {
        SCOPED_TRACE(std::string(s.button) + " to " + std::to_string(s.expected));
        tapOn(std::string("levelView.") + s.button);
        EXPECT_EQ(game.progress.curr(), s.expected);
        auto text = driver->findAs<platform::TextField>("levelView.progress.levelTxt");
        // The total is the size of the pack, not the highest unlocked level.
        EXPECT_EQ(text->text(), std::to_string(s.expected) + "/150");
        steps(3);
    }
}

// Every level number of both packs, where the bar puts it, is drawn whole: inside its text box
// and on the stage, measured as the text is set, and with nothing painted over it. Every
// preview stands clear of every control, the bar with its number at every level's place
// included.
TEST_F(Levels, EveryLevelNumberOfBothPacksIsDrawnWhole) {
    constexpr double kMargin = 4, kPreviewGap = 4;
    const char* const kControls[] = {"levelSelect", "basildi", "preLevel", "nextLevel",
                                     "preLevel_big", "nextLevel_big", "close_mc", "progress"};
    // Unlocks both packs to the end, so that gotoLevel can reach each number.
    savedWith({{"lastLevel", 150}, {"lastLevel_2", 100}});
    for (int pack : {1, 2}) {
        launchToMenu();
        menuToLevelSelect(pack);
        auto text = driver->findAs<platform::TextField>("levelView.progress.levelTxt");
        const int count = pack == 1 ? 150 : 100;
        double widest = 0, rightmost = 0;
        int rightmostLevel = 1;
        std::vector<std::pair<int, platform::Rectangle>> previews;
        std::vector<std::pair<std::string, platform::Rectangle>> controls;
        for (int n = 1; n <= count; ++n) {
            SCOPED_TRACE(text->text());
            levelSelect().gotoLevel(n);
            // At 60 steps a second, 121 is one frame past the tweens, so everything is measured at
            // rest.
            steps(121);  // the bar's tweens take 2 s
            const platform::Rectangle ink = platform::textFieldInkBounds(*text);
            EXPECT_GE(ink.x, 0) << "cut by its box";
            EXPECT_LE(ink.right(), text->boxWidth()) << "cut by its box";
            // The ink is measured in the text field's own space; the margins are those of the
            // stage.
            const double left = text->localToGlobal({ink.x, 0}).x;
            const double right = text->localToGlobal({ink.right(), 0}).x;
            EXPECT_GE(left, kMargin) << "cut by the stage's left edge";
            EXPECT_LE(right, platform::Runtime::kStageWidth - kMargin)
                << "cut by the stage's right edge";
            const platform::Point top = text->localToGlobal({ink.x, ink.y});
            const platform::Rectangle onStage{top.x, top.y, ink.width, ink.height};
            EXPECT_EQ(whatCovers(driver->stage(), *text, onStage), "") << "covered";
            if (n == 1 || n == 50 || n == 70 || n == count)
                driver->writeLookPng("level_number_pack" + std::to_string(pack) + "_" +
                                     std::to_string(n));
            const auto preview = paintedBox(driver->stage(), *levelSelect().kupContainer3);
            EXPECT_TRUE(preview) << "no preview drawn";
            if (preview) previews.push_back({n, *preview});
            // Boxes are gathered at each level because the bar and its number move. The check
            // after the loop sets each preview against these places from the whole pack, not just
            // those of its own level.
            for (const char* name : kControls)
                if (auto box = paintedBox(driver->stage(),
                                          *driver->require(std::string("levelView.") + name)))
                    controls.push_back({name, *box});
            widest = std::max(widest, ink.width);
            if (right > rightmost) rightmost = right, rightmostLevel = n;
        }
        // Guards against a pass without a measurement: empty ink boxes would satisfy the edge
        // checks above.
        EXPECT_GT(widest, 40) << "the numbers were not measured";
        int lowestLevel = 1;
        double lowest = 0;
        for (const auto& [level, preview] : previews) {
            if (preview.bottom() > lowest) lowest = preview.bottom(), lowestLevel = level;
            // A set, because a control has up to one box per level and should be reported once per
            // preview.
            std::set<std::string> near;
            for (const auto& [name, control] : controls)
                if (nearer(preview, control, kPreviewGap)) near.insert(name);
            for (const std::string& name : near)
                ADD_FAILURE() << "the preview of level " << level << " of pack " << pack
                              << " comes within " << kPreviewGap << " px of " << name;
        }
        // Returns to the two extreme levels for pictures, since which ones they are is known only
        // after the loop.
        levelSelect().gotoLevel(lowestLevel);
        steps(121);
        driver->writeLookPng("level_preview_lowest_pack" + std::to_string(pack));
        levelSelect().gotoLevel(rightmostLevel);
        steps(121);
        driver->writeLookPng("level_number_rightmost_pack" + std::to_string(pack));
        quit();
    }
}

TEST_F(Levels, TheBarJumpsToTheTappedLevelAndKeepsItsEndsInRange) {
    savedWith({{"lastLevel", 40}});
    MainTimeline& game = launchToMenu();
    menuToLevelSelect(1);
    auto area = driver->require("levelView.progress.levelArea");
    const platform::Rectangle bar = area->getBounds(&driver->stage());
    const double y = bar.y + bar.height / 2;
    tap(bar.x + 1, y);
    EXPECT_EQ(game.progress.curr(), 1) << "the left end";
    // A tap here asks for about level 150 and is held to the 40 unlocked.
    tap(bar.x + bar.width - 1, y);
    EXPECT_EQ(game.progress.curr(), 40) << "the right end asks past the unlocked level";
    // 20/150 of the width rounds to 20, and counting from 1 makes it level 21. Aiming at a whole
    // number leaves half a level of slack on both sides.
    tap(bar.x + bar.width * 20.0 / 150, y);
    EXPECT_EQ(game.progress.curr(), 21);
    tap(bar.x - 20, y);
    EXPECT_EQ(game.progress.curr(), 21) << "outside the bar nothing happens";
}

// A step closes the old preview down to nothing; a second later every control answers at once.
TEST_F(Levels, EveryControlAnswersASecondAfterAStep) {
    savedWith({{"lastLevel", 40}});
    MainTimeline& game = launchToMenu();
    menuToLevelSelect(1);
    tapOn("levelView.preLevel");
    ASSERT_EQ(game.progress.curr(), 39);
    const platform::Rectangle bar =
        driver->require("levelView.progress.levelArea")->getBounds(&driver->stage());
    struct Step {
        const char* control;
        int level;
    };
    // The rows run in sequence from level 39: 38, 39, 29, 39, and then the bar goes straight to
    // 21.
    const Step taps[] = {
        {"preLevel", 38}, {"nextLevel", 39}, {"preLevel_big", 29}, {"nextLevel_big", 39},
        {"bar", 21},
    };
    for (const Step& t : taps) {
        SCOPED_TRACE(t.control);
        steps(60);
        if (std::string(t.control) == "bar")
            tap(bar.x + bar.width * 20.0 / 150, bar.y + bar.height / 2);
        else
            tapOn(std::string("levelView.") + t.control);
        EXPECT_EQ(game.progress.curr(), t.level);
    }
    steps(60);
    tapOn("levelView.close_mc");
    waitForScreen(5);
}

TEST_F(Levels, BarTapLevelIsMeasuredInTheBarsOwnSpaceAndClamped) {
    struct Case {
        double x, width;
        int count, lastt, level;
    };
    // The share of the width is rounded to the nearest level, raised by 1 and held between 1 and
    // lastt. At width 404 with 150 levels, x 1.3 is 0.48 of a level and gives 1, while 1.4 is 0.52
    // and gives 2. A width of 0 gives 1.
    const Case cases[] = {
        {0, 404, 150, 150, 1},      {-3, 404, 150, 150, 1},   {404, 404, 150, 150, 150},
        {404, 404, 150, 30, 30},    {2000, 404, 150, 30, 30}, {202, 404, 100, 100, 51},
        {1.3, 404, 150, 150, 1},    {1.4, 404, 150, 150, 2},  {50, 0, 150, 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(LevelSelect::levelAtBar(c.x, c.width, c.count, c.lastt), c.level);
    }
}

TEST_F(Levels, ThePreviewShowsTheShownLevelsCubes) {
    savedWith({{"lastLevel", 21}, {"lastLevel_2", 12}});
    MainTimeline& game = launchToMenu();
    menuToLevelSelect(2);
    steps(2);
    auto preview = levelSelect().kupContainer3;
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->numChildren(), 576);
    EXPECT_EQ(shownCells(*preview), levelCells(*game.progress.pack2(), 12));
    // Index 11 is level 12, the highest unlocked level of pack 2, on which the screen opens.
    const auto origin = game.progress.pack2()->startPoints[11];
    EXPECT_EQ(preview->x(), origin[0] - 240);
    EXPECT_EQ(preview->y(), origin[1] - 400);
    // Three taps in three successive frames go from 12 to 9, faster than the preview can close and
    // reopen, so the rebuild must use the last level asked for.
    tapOn("levelView.preLevel");
    tapOn("levelView.preLevel");
    tapOn("levelView.preLevel");
    steps(64);
    EXPECT_EQ(game.progress.curr(), 9);
    EXPECT_EQ(shownCells(*preview), levelCells(*game.progress.pack2(), 9))
        << "rebuilt once, for level 9";
    auto cube = std::dynamic_pointer_cast<platform::MovieClip>(preview->getChildByName("kup_347"));
    ASSERT_TRUE(cube);
    const double dx = 24.75, dy = 14;
    // The digits of 347 place the cube: 3 and 4 set x to 240 - 24.75 = 215.25, and with 7 they set
    // y to 400 + 70 - 168 = 302.
    EXPECT_DOUBLE_EQ(cube->x(), 240 + (3 - 4) * dx);
    EXPECT_DOUBLE_EQ(cube->y(), 400 + (3 + 4 - 2) * dy - 2 * (7 - 1) * dy);
    auto shown = std::dynamic_pointer_cast<platform::MovieClip>(preview->getChildByName(
        "kup_" + std::to_string(game.progress.pack2()->levels[8].front())));
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->width(), 48.2, 0.5) << "the play board's cube size";
    EXPECT_NEAR(shown->height(), 55.7, 0.5);
}

TEST_F(Levels, PlayOpensTheShownLevelAndSavesPackAndLevelInOneWrite) {
    // The saved quick-play record names pack 1 and level 30, so the pair found after the tap must
    // have been written by it.
    savedWith({{"lastLevel", 30}, {"lastLevel_2", 8}, {"fastStore", {{"typ", 1}, {"lvl", 30}}},
              {"levelCursor", 1}});
    MainTimeline& game = launchToMenu();
    menuToLevelSelect(2);
    EXPECT_FALSE(clipAt("levelView.levelCursor")->visible()) << "the hint was seen already";
    tapOn("levelView.preLevel");
    tapOn("levelView.levelSelect");
    // Read straight after the tap, while the panel still slides: the record must not wait for the
    // frame change.
    const nlohmann::json written = savedOnDisk()["fastStore"];
    EXPECT_EQ(written, (nlohmann::json{{"typ", 2}, {"lvl", 7}}));
    EXPECT_EQ(game.currentFrame(), 3) << "the panel is still sliding out";
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 4; }, 40));
    EXPECT_EQ(play().levelAtEntry, 7);
    EXPECT_EQ(game.progress.curr(), 7);
    // An origin of 5, not 2, is what makes the play screen's close button lead back to the level
    // select.
    EXPECT_EQ(game.screens.fromWhere, 5);
    EXPECT_EQ(levelSelect().kupContainer3->parent(), nullptr) << "the preview left with it";
}

TEST_F(Levels, TheHintShowsUntilTheFirstPlayFromTheLevelSelect) {
    // Launches without savedWith, so the folder holds no save and the hint has not been seen.
    MainTimeline& game = launchToMenu();
    menuToLevelSelect(1);
    EXPECT_TRUE(clipAt("levelView.levelCursor")->visible());
    tapOn("levelView.levelSelect");
    EXPECT_FALSE(clipAt("levelView.levelCursor")->visible());
    EXPECT_EQ(savedOnDisk()["levelCursor"], 1);
    EXPECT_EQ(game.progress.levelCursor(), 1);
}

TEST_F(Levels, ClosingThePlayScreenReturnsHereAndFadesTheMusicOut) {
    savedWith({{"lastLevel", 3}});
    MainTimeline& game = launchToMenu();
    menuToLevelSelect(1);
    EXPECT_EQ(platform::SoundMixer::playingCount(), 0u);
    tapOn("levelView.levelSelect");
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 4; }, 40));
    steps(85);
    EXPECT_TRUE(game.sound.stt->isPlaying());
    // Level 3 is the highest unlocked, so solving it makes 4 both the current and the highest
    // level.
    play().solveAndUnlockNext();
    play().close();
    ASSERT_TRUE(driver->stepUntil([&] { return game.currentFrame() == 3; }, 40));
    // Checked as soon as frame 3 is reached, when the panel stands at its start for a return from
    // play.
    EXPECT_EQ(game.clips.levelView->x(), -600);
    EXPECT_EQ(game.screens.fromWhere, 4);
    EXPECT_EQ(game.progress.curr(), 4);
    EXPECT_EQ(game.progress.lastt(), 4);
    steps(82);
    EXPECT_FALSE(game.sound.stt->isPlaying()) << "the music faded out on the way back";
}

TEST_F(Levels, ProgressBeyondThePackInAnEditedSaveShowsItsLastLevel) {
    savedWith({{"lastLevel", 999}});
    MainTimeline& game = launchToMenu();
    menuToLevelSelect(1);
    EXPECT_EQ(game.progress.curr(), 150);
    EXPECT_EQ(game.progress.lastt(), 150);
    // Outlasts the 2 s tween, so the bar's part is measured at its final place.
    steps(130);
    EXPECT_NEAR(clipAt("levelView.progress.freeIbre")->x(), 400, 1e-6);
}

}  // namespace shell::testing
