/*
 * Checks the board's registered symbols by themselves: frame counts, sizes, child names, where
 * animations come to rest, and which clip a touch lands on. SetUp registers the symbols, then
 * place() creates one by class name and adds it to the stage of the fixture's runtime. From there
 * at() and clipAt() find nested children by dotted path, steps() lets playing clips advance, and
 * touchReaches() asks the stage's hit test. The expected frame numbers and names are fixed here,
 * so renumbering or renaming the art breaks these tests.
 */
#include "board/art/BoardArt.h"
#include "art/Palette.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <set>

namespace board::art {
namespace {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::DisplayObjectPtr;
using platform::MovieClip;
using platform::MovieClipPtr;
using platform::Point;
using platform::Symbols;

const char* const kAxisIcon = "cogulKupyr\u0131864_156";

// GoogleTest builds a new fixture object for each test, so each test has its own runtime and stage
// and no clip carries over to the next.
class BoardArt : public ::testing::Test {
protected:
    void SetUp() override { registerBoardArt(); }

    // Gives null, and adds nothing to the stage, when the created symbol is not a MovieClip.
    // Without a parent the clip goes straight onto the stage, so its x and y are stage
    // coordinates.
    MovieClipPtr place(const std::string& className, DisplayObjectContainer* parent = nullptr) {
        auto clip = std::dynamic_pointer_cast<MovieClip>(Symbols::create(className));
        if (clip) (parent ? *parent : rt.stage()).addChild(clip);
        return clip;
    }
    // Follows child names separated by dots. For "directions.yesil" the first pass takes
    // "directions" (dot at 10) and moves start to 11; the second finds no dot, so the count is
    // huge and substr cuts it at the end of the string, giving "yesil". The result is null as soon
    // as a child is missing or a step on the way is not a container.
    static DisplayObjectPtr at(const DisplayObjectPtr& from, const std::string& path) {
        DisplayObjectPtr cur = from;
        size_t start = 0;
        for (;;) {
            const size_t dot = path.find('.', start);
            auto box = std::dynamic_pointer_cast<DisplayObjectContainer>(cur);
            cur = box ? box->getChildByName(path.substr(start, dot - start)) : nullptr;
            if (!cur || dot == std::string::npos) return cur;
            start = dot + 1;
        }
    }
    // Null means either that the path leads nowhere or that the object there is not a MovieClip,
    // so the null checks below test the type as well as the name.
    static MovieClipPtr clipAt(const DisplayObjectPtr& from, const std::string& path) {
        return std::dynamic_pointer_cast<MovieClip>(at(from, path));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.step();
    }
    // Whether a touch at a stage point reaches `target` (or something inside it).
    bool touchReaches(Point p, const DisplayObject* target) {
        // The hit can be a deeply nested child, so climb through its parents until the target
        // turns up. A touch that hits nothing skips the loop.
        for (const DisplayObject* o = rt.stage().hitTarget(p); o; o = o->parent())
            if (o == target) return true;
        return false;
    }
    platform::Runtime rt;
};

TEST_F(BoardArt, ClassesHaveTheFramesTheCodeUses) {
    struct Frames {
        const char* name;
        int frames;
    };
    for (const Frames& f : {Frames{"griKup", 5}, Frames{"ustaKupp", 1}, Frames{"Symbol1az_255", 6},
                            Frames{"swipeArea_165", 2}, Frames{kAxisIcon, 2},
                            Frames{"Symbol132_166", 1}}) {
        SCOPED_TRACE(f.name);
        const auto* def = Symbols::find(f.name);
        // ASSERT, because the definition is dereferenced next; a missing class ends the test here,
        // with its name in the trace.
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->totalFrames(), f.frames);
    }
    // The arrow's hiding part is started with gotoAndPlay(101), so that frame has to exist; the
    // total may be larger.
    EXPECT_GE(Symbols::find("sagust_138")->totalFrames(), 101);
    EXPECT_NE(Symbols::find("Symbol34_131"), nullptr);
    for (int n = 1; n <= 13; ++n) EXPECT_NE(Symbols::find("con" + std::to_string(n)), nullptr) << n;
}

TEST_F(BoardArt, EveryCellFrameAndTheMasterCubeFillTheCubeBoxExactly) {
    auto cell = place("griKup");
    for (int f = 1; f <= 5; ++f) {
        cell->gotoAndStop(f);
        const auto b = cell->localBounds();
        EXPECT_NEAR(b.width, 48.2, 1e-9) << "frame " << f;
        EXPECT_NEAR(b.height, 55.7, 1e-9) << "frame " << f;
    }
    cell->gotoAndStop(1);
    // Setting a clip to its natural size must leave its scale at 1. Art 50 wide, for example,
    // would come out at 48.2 / 50 = 0.964 and be drawn slightly shrunk.
    cell->setWidth(48.2);
    cell->setHeight(55.7);
    EXPECT_NEAR(cell->scaleX(), 1, 1e-9);
    EXPECT_NEAR(cell->scaleY(), 1, 1e-9);
    EXPECT_NE(clipAt(cell, "yesilkup"), nullptr);

    // The master cube stands in the grid exactly like a cell, whatever its colour.
    auto master = place("ustaKupp");
    // The master has a single frame of its own; its colour is the frame of the nested icerde clip.
    // The cell is still on frame 1 here and serves as the reference for the origin.
    for (int c = 1; c <= ::art::kMasterColorCount; ++c) {
        clipAt(master, "icerde")->gotoAndStop(c);
        const auto b = master->localBounds();
        EXPECT_NEAR(b.x, cell->localBounds().x, 1e-9) << c;
        EXPECT_NEAR(b.y, cell->localBounds().y, 1e-9) << c;
        EXPECT_NEAR(b.width, 48.2, 1e-9) << c;
        EXPECT_NEAR(b.height, 55.7, 1e-9) << c;
    }
}

TEST_F(BoardArt, StopClipsStayOnTheFrameTheyAreSentTo) {
    for (const auto& [name, frames] : std::vector<std::pair<std::string, int>>{
             {"griKup", 5}, {"Symbol1az_255", 6}, {"swipeArea_165", 2}, {kAxisIcon, 2}}) {
        auto clip = place(name);
        EXPECT_EQ(clip->currentFrame(), 1) << name;
        // gotoAndPlay asks the clip to run, so only a stop on the frame itself can hold it there
        // for three steps. Counting down means each frame is reached by a jump, not by running on
        // from the one before.
        for (int f = frames; f >= 1; --f) {
            clip->gotoAndPlay(f);
            steps(3);
            EXPECT_EQ(clip->currentFrame(), f) << name;
        }
    }
    auto master = place("ustaKupp");
    steps(3);
    EXPECT_EQ(master->currentFrame(), 1);
    // With one frame the frame number alone proves little, so the playing state is checked too.
    EXPECT_FALSE(master->isPlaying());
}

TEST_F(BoardArt, ArrowAppearsRepeatsAndHidesBackToRest) {
    auto arrow = place("sagust_138");
    steps(5);
    EXPECT_EQ(arrow->currentFrame(), 1);
    arrow->gotoAndPlay(2);
    int highest = 0;
    // The loop from 16 to 50 spans 34 frames, so 300 steps leave room for several rounds. The
    // highest frame is recorded along the way because the arrow may be anywhere in the loop when
    // the steps end.
    for (int i = 0; i < 300; ++i) {
        steps(1);
        highest = std::max(highest, arrow->currentFrame());
        ASSERT_GE(arrow->currentFrame(), 2);
    }
    // Frame 50 sends it back to 16 as soon as it is entered: it never goes past.
    EXPECT_GE(highest, 45);
    EXPECT_LE(highest, 50);
    arrow->gotoAndPlay(101);
    // As many steps as the whole clip has frames is more than the stretch from 101 to the end
    // needs, so by then the arrow must be back on 1 and stopped.
    steps(Symbols::find("sagust_138")->totalFrames());
    EXPECT_EQ(arrow->currentFrame(), 1);
    EXPECT_FALSE(arrow->isPlaying());
}

TEST_F(BoardArt, FaceAnimationsComeToRestByThemselves) {
    auto master = place("ustaKupp");
    auto face = clipAt(master, "icerde.ickup");
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->isPlaying());
    // Each trail clip is paired with the frame of the face clip where the matching roll begins.
    const std::pair<const char*, int> rolls[] = {{"sagalt", 17}, {"solust", 25}, {"sagust", 9},
                                                 {"solalt", 2}};
    for (const auto& [faceClip, start] : rolls) {
        SCOPED_TRACE(faceClip);
        auto trail = clipAt(master, faceClip);
        ASSERT_NE(trail, nullptr);
        EXPECT_FALSE(trail->isPlaying());
        trail->gotoAndPlay(1);
        face->gotoAndPlay(start);
        // Without this check after one step, a face that never started would also pass the test
        // for having stopped.
        steps(1);
        EXPECT_TRUE(face->isPlaying());
        steps(59);  // within the 0.6 s slide
        EXPECT_FALSE(face->isPlaying());
        EXPECT_FALSE(trail->isPlaying());
    }
}

