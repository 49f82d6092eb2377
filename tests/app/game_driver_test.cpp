/*
 * Exercises GameDriver, the harness that runs a game root on a stage without a player, mostly
 * through a small placeholder root whose cube, marker and touch counters show what arrived. Each
 * test builds its own driver, feeds it steps, touches or keys, then reads the result back from the
 * root, the stage, the recorded traces or files on disk. Frames advance only as the driver is
 * told, so frame counts and positions can be compared exactly. What happens when a driver or an
 * error guard is destroyed is checked by ending an inner block first.
 */
#include "tests/app/PlaceholderRoot.h"
#include "platform/backend/Services.h"
#include "platform/render/TextField.h"
#include "platform/store/SharedObject.h"
#include "platform/testing/GameDriver.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cairo.h>

using namespace platform;
using app::PlaceholderRoot;

namespace {
DisplayObjectPtr makePlaceholder() { return make<PlaceholderRoot>(); }

// A touch whose handler throws `what`: the dispatcher catches it and traces "Error: ...".
void touchAThrowingHandler(GameDriver& game, const std::string& what) {
    // The tagged key stands in for the lambda's identity, as two lambdas cannot be compared; the
    // removal below has to build the same key.
    game.stage().addEventListener(
        TouchEvent::TOUCH_BEGIN, ListenerKey::tagged(nullptr, "throws"),
        [what](Event&) { throw std::runtime_error(what); });
    game.tap({240, 400});
    // Without this the handler would still throw on the caller's later taps, and a second call
    // would no longer stand for one error.
    game.stage().removeEventListener(TouchEvent::TOUCH_BEGIN,
                                     ListenerKey::tagged(nullptr, "throws"));
}
}  // namespace

TEST(GameDriver, StartsTheRootWithItsOwnDataFolderAndCleansUp) {
    // Declared outside the block so that the path outlives the driver whose cleanup is checked.
    std::filesystem::path folder;
    {
        GameDriver game(makePlaceholder);
        folder = game.dataFolder();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_TRUE(std::filesystem::is_directory(game.galleryFolder()));
        EXPECT_TRUE(std::filesystem::is_empty(folder / "gallery"));
        EXPECT_EQ(dataFolders().data, folder);
        ASSERT_TRUE(game.rootAs<PlaceholderRoot>());
        EXPECT_EQ(game.root()->stage(), &game.stage());
        // Saves go to the driver's folder.
        auto save = SharedObject::getLocal("driver_probe");
        save->data()["level"] = 3;
        ASSERT_EQ(save->flush(), FlushStatus::Flushed);
        EXPECT_TRUE(std::filesystem::exists(folder / "driver_probe.json"));
    }
    // The folder goes with the driver, even though it now holds the save written above.
    EXPECT_FALSE(std::filesystem::exists(folder));

    // A folder given by the test is used as it is and kept.
    auto given = std::filesystem::temp_directory_path() / "cubegame-driver-given";
    // Clears what an interrupted run may have left, so the gallery folder found below was made by
    // this driver.
    std::filesystem::remove_all(given);
    {
        GameDriver game(makePlaceholder, given);
        EXPECT_EQ(game.dataFolder(), given);
        EXPECT_TRUE(std::filesystem::is_directory(given / "gallery"));
    }
    EXPECT_TRUE(std::filesystem::exists(given));
    std::filesystem::remove_all(given);
}

TEST(GameDriver, StepsOnTheVirtualClockAndStopsWaitingAtTheCap) {
    GameDriver game(makePlaceholder);
    auto root = game.rootAs<PlaceholderRoot>();
    ASSERT_TRUE(root->cube);
    game.step(3);
    EXPECT_EQ(game.runtime().frameCount(), 3);
    // A frame lasts 1000/60 ms, so three frames make 50 ms.
    EXPECT_DOUBLE_EQ(game.runtime().timeMs(), 50);
    // The bobbing cube reaches the top of its loop on its frame 30.
    EXPECT_TRUE(game.stepUntil([&] { return root->cube->currentFrame() == 30; }));
    EXPECT_EQ(root->cube->currentFrame(), 30);
    EXPECT_NEAR(game.require("cube.body")->y(), -40, 1e-9);
    long before = game.runtime().frameCount();
    // The condition never holds, so the wait gives up after its 25 frames and returns false; the
    // next check shows that no extra frame is run.
    EXPECT_FALSE(game.stepUntil([] { return false; }, 25));
    EXPECT_EQ(game.runtime().frameCount(), before + 25);
}

TEST(GameDriver, TouchesArriveAtStagePointsSpreadOverFrames) {
    GameDriver game(makePlaceholder);
    auto root = game.rootAs<PlaceholderRoot>();
    // Counted from here, so the check does not depend on frames run while the driver started.
    long start = game.runtime().frameCount();
    game.drag({100, 700}, {300, 500}, 4);
    EXPECT_EQ(game.runtime().frameCount(), start + 6);  // begin, 4 moves, end: one frame each
    EXPECT_EQ(root->touchBegins, 1);
    EXPECT_EQ(root->touchMoves, 4);
    EXPECT_EQ(root->touchEnds, 1);
    EXPECT_DOUBLE_EQ(root->lastTouch.x, 300);
    EXPECT_DOUBLE_EQ(root->lastTouch.y, 500);
    EXPECT_TRUE(game.traced("touch ended at 300 500"));

    game.touchBegin({50, 60});
    EXPECT_TRUE(game.require("marker")->visible());
    EXPECT_DOUBLE_EQ(game.require("marker")->x(), 50);
    game.touchMove({70, 60});
    EXPECT_DOUBLE_EQ(game.require("marker")->x(), 70);
    game.touchEnd({70, 60});
    EXPECT_FALSE(game.require("marker")->visible());

    // Drops the endings of the two earlier touches, since the swipe's traces are compared as a
    // whole list.
    game.clearTraces();
    game.swipe({240, 400}, {240, 300});
    // Five moves came before: four from the drag and one from touchMove. The swipe adds three by
    // default.
    EXPECT_EQ(root->touchMoves, 5 + 3);
    EXPECT_EQ(game.traces(), std::vector<std::string>{"touch ended at 240 300"});
}

