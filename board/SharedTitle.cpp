#include "board/SharedTitle.h"

#include "levels/Utf8.h"
#include "platform/render/TextField.h"
#include "platform/render/TextInk.h"

#include <cstdint>
#include <vector>

namespace board {

namespace {

constexpr const char* kEllipsis = "\u2026";
// Ink this far outside the lines still counts as inside (antialiasing).
constexpr double kInkSlack = 1;

bool isControl(std::uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

// The blocks of marks that stack on the character before them.
bool isCombiningMark(std::uint32_t cp) {
    struct Range {
        std::uint32_t first, last;
    };
    static constexpr Range kMarks[] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF},
        {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A},
        {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
        {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0E31, 0x0E31}, {0x0E34, 0x0E3A},
        {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF},
        {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE20, 0xFE2F},
    };
    for (const Range& r : kMarks)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

// Where each character that carries no mark begins in `text`: the places a name may be cut.
std::vector<std::size_t> cutPlaces(std::string_view text) {
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        if (!isCombiningMark(levels::nextCodePoint(text, i))) places.push_back(at);
    }
    places.push_back(text.size());
    return places;
}

bool fitsBox(const platform::TextField& field) {
    return field.textHeight() <= field.boxHeight() - 2 * platform::TextField::kGutter;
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
        std::uint32_t cp = levels::nextCodePoint(name, i);
        if (isControl(cp)) cp = ' ';
        if (isCombiningMark(cp)) {
            if (++marks > mostMarks) continue;
        } else {
            marks = 0;
            if (cp == ' ' && blank) continue;
        }
        levels::appendUtf8(out, cp);
        blank = cp == ' ';
    }
    if (blank && !out.empty()) out.pop_back();
    return out;
}

void showTitle(platform::TextField& title, std::string_view heading, std::string_view name) {
    std::string shown = readableName(name);
    for (int marks = kMostStackedMarks - 1; marks >= 0 && marksReachOut(title, shown); --marks)
        shown = readableName(name, marks);

    const std::string head(heading);
    title.setText(head + shown);
    if (fitsBox(title)) return;
    // The longest start of the name that fits with the ellipsis; none at worst.
    const std::vector<std::size_t> places = cutPlaces(shown);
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
