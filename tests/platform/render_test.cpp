/*
 * Draws small scenes and reads the pixels back to check colour, place, layering, filters, text and
 * caching. In the tests that go through Renderer a Stage is filled with objects, render() turns it
 * into a Frame, and at() and near() compare single pixels with the expected colour within a
 * tolerance. Drawing is repeated over several frames because the renderer begins with vectors and
 * later uses cached rasters, and both have to look alike. The last tests leave that path: one
 * draws an object straight into a BitmapData, the other sets a Runtime's hit testing beside the
 * list of painted objects.
 */
#include "platform/Runtime.h"
#include "platform/render/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/render/TextField.h"
#include "platform/render/Renderer.h"
#include "tests/platform/FrameDifference.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {
// Signed channels, so near() can subtract them without wrapping round.
struct Rgb {
    int r, g, b;
};

// A pixel of an opaque frame (the white background makes premultiplied equal to plain).
Rgb at(const Frame& f, int x, int y) {
    // Rows follow each other without padding, one 0xAARRGGBB word per pixel. Nothing checks the
    // range, so x and y have to lie inside the frame.
    uint32_t p = f.pixels[size_t(y) * f.width + x];
    return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)};
}

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b
                                         << ") want (" << want.r << "," << want.g << ","
                                         << want.b << ")";
}

bool isWhite(Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }

const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255};