TEST(GameDriver, TypesIntoTheFocusedField) {
    GameDriver game(makePlaceholder);
    auto field = make<TextField>();
    field->setType(TextField::Type::Input);
    field->setWidth(200);
    field->setHeight(30);
    game.stage().addChild(field);
    game.typeText("lost");  // no focus yet
    game.stage().setFocus(field);
    // The accented letter is two bytes in UTF-8. Key 8 then has to take off only the final "l" and
    // leave both bytes in place.
    game.typeText("Lev\xC3\xA9l");
    game.pressKey(8);
    EXPECT_EQ(field->text(), "Lev\xC3\xA9");
    game.pressKey(13);  // enter ends the entry
    EXPECT_EQ(game.stage().focus(), nullptr);
}

TEST(GameDriver, FindsObjectsByInstancePath) {
    GameDriver game(makePlaceholder);
    auto root = game.rootAs<PlaceholderRoot>();
    EXPECT_EQ(game.find(""), game.root());
    EXPECT_EQ(game.find("cube"), root->cube);
    EXPECT_EQ(game.findAs<MovieClip>("cube"), root->cube);
    EXPECT_EQ(game.findAs<Shape>("cube"), nullptr);  // found, but not a shape
    EXPECT_TRUE(game.find("cube.body"));
    // The error quotes the path up to and including the first name that is not found:
    // "cube.nothing.deeper" stops at 'cube.nothing'. An empty name between or after dots is a miss
    // too, so "cube..body" stops at 'cube.'.
    struct Miss {
        const char* path;
        const char* missing;
    };
    for (Miss m : {Miss{"nothing", "'nothing'"}, Miss{"cube.nothing.deeper", "'cube.nothing'"},
                   Miss{"marker.child", "'marker.child'"}, Miss{"cube..body", "'cube.'"},
                   Miss{"cube.body.", "'cube.body.'"}}) {
        EXPECT_EQ(game.find(m.path), nullptr) << m.path;
        try {
            game.require(m.path);
            ADD_FAILURE() << m.path << " was found";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(m.missing), std::string::npos) << e.what();
        }
    }
}

TEST(GameDriver, WritesThePictureOfTheStage) {
    GameDriver game(makePlaceholder);
    game.step();
    auto file = game.dataFolder() / "stage.png";
    ASSERT_TRUE(game.writePng(file, 0.5));
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    // Cairo returns a surface object even when reading fails, so the status has to be checked, not
    // the pointer.
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    // At scale 0.5 a stage of 480 by 800 gives 240 by 400 pixels.
    EXPECT_EQ(cairo_image_surface_get_width(s), 240);
    EXPECT_EQ(cairo_image_surface_get_height(s), 400);
    // The cube at the centre of the stage is drawn over the light backdrop.
    auto pixel = [&](int x, int y) {
        // The stride is in bytes and may include padding, so the row is found in bytes before it
        // is read as 32-bit pixels.
        auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        // The mask drops the top byte, leaving only the colour to compare.
        return reinterpret_cast<uint32_t*>(row)[x] & 0xFFFFFF;
    };
    EXPECT_NE(pixel(120, 200), pixel(10, 10));
    cairo_surface_destroy(s);
    // A folder that does not exist makes the write return false; it is not created.
    EXPECT_FALSE(game.writePng(game.dataFolder() / "missing-folder" / "stage.png"));
}

TEST(GameDriverErrorTraces, AHandlerThatThrowsFailsTheTest) {
    GameDriver game(makePlaceholder);
    // The macro passes only if the statement raises exactly one non-fatal failure containing the
    // text, so the driver must report the error during the call.
    EXPECT_NONFATAL_FAILURE(touchAThrowingHandler(game, "half built"), "half built");
    ASSERT_TRUE(game.traced("Error:"));
    // Other traces are no failure.
    game.tap({100, 100});
    EXPECT_TRUE(game.traced("touch ended at 100 100"));
}

TEST(GameDriverErrorTraces, AnExpectedErrorPassesWhileItsGuardLives) {
    GameDriver game(makePlaceholder);
    {
        // The guard needs a name: an unnamed one would be destroyed at the end of this statement
        // and cover nothing.
        auto expected = game.expectErrorTrace("torn record");
        touchAThrowingHandler(game, "torn record");
        // The expected text need only be part of the trace, so "torn record again" counts as well
        // and seen() reaches 2.
        touchAThrowingHandler(game, "torn record again");
        EXPECT_EQ(expected.seen(), 2);
        // Another error is not covered by the guard.
        EXPECT_NONFATAL_FAILURE(touchAThrowingHandler(game, "something else"), "something else");
    }
    // Once the guard is gone, the same error fails again.
    EXPECT_NONFATAL_FAILURE(touchAThrowingHandler(game, "torn record"), "torn record");
}

TEST(GameDriverErrorTraces, AGuardWhoseErrorNeverCameFailsTheTest) {
    GameDriver game(makePlaceholder);
    // The inner braces destroy the guard within the macro's statement, so the failure it raises on
    // its way out is the one caught here.
    EXPECT_NONFATAL_FAILURE(
        {
            auto expected = game.expectErrorTrace("never");
            game.tap({100, 100});
        },
        "\"never\"");
}
