// A picture that fills the whole frame with opaque pixels hides what lies under it: the
// renderer leaves that out, and the frame stays the same.
#include "platform/display/Shapes.h"
#include "platform/render/Renderer.h"
#include "tests/platform/FrameDifference.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

SpritePtr rect(double x, double y, double w, double h, uint32_t rgb, double fillAlpha = 1) {
    auto s = make<Sprite>();
    s->graphics().beginFill(rgb, fillAlpha);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// Five boxes, a backdrop over them and one box on top.
struct Scene {
    std::shared_ptr<Stage> stage = make<Stage>(480, 800, 60);
    SpritePtr backdrop;
    Scene(const std::function<SpritePtr()>& makeBackdrop) {
        for (int i = 0; i < 5; ++i) stage->addChild(rect(20 + 60 * i, 100, 50, 50, 0xCC2222));
        backdrop = makeBackdrop();
        stage->addChild(backdrop);
        stage->addChild(rect(200, 300, 50, 50, 0x22AA44));
    }
};

// The third frame of a renderer with its raster cache warm, beside the same drawn as vectors.
struct Drawn {
    Frame cached, vector;
    size_t parts;
};
Drawn draw(Stage& stage, double scale) {
    Renderer cached(scale), vector(scale);
    vector.setRasterCache(false);
    for (int i = 0; i < 2; ++i) cached.render(stage);
    Drawn d{cached.render(stage), vector.render(stage), cached.partsDrawn()};
    return d;
}

}  // namespace

TEST(RenderCover, OpaqueFullStagePictureHidesWhatLiesUnder) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        Scene s([] { return rect(0, 0, 480, 800, 0xDDE6F5); });
        const Drawn d = draw(*s.stage, scale);
        EXPECT_EQ(d.parts, 2u);  // the backdrop and the box on top
        EXPECT_EQ(largestDifference(d.cached, d.vector), 0);
    }
}

TEST(RenderCover, PicturesThatLeaveSomethingToSeeHideNothing) {
    struct Case {
        const char* what;
        std::function<SpritePtr()> backdrop;
    };
    const Case cases[] = {
        {"translucent fill", [] { return rect(0, 0, 480, 800, 0xDDE6F5, 0.98); }},
        {"translucent object",
         [] {
             auto r = rect(0, 0, 480, 800, 0xDDE6F5);
             r->setAlpha(0.98);
             return r;
         }},
        {"short of the right edge", [] { return rect(0, 0, 470, 800, 0xDDE6F5); }},
        {"a hole in it",
         [] {
             auto r = make<Sprite>();
             r->graphics().beginFill(0xDDE6F5);
             r->graphics().drawRect(0, 0, 480, 800);
             r->graphics().drawRect(40, 110, 20, 20);  // even-odd: a window onto a box
             return r;
         }},
        {"blurred",
         [] {
             auto r = rect(0, 0, 480, 800, 0xDDE6F5);
             r->setFilters({BlurFilter{}});
             return r;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(c.backdrop);
        const Drawn d = draw(*s.stage, 2);
        EXPECT_EQ(d.parts, 7u);
        EXPECT_LE(largestDifference(d.cached, d.vector), 2);
    }
}

// At a scale where the stage ends inside a pixel, that last pixel still shows what lies under
// the backdrop (here a red stage under a blue one).
TEST(RenderCover, StageEdgeInsideAPixelStillShowsWhatLiesUnder) {
    Scene s([] { return rect(0, 0, 480, 800, 0x2244CC); });
    s.stage->addChildAt(rect(0, 0, 481, 801, 0xCC2222), 0);
    const Drawn d = draw(*s.stage, 2.07);  // 993.6 by 1656: the last column is 60% stage
    ASSERT_EQ(d.cached.width, 994);
    EXPECT_LE(largestDifference(d.cached, d.vector), 1);
    const uint32_t edge = d.cached.pixels[size_t(800) * 994 + 993];
    EXPECT_GT(edge >> 16 & 0xFF, 0x50u);  // red from under the backdrop
    EXPECT_GT(edge & 0xFF, 0x50u);        // blue from the backdrop's last 0.6 pixel
}