TEST_F(BoardArt, SignalsRestOnFrameOneAndSignalWhenPlayedFromIt) {
    auto layer = place("Symbol34_131");
    for (const char* path : {"directions.kirmizi", "directions.yesil", "refresh_mc.pulse"}) {
        SCOPED_TRACE(path);
        auto signal = clipAt(layer, path);
        ASSERT_NE(signal, nullptr);
        steps(2);
        EXPECT_EQ(signal->currentFrame(), 1);
        // Frame 1 must hold an idle signal yet let it go when it is played from there. If the stop
        // took hold again on gotoAndPlay(1), the frame would still be 1 after five steps.
        signal->gotoAndPlay(1);
        steps(5);
        EXPECT_GT(signal->currentFrame(), 1);
        signal->gotoAndStop(1);
    }
}

TEST_F(BoardArt, LayerHasEveryChildTheBoardAddresses) {
    auto layer = place("Symbol34_131");
    for (const char* path :
         {"axisView", "axis_mc.axis_mc", "close_mc.cross", "close_mc.arkaEfekt",
          "directions.sagalt", "directions.sagust", "directions.solalt", "directions.solust",
          "directions.yesil", "directions.kirmizi", "directions.maske", "efektkup",
          "hammer_mc.hammertxt", "hammermaske", "levelGecis.maske", "tutorial", "undo_mc",
          "refresh_mc.pulse", "refresh_mc.arkaEfekt"})
        EXPECT_NE(clipAt(layer, path), nullptr) << path;
    for (const char* path : {"isim", "directions.levelTxt", "levelGecis.levelTxt",
                             "hammer_mc.hammertxt.hammernumtxt"})
        EXPECT_NE(std::dynamic_pointer_cast<platform::TextField>(at(layer, path)), nullptr)
            << path;
    std::set<std::string> cells;
    for (int n = 1; n <= 3; ++n)
        for (int a = 1; a <= 9; ++a)
            for (int b = 1; b <= 9; ++b) {
                // Three axes of 9 by 9 cells make 243 paths; n = 2, a = 4, b = 7 gives
                // "axisView.axis2.kare47".
                const std::string path = "axisView.axis" + std::to_string(n) + ".kare" +
                                         std::to_string(a) + std::to_string(b);
                auto cell = clipAt(layer, path);
                ASSERT_NE(cell, nullptr) << path;
                // One frame more than there are master colours: a colour added to the palette
                // needs a further frame in every cell.
                EXPECT_EQ(cell->totalFrames(), 1 + ::art::kMasterColorCount) << path;
            }
    EXPECT_EQ(clipAt(layer, "tutorial")->totalFrames(), 2);
    EXPECT_EQ(clipAt(layer, "efektkup")->currentFrame(), 1);

    auto panel = place("Symbol132_166");
    for (const char* path : {"OK", "OK.cross", "notOK", "isproper", "notproper", "hammertutorial"})
        EXPECT_NE(clipAt(panel, path), nullptr) << path;
    EXPECT_DOUBLE_EQ(clipAt(panel, "notOK")->x(), 271.6);
}

