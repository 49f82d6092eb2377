// The renderer keeps its frame and draws again only where something changed: after every kind of
// change its frame is the same, pixel for pixel, as that of a renderer drawing whole frames.
#include "platform/display/MovieClip.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextField.h"
#include "tests/platform/FrameDifference.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// The outline is 3 wide and centred on the rectangle's edge, so the ink reaches 1.5 past the given
// size: box a, at x 40 and 50 wide, paints from 38.5 to 91.5. A redraw has to cover that margin as
// well, or a moved box leaves its old outline behind.
SpritePtr box(double x, double y, double w, double h, uint32_t rgb) {
    auto s = make<Sprite>();
    s->graphics().beginFill(rgb);
    s->graphics().lineStyle(3, 0x223344);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

// A backdrop that hides the stage, boxes, a two-frame clip, a text field, a bitmap, a blurred box
// and a translucent group of two boxes.
struct Scene {
    std::shared_ptr<Stage> stage = make<Stage>(480, 800, 60);
    SpritePtr backdrop = box(0, 0, 480, 800, 0xDDE6F5);
    // The two overlap from 70 to 90 across and 80 to 110 down, with b on top, so moving, swapping
    // or fading one of them also changes how the other shows.
    SpritePtr a = box(40, 60, 50, 50, 0xCC2222), b = box(70, 80, 50, 50, 0x22AA44);
    SpritePtr blurred = box(300, 500, 60, 40, 0x8844CC);
    SpritePtr group = make<Sprite>();
    MovieClipPtr clip;
    TextFieldPtr text = make<TextField>();
    BitmapDataPtr pixels = std::make_shared<BitmapData>(8, 8, false, 0xFF336699);
    BitmapPtr bitmap = make<Bitmap>(pixels);

    Scene() {
        // Frame 1 is a square of 30 by 30 and frame 2 a circle from 3 to 27, so the corners
        // painted by the first have to be cleared when the clip moves on.
        Symbols::define(SymbolDef("damageTestClip")
                            .frames(2)
                            .stopAt({1})
                            .drawing(1, [](Graphics& g) {
                                g.beginFill(0x112233);
                                g.drawRect(0, 0, 30, 30);
                            })
                            .drawing(2, [](Graphics& g) {
                                g.beginFill(0x996633);
                                g.drawCircle(15, 15, 12);
                            }));
        clip = make<MovieClip>("damageTestClip");
        clip->setX(200);
        clip->setY(120);
        text->setText("Level 3");
        text->setBorder(true);
        text->setX(150);
        text->setY(300);
        bitmap->setX(400);
        bitmap->setY(700);
        blurred->setFilters({BlurFilter{8, 8, 2}});
        // The children overlap by 20 by 20 and the alpha applies to them as one picture, so a
        // change to one child has to redraw the mix of both.
        group->setAlpha(0.5);
        group->addChild(box(250, 600, 40, 40, 0xEEAA00));
        group->addChild(box(270, 620, 40, 40, 0x00AAEE));
        for (DisplayObjectPtr o : std::initializer_list<DisplayObjectPtr>{
                 backdrop, a, b, clip, text, bitmap, blurred, group})
            stage->addChild(o);
    }
};

struct Case {
    const char* what;
    std::function<void(Scene&)> change;
};

}  // namespace