SpritePtr rect(double x, double y, double w, double h, uint32_t rgb) {
    auto s = make<Sprite>();
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// Counts pixels darker than light grey in a frame box.
int darkPixels(const Frame& f, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += at(f, x, y).g < 160;
    return n;
}

// Three faces that meet at 24, 28 in a box of 48 by 56. The line style is set once and holds for
// the three fills.
void drawCube(Graphics& g) {
    g.lineStyle(1.5, 0x334455);
    g.beginFill(0x8fc1e3);
    g.drawPolygon({{24, 0}, {48, 14}, {24, 28}, {0, 14}});
    g.beginFill(0x5b8db8);
    g.drawPolygon({{0, 14}, {24, 28}, {24, 56}, {0, 42}});
    g.beginFill(0x3d6b94);
    g.drawPolygon({{24, 28}, {48, 14}, {48, 42}, {24, 56}});
    g.endFill();
}

// A scene, and colours that given stage points must show.
struct Sample {
    // In stage units; the test multiplies by the scale and cuts off the fraction. For a rectangle
    // ending at x 40, 39.6 reads pixel 39 at scale 1 and 79 at scale 2, the last ones inside,
    // while 40.2 reads 40 and 80, the first ones outside.
    double x, y;
    Rgb want;
    int tolerance = 2;
};
struct Scene {
    const char* what;
    std::function<void(Stage&)> build;
    std::vector<Sample> samples;
    size_t rasters = 0;  // cached after a few frames at scale 1, when not 0
};

const Scene kScenes[] = {
    {"a filled rectangle lands in place",
     [](Stage& s) { s.addChild(rect(10, 20, 30, 40, 0xFF0000)); },
     {{10, 20, kRed}, {39.6, 59.6, kRed}, {9.4, 30, kWhite}, {40.2, 30, kWhite},
      {20, 60.2, kWhite}}},
    {"alpha multiplies down the tree",
     [](Stage& s) {
         // 0.5 times 0.5 leaves a quarter of red over white: green and blue keep 255 * 0.75, about
         // 191, and red stays 255.
         auto outer = make<Sprite>();
         outer->setAlpha(0.5);
         auto inner = rect(0, 0, 50, 50, 0xFF0000);
         inner->setAlpha(0.5);
         outer->addChild(inner);
         s.addChild(outer);
     },
     {{25, 25, {255, 191, 191}}}},
    // Where red covers blue only red shows through, at half strength.
    {"a container's alpha composites overlapping children as one",
     [](Stage& s) {
         // Were the alpha applied to each child instead, the overlap at 45, 45 would mix in blue
         // and give about 191, 64, 128 in place of 255, 128, 128.
         auto group = make<Sprite>();
         group->addChild(rect(0, 0, 60, 60, 0x0000FF));
         group->addChild(rect(30, 30, 60, 60, 0xFF0000));
         group->setAlpha(0.5);
         s.addChild(group);
     },
     {{45, 45, {255, 128, 128}}, {10, 10, {128, 128, 255}}},
     2},
    {"invisible and transparent subtrees are skipped",
     [](Stage& s) {
         auto hidden = make<Sprite>();
         hidden->setVisible(false);
         hidden->addChild(rect(0, 0, 20, 20, 0xFF0000));
         auto clear = make<Sprite>();
         clear->setAlpha(0);
         clear->addChild(rect(30, 0, 20, 20, 0xFF0000));
         s.addChild(hidden);
         s.addChild(clear);
     },
     {{10, 10, kWhite}, {40, 10, kWhite}}},
    {"an even-odd path leaves a hole",
     [](Stage& s) {
         // Both rectangles belong to one fill, so the inner 25 to 75 is enclosed twice, an even
         // count, and stays empty.
         auto ring = make<Shape>();
         ring->graphics().beginFill(0x0000FF);
         ring->graphics().drawRect(0, 0, 100, 100);
         ring->graphics().drawRect(25, 25, 50, 50);
         s.addChild(ring);
     },
     {{10, 10, kBlue}, {50, 50, kWhite}}},
    // Beyond the radius the last stop pads.
    {"gradients run along their axis",
     [](Stage& s) {
         auto linear = make<Shape>();
         linear->graphics().beginLinearFill({{0, 0xFF0000}, {1, 0x0000FF}}, 0, 0, 100, 0);
         linear->graphics().drawRect(0, 0, 100, 20);
         auto radial = make<Shape>();
         // The last stop has alpha 0. Moved down by 100, the centre lies at 50, 150, so the sample
         // at 95, 150 is 45 away, past the radius of 40, and has to be exactly white.
         radial->graphics().beginRadialFill({{0, 0x000000}, {1, 0xFFFFFF, 0}}, 50, 50, 40);
         radial->graphics().drawRect(0, 0, 100, 100);
         radial->setY(100);
         s.addChild(linear);
         s.addChild(radial);
     },
     {{1, 10, kRed, 6}, {50, 10, {128, 0, 128}, 6}, {98, 10, kBlue, 6}, {50, 150, {0, 0, 0}, 12},
      {95, 150, kWhite, 0}}},
    {"a clip's own drawing, then its frame's art, then its children",
     [](Stage& s) {
         Symbols::define(SymbolDef("renderTestArt").drawing(1, [](Graphics& g) {
             g.beginFill(0xFF0000);
             g.drawRect(0, 0, 40, 40);
         }));
         // The layers differ in size so that each sample tells one apart: x 50 lies past the art's
         // 40 and shows the clip's own blue, 30 shows the art's red over it, and 15 the green
         // child on top.
         auto clip = make<MovieClip>("renderTestArt");
         clip->graphics().beginFill(0x0000FF);
         clip->graphics().drawRect(0, 0, 60, 40);
         clip->addChild(rect(10, 10, 10, 10, 0x00FF00));
         s.addChild(clip);
     },
     {{50, 20, kBlue}, {30, 20, kRed}, {15, 15, {0, 255, 0}}}},
    // A transparent pixel lets the background show.
    {"a bitmap shows its pixels",
     [](Stage& s) {
         // Doubled and placed at 10, the bitmap covers 10 to 18 and each source pixel fills 2 by
         // 2. So 11, 11 reads source pixel 0, 0; 13, 11 reads 1, 0; and 17, 17 reads 3, 3, the
         // transparent one.
         auto data = std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00);
         data->setPixel32(0, 0, 0xFFFF0000);
         data->setPixel32(3, 3, 0x00000000);
         auto bitmap = make<Bitmap>(data);
         bitmap->setX(10);
         bitmap->setY(10);
         bitmap->setScaleX(2);
         bitmap->setScaleY(2);
         s.addChild(bitmap);
     },
     {{11, 11, kRed, 0}, {13, 11, {0, 255, 0}, 0}, {17, 17, kWhite, 0}, {17, 12, {0, 255, 0}, 0},
      {19, 12, kWhite, 0}}},
};
}  // namespace