TEST_F(BoardArt, ControlsStayClearOfTheBoardAndAreLargeEnoughToTouch) {
    auto layer = place("Symbol34_131");
    for (const char* name : {"close_mc", "undo_mc", "refresh_mc", "hammer_mc", "axis_mc"}) {
        SCOPED_TRACE(name);
        auto control = clipAt(layer, name);
        const auto b = control->getBounds(&rt.stage());
        // The board occupies the stage from y 150 to 560, so a control must end above that band or
        // begin below it.
        EXPECT_TRUE(b.bottom() <= 150 || b.y >= 560) << b.y << ".." << b.bottom();
        EXPECT_GE(b.width, 44);
        EXPECT_GE(b.height, 44);
    }
    // The axis view's closed and open places keep it off the board too.
    auto view = clipAt(layer, "axisView");
    // At y 685.6 the view's art may rise at most 85.6 above its own origin before it crosses 600.
    view->setY(735.6 - 50);
    EXPECT_GE(view->getBounds(&rt.stage()).y, 600);
}

TEST_F(BoardArt, SwipeAreaLeavesTheButtonsFreeInBothStates) {
    auto layer = place("Symbol34_131");
    auto area = place("swipeArea_165");
    const Point board{240, 380}, belowBoard{120, 600};
    struct Button {
        const char* name;
        double y;  // where the axis button is in this state
    };
    for (int frame : {2, 1}) {
        SCOPED_TRACE(frame);
        area->gotoAndStop(frame);
        // The axis button stands at a different height in each state, so it is moved to match
        // before the touches are tried.
        const double axisY = frame == 2 ? 650 : 590.15;
        clipAt(layer, "axis_mc")->setY(axisY);
        EXPECT_TRUE(touchReaches(board, area.get()));
        for (const char* name : {"close_mc", "undo_mc", "refresh_mc", "hammer_mc", "axis_mc"}) {
            auto button = clipAt(layer, name);
            EXPECT_TRUE(touchReaches({button->x(), button->y()}, button.get())) << name;
        }
        // A point under the board belongs to the swipe area on frame 2 only; on frame 1 the area
        // must end above it.
        EXPECT_EQ(touchReaches(belowBoard, area.get()), frame == 2);
    }
}