TEST(RenderDamage, EveryChangeIsDrawnAgainAndNothingElse) {
    const Case cases[] = {
        {"a box moves", [](Scene& s) { s.a->setX(s.a->x() + 13.3); }},
        {"a box moves under another", [](Scene& s) { s.a->setY(s.a->y() + 7); }},
        {"a box fades", [](Scene& s) { s.b->setAlpha(0.4); }},
        {"a box hides", [](Scene& s) { s.b->setVisible(false); }},
        {"a box is scaled", [](Scene& s) { s.b->setScaleX(1.5); }},
        {"the clip's frame", [](Scene& s) { s.clip->gotoAndStop(2); }},
        {"a drawing redrawn", [](Scene& s) { s.a->graphics().drawRect(5, 5, 80, 10); }},
        {"a drawing recoloured in its place",
         [](Scene& s) {
             // Same outline and size as before, with another fill: the bounds do not move, so the
             // change has to be noticed from the drawing itself.
             s.a->graphics().clear();
             s.a->graphics().beginFill(0x0000FF);
             s.a->graphics().lineStyle(3, 0x223344);
             s.a->graphics().drawRect(0, 0, 50, 50);
         }},
        {"a child added", [](Scene& s) { s.stage->addChild(box(100, 400, 30, 30, 0x000000)); }},
        {"a child added under others",
         [](Scene& s) { s.stage->addChildAt(box(60, 70, 30, 30, 0x000000), 2); }},
        {"a child removed", [](Scene& s) { s.stage->removeChild(s.a); }},
        {"two children swap places", [](Scene& s) { s.stage->swapChildren(s.a, s.b); }},
        {"text", [](Scene& s) { s.text->setText("Level 42"); }},
        {"text colour", [](Scene& s) { s.text->setTextColor(0xFF0000); }},
        {"bitmap pixels", [](Scene& s) { s.pixels->setPixel32(2, 2, 0xFFFF0000); }},
        {"another bitmap",
         [](Scene& s) { s.bitmap->setBitmapData(std::make_shared<BitmapData>(8, 8, false, 0xFF00FF00)); }},
        {"the blurred box moves", [](Scene& s) { s.blurred->setX(s.blurred->x() + 5); }},
        {"the blur grows", [](Scene& s) { s.blurred->setFilters({BlurFilter{20, 20, 2}}); }},
        {"a box in the group moves", [](Scene& s) { s.group->getChildAt(0)->setX(260); }},
        {"a box in the group recoloured in its place",
         [](Scene& s) {
             // Scene puts nothing but Sprites in the group, so the static cast holds. The
             // reference stays good after the temporary pointer is gone because the group still
             // owns the child.
             auto& g = std::static_pointer_cast<Sprite>(s.group->getChildAt(1))->graphics();
             g.clear();
             g.beginFill(0x0000FF);
             g.lineStyle(3, 0x223344);
             g.drawRect(0, 0, 40, 40);
         }},
        {"a box moves beside the blur",
         [](Scene& s) { s.stage->addChild(box(350, 520, 30, 30, 0x000000)); }},
        {"the group's alpha", [](Scene& s) { s.group->setAlpha(0.8); }},
        {"the cover goes", [](Scene& s) { s.backdrop->setVisible(false); }},
        {"the cover moves", [](Scene& s) { s.backdrop->setX(-30); }},
        {"the cover turns translucent", [](Scene& s) { s.backdrop->setAlpha(0.7); }},
    };
    // Scale 2.07 puts edges inside pixels (480 becomes 993.6), and the run without rasters checks
    // the partial redraw of plain vectors by itself.
    const struct {
        double scale;
        bool rasters;
    } ways[] = {{1, true}, {2.07, true}, {1, false}};
    for (const auto& way : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at scale " << way.scale
                                            << (way.rasters ? "" : " without rasters"));
            Scene s;
            // Goes in at index 0, so the backdrop moves to 1 and box a to 2. The case that adds a
            // child at index 2 therefore lands above the backdrop and under a.
            s.stage->addChildAt(box(0, 0, 481, 801, 0xCC2222), 0);  // seen only without the cover
            // Both share the scale and the raster setting and differ in redrawing changes alone or
            // whole frames, so a differing pixel comes from the partial redraw.
            Renderer changes(way.scale), whole(way.scale);
            changes.setRasterCache(way.rasters);
            whole.setRasterCache(way.rasters);
            whole.setOnlyChanges(false);
            for (int i = 0; i < 4; ++i) {  // rasters made, the cover found, then nothing changes
                changes.render(*s.stage);
                whole.render(*s.stage);
            }
            // Without a quiet frame here, a redraw still pending could hide a change the renderer
            // missed.
            EXPECT_TRUE(changes.changed().empty());
            c.change(s);
            for (int i = 0; i < 3; ++i) {  // drawn as vectors once, then from a new raster
                const Frame& f = changes.render(*s.stage);
                // No tolerance, and each of the three frames is compared, so an error that lasts a
                // single frame fails too.
                EXPECT_EQ(largestDifference(f, whole.render(*s.stage)), 0) << "frame " << i;
            }
        }
    }
}

// A change draws again a part of the frame near it, not all of it.
TEST(RenderDamage, SmallChangesDrawSmallBoxes) {
    Scene s;
    Renderer r(2);
    for (int i = 0; i < 4; ++i) r.render(*s.stage);
    s.a->setX(s.a->x() + 1);
    r.render(*s.stage);
    ASSERT_EQ(r.changed().size(), 1u);
    const PixelBox& box = r.changed()[0];
    // Box a covers x 40 to 90 and moves by 1, so at scale 2 the redrawn box has to reach from 80
    // to 182 to clear the old place and draw the new one.
    EXPECT_LE(box.x, 2 * 40);
    EXPECT_GE(box.x + box.width, 2 * 91);
    // The limit is 28,800 pixels, twice a 120 by 120 square, against 1,536,000 in the whole frame.
    EXPECT_LT(box.width * box.height, 2 * 60 * 2 * 60 * 2);
    r.render(*s.stage);  // the new raster of the moved box is blitted where it was drawn
    r.render(*s.stage);
    EXPECT_TRUE(r.changed().empty());
}

// A text field's border has square corners whatever the drawing before it left set.
TEST(RenderDamage, TextBorderCornersDoNotDependOnWhatWasDrawnBefore) {
    // Renders the field with or without the round stroke before it and returns one pixel. The
    // stroke runs from 70 to 90, away from the field, which ends near 50, so it could alter that
    // pixel through leftover line settings and not through its own ink.
    auto drawn = [](bool roundStrokeBefore) {
        auto stage = make<Stage>(100, 100, 60);
        if (roundStrokeBefore) {
            auto s = make<Sprite>();
            s->graphics().lineStyle(4, 0x000000);  // round joins
            s->graphics().moveTo(70, 70);
            s->graphics().lineTo(90, 90);
            stage->addChild(s);
        }
        auto t = make<TextField>();
        t->setBorder(true);
        t->setBorderColor(0x000000);
        t->setX(10.3);
        t->setY(10.3);
        t->setWidth(40);
        t->setHeight(20);
        stage->addChild(t);
        Renderer r(1);
        r.setRasterCache(false);
        Frame f = r.render(*stage);
        return f.pixels[size_t(10) * 100 + 10];  // the top left corner
    };
    EXPECT_EQ(drawn(true), drawn(false));
}
