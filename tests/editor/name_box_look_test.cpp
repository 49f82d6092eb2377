// The name box on page 1 as the player sees it while typing: the caret and the end of the name
// stay inside the box however long the name grows, the line sits in the middle of the box, and
// nothing is drawn beyond its border. Pictures are written when GAME_LOOK_DIR is set.
#include "EditorFixture.h"
#include "art/Palette.h"
#include "editor/edit/art/EditorArt.h"
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstdlib>

namespace editor::testing {
namespace {

// Pixel columns and rows, inclusive; empty while left > right.
struct PixelSpan {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    void add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
};

int channelGap(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return worst;
}

class NameBoxLook : public EditorTest {
protected:
    // The stage drawn at scale 1, where a stage pixel is a frame pixel.
    platform::Frame frame() {
        platform::Renderer renderer(1);
        return renderer.render(driver->stage());
    }
    uint32_t at(const platform::Frame& f, int x, int y) const {
        return f.pixels[size_t(y) * size_t(f.width) + size_t(x)];
    }
    // The box's border, in whole stage pixels.
    PixelSpan border() {
        const platform::Rectangle r = editor().leveltxt->getBounds(&driver->stage());
        PixelSpan box;
        box.add(int(std::lround(r.x)), int(std::lround(r.y)));
        box.add(int(std::lround(r.x + r.width)) - 1, int(std::lround(r.y + r.height)) - 1);
        return box;
    }
    bool inked(const platform::Frame& f, int x, int y) const {
        return channelGap(at(f, x, y), ::art::kPaper) > 60;
    }
    // Pixels that differ between two frames around `area` (grown by `margin`), not inside it.
    PixelSpan changedAround(const platform::Frame& a, const platform::Frame& b,
                            const PixelSpan& area, int margin) const {
        PixelSpan out;
        for (int y = std::max(0, area.top - margin);
             y <= std::min(a.height - 1, area.bottom + margin); ++y)
            for (int x = std::max(0, area.left - margin);
                 x <= std::min(a.width - 1, area.right + margin); ++x) {
                const bool inside =
                    x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
                if (!inside && channelGap(at(a, x, y), at(b, x, y)) > 8) out.add(x, y);
            }
        return out;
    }

public:
    struct Seen {
        PixelSpan box, caret, letters;
    };

protected:
    // What the box shows inside its border: the caret is the line taller than any letter (it
    // spans the whole line); the letters are the other ink.
    Seen look(const platform::Frame& f) {
        Seen seen;
        seen.box = border();
        const int caretRun = int(0.9 * editor().leveltxt->size());
        for (int x = seen.box.left + 1; x < seen.box.right; ++x) {
            int run = 0, longest = 0;
            for (int y = seen.box.top + 1; y < seen.box.bottom; ++y)
                longest = std::max(longest, run = inked(f, x, y) ? run + 1 : 0);
            for (int y = seen.box.top + 1; y < seen.box.bottom; ++y)
                if (inked(f, x, y)) (longest >= caretRun ? seen.caret : seen.letters).add(x, y);
        }
        return seen;
    }
    // Types the name a key a frame and looks at the box; nothing is drawn beyond its border while
    // the name is typed or once enter ends the typing.
    Seen typeAndLook(const std::string& name, const std::string& picture) {
        auto& e = openEditor();
        const platform::Frame before = frame();
        tapOn(e.leveltxt);
        for (char c : name) driver->typeText(std::string(1, c));
        steps(2);
        driver->writeLookPng(picture);
        const platform::Frame typing = frame();
        driver->pressKey(13);
        steps(2);
        driver->writeLookPng(picture + "_typed");
        const platform::Frame typed = frame();
        const Seen seen = look(typing);
        for (const platform::Frame* after : {&typing, &typed}) {
            const PixelSpan outside = changedAround(before, *after, seen.box, 24);
            EXPECT_TRUE(outside.empty()) << "drawn beyond the border, from x " << outside.left
                                         << " y " << outside.top << " to x " << outside.right
                                         << " y " << outside.bottom;
        }
        return seen;
    }
};

// The caret is a thin line from the top of the line to its bottom, inside the border, just after
// the last letter; the space above the line and below it are alike.
void expectCaretAfterTheLettersInTheMiddle(const NameBoxLook::Seen& s) {
    ASSERT_FALSE(s.caret.empty()) << "the caret is not seen";
    ASSERT_FALSE(s.letters.empty());
    EXPECT_LE(s.caret.right - s.caret.left, 1) << "the caret is a line one pixel wide";
    EXPECT_GT(s.caret.left, s.box.left) << "the caret is cut by the border";
    EXPECT_LT(s.caret.right, s.box.right) << "the caret is cut by the border";
    EXPECT_GE(s.caret.left, s.letters.right) << "the caret stands after the last letter";
    EXPECT_LE(s.caret.left - s.letters.right, 4) << "the caret stands by the last letter";
    EXPECT_GT(s.letters.left, s.box.left + 1) << "the first letter seen touches the border";
    EXPECT_LT(s.letters.right, s.box.right - 1) << "the last letter is cut at the border";
    const int above = s.caret.top - s.box.top, below = s.box.bottom - s.caret.bottom;
    EXPECT_LE(std::abs(above - below), 1) << above << " px above the line, " << below << " below";
}

TEST_F(NameBoxLook, ALongNameShowsItsEndAndTheCaret) {
    const std::string name(art::kMaxNameChars + 1, 'M');  // one more than the box takes
    const Seen s = typeAndLook(name, "name_box_long");
    EXPECT_EQ(editor().leveltxt->text(), name.substr(1));
    expectCaretAfterTheLettersInTheMiddle(s);
    // The start has moved out at the left: the letters fill the box from its left border.
    EXPECT_LT(s.letters.left - s.box.left, 12);
}

TEST_F(NameBoxLook, AShortNameSitsInTheMiddleOfTheBox) {
    const Seen s = typeAndLook("Ali", "name_box_short");
    expectCaretAfterTheLettersInTheMiddle(s);
    const int left = s.letters.left - s.box.left, right = s.box.right - s.caret.right;
    EXPECT_LE(std::abs(left - right), 3) << left << " px left of the name, " << right << " right";
}

}  // namespace
}  // namespace editor::testing