TEST_F(BoardArt, OpenHammerPanelTakesEveryTouchButItsButtons) {
    place("Symbol34_131");
    place("swipeArea_165");
    auto panel = place("Symbol132_166");
    for (Point p : {Point{240, 380}, Point{40, 48}, Point{440, 48}, Point{240, 650}})
        EXPECT_TRUE(touchReaches(p, panel.get())) << p.x << "," << p.y;
    for (const char* name : {"OK", "notOK"}) {
        auto button = clipAt(panel, name);
        // The buttons are children of the panel, so asking for the panel would succeed anyway; the
        // button itself must be what is reached.
        EXPECT_TRUE(touchReaches({button->x(), button->y()}, button.get())) << name;
    }
    // Once hidden, the panel must stop catching touches, or the board under it would stay blocked.
    panel->setVisible(false);
    EXPECT_FALSE(touchReaches({240, 380}, panel.get()));
}

TEST_F(BoardArt, MasterCubeColourFramesShowThePalettesMasterColours) {
    // The menu's swatches show the same palette entries, in the same order.
    const platform::SymbolDef* def = Symbols::find("Symbol1az_255");
    ASSERT_NE(def, nullptr);
    for (int n = 1; n <= ::art::kMasterColorCount; ++n) {
        const platform::Graphics* g = def->drawingAt(n);
        ASSERT_NE(g, nullptr) << n;
        bool found = false;
        // A swatch is made of several shapes, so one solid fill in the master's left-face colour
        // is enough; fills of other kinds are passed over.
        for (const auto& item : g->items())
            found = found || (item.fill.kind == platform::Paint::Kind::Solid &&
                              item.fill.color == ::art::masterCubeColor(n).left);
        EXPECT_TRUE(found) << n;
    }
}

}  // namespace
}  // namespace board::art
