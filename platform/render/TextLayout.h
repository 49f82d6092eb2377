#pragma once
// Text set with pango in DejaVu Sans (characters it lacks, emoji among them, from the fonts
// fontconfig falls back to), measured in pixels of the user space it is drawn in.
// All layouts share one pango context whose metrics do not depend on the drawing scale, so a
// text measured once keeps its size when drawn at any window scale.
#include "platform/display/Graphics.h"

#include <cairo.h>

#include <string>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace platform {

struct TextStyle {
    double size = 12;  // pixels
    bool bold = false;
    TextRun::Align align = TextRun::Align::Left;
    // Lines wrap (and align) within this width when > 0: between words, or between the
    // characters of a word longer than a line, with no hyphen added.
    double wrapWidth = 0;
};

// Where an insertion point at the end of the text is drawn, relative to the layout origin.
struct Caret {
    double x = 0, y = 0, height = 0;
};

class TextLayout {
public:
    // Invalid UTF-8 is repaired (bad bytes become U+FFFD) rather than dropped.
    TextLayout(const std::string& utf8, const TextStyle& style);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Logical extents of the set text.
    double width() const { return width_; }
    double height() const { return height_; }
    // Left edge of the text relative to the layout origin (> 0 for centred or right-aligned
    // wrapped text).
    double left() const { return left_; }
    // The box the glyphs cover, relative to the layout origin (empty for blank text).
    Rectangle ink() const { return ink_; }
    Caret endCaret() const;
    // The text of each line as set (wrapped lines end where the break fell).
    std::vector<std::string> lines() const;

    // Draws with the layout origin at (x, y) of the current user space.
    void draw(cairo_t* cr, double x, double y, uint32_t rgb, double alpha) const;

private:
    PangoLayout* layout_ = nullptr;
    size_t textBytes_ = 0;
    double width_ = 0, height_ = 0, left_ = 0;
    Rectangle ink_;
};

// Draws a text run of a vector drawing in the current user space.
void drawTextRun(cairo_t* cr, const TextRun& run, double alpha);
// The box a text run covers, measured.
Rectangle textRunBounds(const TextRun& run);

}  // namespace platform
