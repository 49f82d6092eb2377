/*
 * Sets text with pango, measures it and draws it. The TextLayout constructor does all the setting
 * and keeps the extents in pixels, so the size getters only read them, while endCaret, lines and
 * draw go back to the pango layout. The functions for a TextRun build a temporary layout on each
 * call; those for a TextField use the layout the field holds. Every layout is made from one shared
 * context and so has the same font options.
 */
#include "platform/render/TextLayout.h"

#include "platform/render/TextField.h"
#include "platform/render/TextInk.h"

#include "platform/render/VectorPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace platform {

namespace {
constexpr const char* kFontFamily = "DejaVu Sans";

// One context for every layout: no hinted metrics and unrounded glyph positions, so sizes are
// linear in the scale the text is drawn at.
PangoContext* sharedContext() {
    // Built on the first call and never released, as later layouts are made from it too.
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* c = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(c, FALSE);
        return c;
    }();
    return context;
}

PangoAlignment toPango(TextRun::Align a) {
    switch (a) {
        case TextRun::Align::Center: return PANGO_ALIGN_CENTER;
        case TextRun::Align::Right: return PANGO_ALIGN_RIGHT;
        default: return PANGO_ALIGN_LEFT;
    }
}
}  // namespace

TextLayout::TextLayout(const std::string& utf8, const TextStyle& style) {
    layout_ = pango_layout_new(sharedContext());
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFontFamily);
    double size = std::clamp(style.size, 0.5, 2000.0);
    // An absolute size is in device units rather than points, so no screen resolution enters into
    // it: 12 pixels become 12 * 1024 pango units.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);

    // Pango needs valid UTF-8. textBytes_ counts the bytes really set, since endCaret uses it as
    // an index and a repair changes the length: one bad byte becomes the three bytes of U+FFFD.
    if (g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr)) {
        pango_layout_set_text(layout_, utf8.data(), int(utf8.size()));
        textBytes_ = utf8.size();
    } else {
        gchar* fixed = g_utf8_make_valid(utf8.data(), gssize(utf8.size()));
        pango_layout_set_text(layout_, fixed, -1);
        textBytes_ = strlen(fixed);
        g_free(fixed);
    }
    pango_layout_set_alignment(layout_, toPango(style.align));
    // A word broken across lines (a name of keycaps, say) shows only its own characters.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout_, attributes);
    pango_attr_list_unref(attributes);
    // With no width set, lines end only at the breaks in the text, and alignment works against the
    // widest line.
    if (style.wrapWidth > 0) {
        pango_layout_set_width(layout_, int(style.wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    }
    PangoRectangle ink, logical;
    // Measured last, since font, attributes and wrapping all change the extents. Pango answers in
    // 1/1024 of a pixel, so 1536 means 1.5.
    pango_layout_get_extents(layout_, &ink, &logical);
    ink_ = {double(ink.x) / PANGO_SCALE, double(ink.y) / PANGO_SCALE,
            double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE};
    left_ = double(logical.x) / PANGO_SCALE;
    width_ = double(logical.width) / PANGO_SCALE;
    height_ = double(logical.height) / PANGO_SCALE;
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

Caret TextLayout::endCaret() const {
    PangoRectangle strong;
    pango_layout_get_cursor_pos(layout_, int(textBytes_), &strong, nullptr);
    return {double(strong.x) / PANGO_SCALE, double(strong.y) / PANGO_SCALE,
            double(strong.height) / PANGO_SCALE};
}

std::vector<std::string> TextLayout::lines() const {
    std::vector<std::string> out;
    const char* text = pango_layout_get_text(layout_);
    for (GSList* l = pango_layout_get_lines_readonly(layout_); l; l = l->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(l->data);
        // The offsets count bytes in pango's own copy, which may be the repaired text, so the
        // caller's string would not do. The line break itself belongs to no line.
        out.emplace_back(text + line->start_index, size_t(line->length));
    }
    return out;
}

void TextLayout::draw(cairo_t* cr, double x, double y, uint32_t rgb, double alpha) const {
    setSolidSource(cr, rgb, alpha);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout_);
    // Drops the current point, or the next path on cr could start from the text's origin.
    cairo_new_path(cr);
}

namespace {
TextStyle styleOf(const TextRun& run) {
    return {run.size, run.bold, run.align, run.width};
}
}  // namespace

void drawTextRun(cairo_t* cr, const TextRun& run, double alpha) {
    if (run.text.empty()) return;
    TextLayout layout(run.text, styleOf(run));
    layout.draw(cr, run.x, run.y, run.color, run.alpha * alpha);
}

Rectangle textRunBounds(const TextRun& run) {
    if (run.text.empty()) return {};
    TextLayout layout(run.text, styleOf(run));
    // The run's own height is a minimum: 40 with text 15 high gives 40, with text 50 high it gives
    // 50.
    return {run.x + layout.left(), run.y, layout.width(), std::max(layout.height(), run.height)};
}

Rectangle textRunInkBounds(const TextRun& run) {
    if (run.text.empty()) return {};
    TextLayout layout(run.text, styleOf(run));
    const Rectangle ink = layout.ink();
    return {run.x + ink.x, run.y + ink.y, ink.width, ink.height};
}

double textRunHeight(const TextRun& run) {
    if (run.text.empty()) return 0;
    return TextLayout(run.text, styleOf(run)).height();
}

std::vector<std::string> textRunLines(const TextRun& run) {
    if (run.text.empty()) return {};
    return TextLayout(run.text, styleOf(run)).lines();
}

std::vector<std::string> textFieldLines(const TextField& field) {
    // Pango gives even an empty text one line, so the empty list has to be returned here.
    if (field.text().empty()) return {};
    return field.layout().lines();
}

// Takes the same origin as the renderer, so the box follows a text moved left to show the caret.
// It is not cut at the field's edges.
Rectangle textFieldInkBounds(const TextField& field) {
    if (field.text().empty()) return {};
    const Rectangle ink = field.layout().ink();
    const Point origin = field.textOrigin();
    return {origin.x + ink.x, origin.y + ink.y, ink.width, ink.height};
}

}  // namespace platform
