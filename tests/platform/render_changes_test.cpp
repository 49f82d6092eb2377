// The renderer alone tells whether a frame changed: the boxes it draws again are none exactly
// when nothing that shows changed.
#include "platform/display/MovieClip.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextField.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// A panel on the stage holds a shape, a clip, a text field, a bitmap and an invisible sprite with
// a child of its own. The members stay reachable so that a case can change one object directly, or
// the pixels behind the bitmap without a call on the bitmap.
struct Scene {
    std::shared_ptr<Stage> stage = make<Stage>(480, 800, 60);
    SpritePtr panel = make<Sprite>(), hidden = make<Sprite>();
    ShapePtr shape = make<Shape>();
    MovieClipPtr clip;
    TextFieldPtr text = make<TextField>();
    BitmapDataPtr pixels = std::make_shared<BitmapData>(4, 4);
    BitmapPtr bitmap = make<Bitmap>(pixels);

    Scene() {
        auto square = [](uint32_t rgb) {
            return [rgb](Graphics& g) {
                g.beginFill(rgb);
                g.drawRect(0, 0, 5, 5);
            };
        };
        // The clip is made by symbol name, so the symbol is defined first. Its two frames draw the
        // same square in different colours, so going to frame 2 changes the colour and not the
        // outline.
        Symbols::define(SymbolDef("changesTestClip")
                            .frames(2)
                            .stopAt({1})
                            .drawing(1, square(0x112233))
                            .drawing(2, square(0x332211)));
        clip = make<MovieClip>("changesTestClip");
        shape->graphics().beginFill(0x445566);
        shape->graphics().drawRect(0, 0, 10, 10);
        text->setText("Level 3");
        hidden->setVisible(false);
        hidden->addChild(make<Sprite>());
        for (DisplayObjectPtr o : std::initializer_list<DisplayObjectPtr>{
                 shape, clip, text, bitmap, hidden})
            panel->addChild(o);
        stage->addChild(panel);
    }
};

struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool shows;  // whether the picture may change
};

}  // namespace

TEST(RenderChanges, ReportsEveryChangeThatShowsAndNoOther) {
    // The flag follows what was set and not a comparison of colours: a new 4 by 4 bitmap built
    // just like the old one counts as showing, while an empty shape, a move inside the hidden
    // sprite or x set to 0 again does not.
    const Case cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"x", [](Scene& s) { s.shape->setX(1); }, true},
        {"scale", [](Scene& s) { s.panel->setScaleY(2); }, true},
        {"rotation", [](Scene& s) { s.clip->setRotation(10); }, true},
        {"alpha", [](Scene& s) { s.panel->setAlpha(0.5); }, true},
        {"hidden", [](Scene& s) { s.text->setVisible(false); }, true},
        {"filter", [](Scene& s) { s.shape->setFilters({BlurFilter{}}); }, true},
        {"child added",
         [](Scene& s) {
             auto dot = make<Shape>();
             dot->graphics().beginFill(0);
             dot->graphics().drawCircle(50, 50, 4);
             s.panel->addChild(dot);
         },
         true},
        {"a child that draws nothing added", [](Scene& s) { s.panel->addChild(make<Shape>()); },
         false},
        {"child removed", [](Scene& s) { s.panel->removeChild(s.shape); }, true},
        {"children swapped", [](Scene& s) { s.panel->swapChildren(s.shape, s.clip); }, true},
        {"child moved to another parent", [](Scene& s) { s.stage->addChild(s.text); }, true},
        {"drawing redrawn", [](Scene& s) { s.shape->graphics().lineTo(3, 3); }, true},
        {"clip frame", [](Scene& s) { s.clip->gotoAndStop(2); }, true},
        {"text", [](Scene& s) { s.text->setText("Level 4"); }, true},
        {"text colour", [](Scene& s) { s.text->setTextColor(0xFF0000); }, true},
        {"text background", [](Scene& s) { s.text->setBackground(true); }, true},
        {"text box", [](Scene& s) { s.text->setWidth(300); }, true},
        {"text focus", [](Scene& s) { s.stage->setFocus(s.text); }, true},
        {"bitmap pixels", [](Scene& s) { s.pixels->setPixel32(1, 1, 0xFF00FF00); }, true},
        {"bitmap data",
         [](Scene& s) { s.bitmap->setBitmapData(std::make_shared<BitmapData>(4, 4)); }, true},
        {"bitmap smoothing", [](Scene& s) { s.bitmap->setSmoothing(true); }, true},
        {"a hidden object moves", [](Scene& s) { s.hidden->getChildAt(0)->setX(5); }, false},
        {"a property set to what it was", [](Scene& s) { s.shape->setX(0); }, false},
        {"a name", [](Scene& s) { s.shape->setName("box"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene and renderer for each case, so no change or cached raster carries over into
        // the next.
        Scene s;
        Renderer r;
        r.render(*s.stage);
        EXPECT_FALSE(r.changed().empty());  // the first frame is always new
        // changed() tells about the latest render, so the check below sees the last of these three
        // frames; a raster that takes the place of vectors in an earlier one does not count.
        for (int i = 0; i < 3; ++i) r.render(*s.stage);  // rasters made
        EXPECT_TRUE(r.changed().empty());
        c.change(s);
        r.render(*s.stage);
        // Compared for equality, so a missed change and a needless redraw both fail.
        EXPECT_EQ(!r.changed().empty(), c.shows);
        for (int i = 0; i < 2; ++i) r.render(*s.stage);  // a new raster blitted where drawn
        EXPECT_TRUE(r.changed().empty());  // and then no more
    }
}

TEST(RenderChanges, AnotherScaleOrStageIsDrawnWhole) {
    Scene s, other;
    Renderer r;
    // True when the last frame reported a single box from the origin to the full frame size, for
    // example 0, 0, 960, 1600 after setScale(2). It holds the renderer by reference, so each call
    // reads the current frame.
    auto whole = [&r] {
        const std::vector<PixelBox>& boxes = r.changed();
        return boxes.size() == 1 && boxes[0].x == 0 && boxes[0].y == 0 &&
               boxes[0].width == r.frame().width && boxes[0].height == r.frame().height;
    };
    for (int i = 0; i < 3; ++i) r.render(*s.stage);
    r.setScale(2);
    r.render(*s.stage);
    EXPECT_TRUE(whole());
    for (int i = 0; i < 3; ++i) r.render(*s.stage);
    // The other stage is built by the same constructor and shows the same picture, so comparing
    // contents alone would find nothing to draw; the new stage itself must cause the whole redraw.
    r.render(*other.stage);
    EXPECT_TRUE(whole());
}