TEST(RenderScenes, ShowTheirColoursAtEachScale) {
    for (const Scene& scene : kScenes) {
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << scene.what << " at scale " << scale);
            auto stage = make<Stage>(480, 800, 60);
            scene.build(*stage);
            Renderer r(scale);
            for (int frame = 0; frame < 3; ++frame) {  // vectors first, cached rasters later
                const Frame& f = r.render(*stage);
                ASSERT_EQ(f.width, int(480 * scale));
                ASSERT_EQ(f.height, int(800 * scale));
                for (const Sample& p : scene.samples)
                    EXPECT_TRUE(near(at(f, int(p.x * scale), int(p.y * scale)), p.want,
                                     p.tolerance))
                        << "at " << p.x << "," << p.y << " in frame " << frame;
            }
            if (scene.rasters && scale == 1) {
                EXPECT_EQ(r.cachedRasters(), scene.rasters);
            }
        }
    }
}

class Render : public ::testing::Test {
protected:
    std::shared_ptr<Stage> stage = make<Stage>(480, 800, 60);
};

TEST_F(Render, BlurSpreadsColourBeyondTheShape) {
    auto square = rect(100, 100, 40, 40, 0x000000);
    stage->addChild(square);
    Renderer r(2);
    EXPECT_TRUE(isWhite(at(r.render(*stage), 2 * 97, 2 * 120)));
    square->setFilters({BlurFilter{10, 10, 2}});
    const Frame& f = r.render(*stage);
    Rgb outside = at(f, 2 * 97, 2 * 120), edge = at(f, 2 * 100, 2 * 120);
    EXPECT_LT(outside.g, 250);
    EXPECT_GT(edge.g, 40);  // the edge is no longer solid black
    EXPECT_TRUE(near(at(f, 2 * 120, 2 * 120), {0, 0, 0}, 8));
    EXPECT_TRUE(isWhite(at(f, 2 * 70, 2 * 120)));
}

TEST_F(Render, TextDrawsInsideItsBox) {
    auto field = make<TextField>();
    field->setSize(24);
    field->setText("level 12\n\u2593\u2593\u2593");
    field->setAutoSize(TextField::AutoSize::Left);
    field->setX(40);
    field->setY(60);
    auto run = make<Shape>();
    run->graphics().drawText({.text = "hello", .x = 300, .y = 60, .size = 20});
    stage->addChild(field);
    stage->addChild(run);
    Renderer r;
    const Frame& f = r.render(*stage);
    int x1 = 40 + int(field->boxWidth()), y1 = 60 + int(field->boxHeight());
    EXPECT_GT(darkPixels(f, 40, 60, x1, y1), 200);
    EXPECT_EQ(darkPixels(f, x1 + 1, 60, 290, y1), 0);
    EXPECT_GT(darkPixels(f, 300, 60, 360, 85), 40);
    // The shade block is a dense glyph: most of the second line's first cell is dark.
    int line2 = 60 + 2 + int(field->textHeight() / 2);
    // The 10 by 10 area holds 100 pixels, so more than half have to be dark. The text has two
    // lines, so half its height is the offset of the second.
    EXPECT_GT(darkPixels(f, 44, line2 + 4, 54, line2 + 14), 50);
}

// Largest channel difference between vector drawing and cached rasters (second frame).
int rasterError(Stage& stage, double scale, size_t& rasters) {
    Renderer vector(scale), cached(scale);
    vector.setRasterCache(false);
    // A copy, while got below refers to the frame that render() returns. The first cached.render()
    // draws vectors; the second one is compared.
    Frame want = vector.render(stage);
    cached.render(stage);
    const Frame& got = cached.render(stage);
    rasters = cached.cachedRasters();
    return largestDifference(want, got, false);
}

