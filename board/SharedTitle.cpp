#include "board/SharedTitle.h"

#include "platform/render/CharacterBreaks.h"
#include "platform/render/TextField.h"
#include "platform/render/TextInk.h"
#include "platform/text/Utf8.h"

#include <cstdint>
#include <vector>

namespace board {

namespace {

constexpr const char* kEllipsis = "\u2026";
constexpr std::uint32_t kZeroWidthJoiner = 0x200D;
// Ink this far outside the lines still counts as inside (antialiasing).
constexpr double kInkSlack = 1;

bool isControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// Each character of `text` kept to its first kMostCodePointsInACharacter code points, without a
// joiner left at its end to join it to the next one.
std::string shortenLongCharacters(const std::string& text) {
    const std::vector<std::size_t> starts = platform::characterStarts(text);
    std::string out;
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const std::string_view character(text.data() + starts[k], starts[k + 1] - starts[k]);
        std::size_t end = 0;
        for (int n = 0; n < kMostCodePointsInACharacter && end < character.size(); ++n)
            platform::nextCodePoint(character, end);
        if (end < character.size()) {
            const std::size_t last = platform::lastCodePointStart(character, end);
            std::size_t after = last;
            if (platform::nextCodePoint(character, after) == kZeroWidthJoiner) end = last;
        }
        out += character.substr(0, end);
    }
    return out;
}

// Lines that cannot break (a character wider than the box) count as not fitting too.
bool fitsBox(const platform::TextField& field) {
    const double gutters = 2 * platform::TextField::kGutter;
    return field.textHeight() <= field.boxHeight() - gutters &&
           field.textWidth() <= field.boxWidth() - gutters;
}

// Whether the marks of the name, set alone in the field, draw outside its lines.
bool marksReachOut(platform::TextField& field, const std::string& name) {
    field.setText(name);
    if (name.empty()) return false;
    const platform::Rectangle ink = platform::textFieldInkBounds(field);
    const double top = field.textOrigin().y;
    return ink.top() < top - kInkSlack || ink.bottom() > top + field.textHeight() + kInkSlack;
}

}  // namespace

std::string readableName(std::string_view name, int mostMarks) {
    std::string out;
    bool blank = true;  // the last character kept was a space, or none was kept yet
    int marks = 0;
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t cp = platform::nextCodePoint(name, i);
        if (isControl(cp)) cp = ' ';
        if (platform::isStackedMark(cp)) {
            if (++marks > mostMarks) continue;
        } else {
            marks = 0;
            if (cp == ' ' && blank) continue;
        }
        platform::appendUtf8(out, cp);
        blank = cp == ' ';
    }
    if (blank && !out.empty()) out.pop_back();
    return shortenLongCharacters(out);
}

void showTitle(platform::TextField& title, std::string_view heading, std::string_view name) {
    std::string shown = readableName(name);
    for (int marks = kMostStackedMarks - 1; marks >= 0 && marksReachOut(title, shown); --marks)
        shown = readableName(name, marks);

    const std::string head(heading);
    title.setText(head + shown);
    if (fitsBox(title)) return;
    // The longest start of the name that fits with the ellipsis; none at worst.
    const std::vector<std::size_t> places = platform::characterStarts(shown);
    const auto shortened = [&](std::size_t k) {
        std::string start = shown.substr(0, places[k]);
        while (!start.empty() && start.back() == ' ') start.pop_back();
        return head + start + kEllipsis;
    };
    std::size_t fits = 0, fails = places.size() - 1;
    while (fails - fits > 1) {
        const std::size_t mid = fits + (fails - fits) / 2;
        title.setText(shortened(mid));
        (fitsBox(title) ? fits : fails) = mid;
    }
    title.setText(shortened(fits));
}

}  // namespace board
