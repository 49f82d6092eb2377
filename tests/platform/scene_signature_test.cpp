/*
 * Checks when a scene counts as a new picture. Each table row builds a fresh Scene, shows it twice
 * to a SceneSignature to get past the first-frame answer, applies one change and asks twice more:
 * the first answer must match the row's flag, and the second must be false because update() also
 * remembers what it has just seen. A second test checks that reset() makes an unchanged scene
 * count as new again.
 */
#include "platform/render/SceneSignature.h"

#include "platform/display/MovieClip.h"
#include "platform/render/Bitmap.h"
#include "platform/render/TextField.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Members are initialised in the order they are declared, so pixels has to stay above bitmap,
// which is built from it. The clip starts empty because its symbol is defined only in the
// constructor body.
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
        // Has to come before the clip is made from this name. The two frames differ in colour
        // alone, so going to frame 2 changes the picture without moving or resizing anything.
        Symbols::define(SymbolDef("signatureTestClip")
                            .frames(2)
                            .stopAt({1})
                            .drawing(1, square(0x112233))
                            .drawing(2, square(0x332211)));
        clip = make<MovieClip>("signatureTestClip");
        shape->graphics().beginFill(0x445566);
        shape->graphics().drawRect(0, 0, 10, 10);
        text->setText("Level 3");
        hidden->setVisible(false);
        // The invisible sprite needs a child of its own: one row moves its getChildAt(0) and
        // expects no new picture.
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

TEST(SceneSignature, ReportsEveryChangeThatShowsAndNoOther) {
    const Case cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"x", [](Scene& s) { s.shape->setX(1); }, true},
        {"scale", [](Scene& s) { s.panel->setScaleY(2); }, true},
        {"rotation", [](Scene& s) { s.clip->setRotation(10); }, true},
        {"alpha", [](Scene& s) { s.panel->setAlpha(0.5); }, true},
        {"hidden", [](Scene& s) { s.text->setVisible(false); }, true},
        {"filter", [](Scene& s) { s.shape->setFilters({BlurFilter{}}); }, true},
        {"child added", [](Scene& s) { s.panel->addChild(make<Shape>()); }, true},
        {"child removed", [](Scene& s) { s.panel->removeChild(s.shape); }, true},
        {"children swapped", [](Scene& s) { s.panel->swapChildren(s.shape, s.clip); }, true},
        {"child moved to another parent", [](Scene& s) { s.stage->addChild(s.text); }, true},
        {"drawing redrawn",
         [](Scene& s) { s.shape->graphics().lineTo(3, 3); }, true},
        {"clip frame", [](Scene& s) { s.clip->gotoAndStop(2); }, true},
        {"text", [](Scene& s) { s.text->setText("Level 4"); }, true},
        {"text colour", [](Scene& s) { s.text->setTextColor(0xFF0000); }, true},
        {"text background", [](Scene& s) { s.text->setBackground(true); }, true},
        {"text box", [](Scene& s) { s.text->setWidth(300); }, true},
        {"text focus", [](Scene& s) { s.stage->setFocus(s.text); }, true},
        {"bitmap pixels", [](Scene& s) { s.pixels->setPixel32(1, 1, 0xFF00FF00); }, true},
        {"bitmap data", [](Scene& s) { s.bitmap->setBitmapData(std::make_shared<BitmapData>(4, 4)); },
         true},
        {"bitmap smoothing", [](Scene& s) { s.bitmap->setSmoothing(true); }, true},
        {"a hidden object moves", [](Scene& s) { s.hidden->getChildAt(0)->setX(5); }, false},
        {"a property set to what it was", [](Scene& s) { s.shape->setX(0); }, false},
        {"a name", [](Scene& s) { s.shape->setName("box"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row, so no change carries over; setX(0) counts as no change only
        // because the shape still stands where it was made.
        Scene s;
        SceneSignature signature;
        EXPECT_TRUE(signature.update(*s.stage));  // the first frame is always new
        EXPECT_FALSE(signature.update(*s.stage));
        c.change(s);
        EXPECT_EQ(signature.update(*s.stage), c.shows);
        EXPECT_FALSE(signature.update(*s.stage));  // and once only
    }
}

TEST(SceneSignature, ResetMakesTheNextFrameNew) {
    Scene s;
    SceneSignature signature;
    // Takes in the first frame. Without it the check below would hold for a fresh signature even
    // if reset() did nothing.
    signature.update(*s.stage);
    signature.reset();
    EXPECT_TRUE(signature.update(*s.stage));
}