TEST_F(Render, RasterCacheDrawsLikeVectors) {
    Symbols::define(SymbolDef("renderTestCube").drawing(1, drawCube));
    auto add = [&](double x, double y) {
        auto cube = make<MovieClip>("renderTestCube");
        cube->setX(x);
        cube->setY(y);
        stage->addChild(cube);
        return cube;
    };
    // Whole and quarter pixel positions are rasterised at their exact phase.
    for (auto [x, y] : {std::pair{10.0, 10.0}, {60.25, 10.5}, {110.5, 10.75}, {160, 100}})
        add(x, y);
    auto turned = add(300, 100);
    turned->setRotation(15);
    turned->setScaleX(1.3);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        size_t rasters = 0;
        EXPECT_LE(rasterError(*stage, scale, rasters), 2);
        // Five cubes, four rasters: those at 10, 10 and 160, 100 both sit on whole pixels and
        // share one, the two at quarter positions need one each, and the turned cube has its own.
        // At scale 2 the phases differ, 60.25 becoming 120.5, but the count stays four.
        EXPECT_EQ(rasters, 4u);  // one per transform and sub-pixel phase
    }
    // Other positions move by at most an eighth of a pixel.
    add(210.1, 10);
    add(10, 100.6);
    size_t rasters = 0;
    // Doubled, 210.1 becomes 420.2, which is 0.05 from the nearest quarter pixel. A shift of an
    // eighth would change an edge between black and white by about 255 / 8, or 32, so 40 leaves
    // some room.
    EXPECT_LE(rasterError(*stage, 2, rasters), 40);
}

TEST_F(Render, ChangedDrawingsAndScalesAreRedrawn) {
    auto s = rect(0, 0, 40, 40, 0xFF0000);
    stage->addChild(s);
    Renderer r;
    r.render(*stage);
    // The second frame, so that a raster of the red drawing can exist before the drawing changes;
    // a stale one would show red below.
    EXPECT_TRUE(near(at(r.render(*stage), 20, 20), kRed));
    s->graphics().clear();
    s->graphics().beginFill(0x0000FF);
    s->graphics().drawRect(0, 0, 40, 40);
    EXPECT_TRUE(near(at(r.render(*stage), 20, 20), kBlue));
    r.render(*stage);
    r.setScale(2);
    const Frame& f = r.render(*stage);
    EXPECT_TRUE(near(at(f, 78, 78), kBlue));
    EXPECT_TRUE(near(at(f, 82, 82), kWhite));
}

TEST_F(Render, BitmapShowsNewPixelsAndNothingOnceDisposed) {
    auto data = std::make_shared<BitmapData>(4, 4, true, 0xFF00FF00);
    auto bitmap = make<Bitmap>(data);
    bitmap->setX(10);
    bitmap->setY(10);
    bitmap->setScaleX(2);
    bitmap->setScaleY(2);
    stage->addChild(bitmap);
    EXPECT_DOUBLE_EQ(bitmap->width(), 8);
    Renderer r;
    EXPECT_TRUE(near(at(r.render(*stage), 13, 11), {0, 255, 0}, 0));
    // Written through the data, without a call on the bitmap. Frame point 13, 11 lies 3 and 1 from
    // the corner at 10, 10, which at scale 2 is source pixel 1, 0.
    data->setPixel32(1, 0, 0xFF0000FF);
    EXPECT_TRUE(near(at(r.render(*stage), 13, 11), kBlue, 0));
    data->dispose();
    EXPECT_TRUE(near(at(r.render(*stage), 13, 11), kWhite, 0));
}

TEST_F(Render, PngIsWrittenAndReadsBack) {
    Renderer fresh;
    EXPECT_FALSE(fresh.writePng(testing::TempDir() + "never.png"));
    stage->addChild(rect(0, 0, 10, 10, 0xFF0000));
    Renderer r(2);
    r.render(*stage);
    std::string path = testing::TempDir() + "render_test_frame.png";
    ASSERT_TRUE(r.writePng(path));
    EXPECT_FALSE(r.writePng("/nonexistent-dir/frame.png"));
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 960);
    EXPECT_EQ(cairo_image_surface_get_height(png), 1600);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(png));
    // The stride is in bytes and may exceed the width, so it is turned into a count of 32-bit
    // pixels for indexing.
    int stride = cairo_image_surface_get_stride(png) / 4;
    EXPECT_EQ(data[5 * stride + 5], 0xFFFF0000u);
    EXPECT_EQ(data[50 * stride + 50], 0xFFFFFFFFu);
    // The pixel pointer belongs to the surface, so this comes after the last read.
    cairo_surface_destroy(png);
    std::remove(path.c_str());
}

