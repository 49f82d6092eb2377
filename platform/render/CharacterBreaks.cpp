#include "platform/render/CharacterBreaks.h"

#include "platform/text/Utf8.h"

#include <pango/pango.h>

namespace platform {

namespace {
bool isVariationSelector(std::uint32_t cp) {
    return (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}
}  // namespace

std::vector<std::size_t> characterStarts(std::string_view utf8) {
    std::vector<std::size_t> codePoints;  // where each code point begins
    for (std::size_t i = 0; i < utf8.size(); nextCodePoint(utf8, i)) codePoints.push_back(i);
    if (!g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr)) {
        codePoints.push_back(utf8.size());
        return codePoints;
    }
    // One entry per position between code points, the end included.
    std::vector<PangoLogAttr> attrs(codePoints.size() + 1);
    pango_get_log_attrs(utf8.data(), int(utf8.size()), -1, pango_language_get_default(),
                        attrs.data(), int(attrs.size()));
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < codePoints.size(); ++k)
        if (k == 0 || attrs[k].is_cursor_position) starts.push_back(codePoints[k]);
    starts.push_back(utf8.size());
    return starts;
}

std::size_t lastCharacterStart(std::string_view utf8) {
    const std::vector<std::size_t> starts = characterStarts(utf8);
    return starts.size() < 2 ? 0 : starts[starts.size() - 2];
}

bool isStackedMark(std::uint32_t cp) {
    const GUnicodeType type = g_unichar_type(gunichar(cp));
    return (type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_ENCLOSING_MARK) &&
           !isVariationSelector(cp);
}

}  // namespace platform
