#include "platform/render/CharacterBreaks.h"

#include "platform/text/Utf8.h"

#include <pango/pango.h>

namespace platform {

namespace {
bool isVariationSelector(std::uint32_t cp) {
    return (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

// The code points of well-formed text and pango's attributes of the places between them: one
// per place, the start and the end included.
struct Places {
    std::vector<std::size_t> codePoints;  // where each code point begins
    std::vector<PangoLogAttr> attrs;      // empty when the text is malformed
};

Places placesOf(std::string_view utf8) {
    Places p;
    for (std::size_t i = 0; i < utf8.size(); nextCodePoint(utf8, i)) p.codePoints.push_back(i);
    if (!g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr)) return p;
    p.attrs.resize(p.codePoints.size() + 1);
    pango_get_log_attrs(utf8.data(), int(utf8.size()), -1, pango_language_get_default(),
                        p.attrs.data(), int(p.attrs.size()));
    return p;
}
}  // namespace

std::vector<std::size_t> characterStarts(std::string_view utf8) {
    Places p = placesOf(utf8);
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < p.codePoints.size(); ++k)
        if (k == 0 || p.attrs.empty() || p.attrs[k].is_cursor_position)
            starts.push_back(p.codePoints[k]);
    starts.push_back(utf8.size());
    return starts;
}

std::size_t backspaceStart(std::string_view utf8) {
    if (utf8.empty()) return 0;
    Places p = placesOf(utf8);
    if (p.attrs.empty() || p.attrs.back().backspace_deletes_character)
        return p.codePoints.back();
    for (std::size_t k = p.codePoints.size(); k-- > 1;)
        if (p.attrs[k].is_cursor_position) return p.codePoints[k];
    return 0;
}

bool isStackedMark(std::uint32_t cp) {
    const GUnicodeType type = g_unichar_type(gunichar(cp));
    return (type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_ENCLOSING_MARK) &&
           !isVariationSelector(cp);
}

}  // namespace platform