TEST(DrawDisplayObject, BlendsPlainArgbOverTheBitmap) {
    BitmapData target(40, 20, true, 0x00000000);
    // The left half stays transparent and the right half is opaque red, so one drawing meets both
    // kinds of background.
    target.fillRect({20, 0, 20, 20}, 0xFFFF0000);
    auto s = make<Sprite>();
    s->graphics().beginFill(0x00FF00, 0.5);
    s->graphics().drawRect(0, 0, 30, 10);
    s->setX(500);  // the source's own transform does not count
    // Covers x 5 to 35 and y 0 to 10. If the sprite's own x of 500 counted, it would fall outside
    // the 40 wide target.
    drawDisplayObject(target, *s, Matrix::translation(5, 0));
    uint64_t version = target.version();
    EXPECT_EQ(target.getPixel32(2, 5), 0x00000000u);
    uint32_t half = target.getPixel32(10, 5);
    EXPECT_NEAR(int(half >> 24), 128, 1);
    // Plain colour: a premultiplied pixel would hold about 0x008000 here.
    EXPECT_EQ(half & 0xFFFFFF, 0x00FF00u);
    uint32_t mixed = target.getPixel32(30, 5);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(int(mixed >> 16 & 0xFF), 127, 2);
    EXPECT_NEAR(int(mixed >> 8 & 0xFF), 128, 2);
    EXPECT_EQ(target.getPixel32(30, 15), 0xFFFF0000u);
    drawDisplayObject(target, *s, Matrix::translation(0, 0));
    EXPECT_NE(target.version(), version);
}

// A tap lands on what the frame draws and on nothing else: an object faded, alone or with its
// parents, until no pixel shows it takes no touch, however little alpha it has left.
TEST(HitTest, WhatTakesATouchIsWhatTheFrameDraws) {
    struct Fade {
        double parent, panel;
        bool seen;
    };
    // The two alphas multiply, and the limit lies between 0.4 and 1 step of 255: 0.03 * 0.05 is
    // 0.0015, about 0.38 of a step, and is not seen, while 0.1 * 0.05 is about 1.3 steps and is.
    const Fade fades[] = {
        {1, 1, true},          {1, 0.05, true},        {1, 2.0 / 255, true},
        {1, 1.0 / 255, true},  {1, 0.4 / 255, false},  {1, 0.001, false},
        {0.03, 0.05, false},   {0.1, 0.05, true},      {0.02, 1, true},
        {0.001, 1, false},     {1, 0, false},          {0, 1, false},
    };
    Runtime rt;
    auto root = make<Sprite>();
    rt.setRoot(root);
    auto square = [] {
        auto s = make<Sprite>();
        s->graphics().beginFill(0x336699);
        s->graphics().drawRect(0, 0, 100, 100);
        return s;
    };
    // Same size and place as the panel and under it, with an alpha that is not touched, so a tap
    // that passes through the panel lands here.
    auto below = square();
    auto parent = make<Sprite>();
    auto panel = square();  // an axis view fading out over a touch area
    root->addChild(below);
    root->addChild(parent);
    parent->addChild(panel);
    Stage& st = rt.stage();
    for (const Fade& f : fades) {
        SCOPED_TRACE(std::to_string(f.parent) + " x " + std::to_string(f.panel));
        parent->setAlpha(f.parent);
        panel->setAlpha(f.panel);
        bool drawn = false;
        for (const PaintedObject& p : paintedObjects(st)) drawn = drawn || p.object == panel.get();
        EXPECT_EQ(drawn, f.seen);
        EXPECT_EQ(st.hitTarget({10, 10}), f.seen ? panel.get() : below.get());
    }
}
