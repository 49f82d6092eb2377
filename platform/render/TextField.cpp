#include "platform/render/TextField.h"

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/render/CharacterBreaks.h"
#include "platform/render/TextLayout.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace platform {

namespace {
constexpr int kBackspace = 8;
constexpr int kEnter = 13;

// Whole UTF-8 characters of `s`; malformed bytes are dropped.
std::vector<std::string_view> characters(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        const CodePoint read = decodeAt(s, i);
        if (read.valid) out.push_back(s.substr(i, read.size));
        i += read.size;
    }
    return out;
}

bool isControl(std::string_view ch) {
    return ch.size() == 1 && (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F);
}

// How many bytes at the start of `typed` belong to the character `leftOut`, which typing left
// out after `text`: those up to where the next character begins.
std::size_t joiningBytes(const std::string& text, const std::string& leftOut,
                         const std::string& typed) {
    if (leftOut.empty()) return 0;
    const std::size_t from = text.size() + leftOut.size();
    for (std::size_t start : characterStarts(text + leftOut + typed))
        if (start >= from) return start - from;
    return typed.size();
}

// `typed` after `text`, in whole characters, kept to `limit` code points (none when 0): when a
// piece would pass the limit, the whole character it ends in or joins goes, with the part of it
// typed before, but nothing of `text` before that character. Also what was left out.
struct Kept {
    std::string text, leftOut;
};
Kept keptWithin(const std::string& text, const std::string& typed, int limit) {
    const std::string whole = text + typed;
    if (limit <= 0 || codePointCount(whole) <= std::size_t(limit)) return {whole, {}};
    const std::vector<std::size_t> starts = characterStarts(whole);
    std::size_t joined = 0;  // where the character that the piece begins or joins begins
    for (std::size_t start : starts)
        if (start <= text.size()) joined = start;
    std::size_t cut = joined;
    for (std::size_t start : starts)
        if (start > joined && codePointCount(std::string_view(whole).substr(0, start)) <=
                                  std::size_t(limit))
            cut = start;
    if (codePointCount(std::string_view(whole).substr(0, cut)) > std::size_t(limit))
        return {text, typed};  // code set a longer text: typing adds nothing to it
    return {whole.substr(0, cut), whole.substr(cut)};
}
}  // namespace

TextField::TextField() : DisplayObject(Kind::Text) {
    addEventListener(TouchEvent::TOUCH_BEGIN, this, &TextField::onTouchBegin);
    addEventListener(KeyboardEvent::KEY_DOWN, this, &TextField::onKeyDown);
}

TextField::~TextField() = default;

void TextField::setText(const std::string& utf8) {
    leftOut_.clear();
    if (utf8 == text_ && layout_) return;
    text_ = utf8;
    changed();
}

void TextField::appendText(const std::string& utf8) { setText(text_ + utf8); }

int TextField::length() const {
    return int(codePointCount(text_));
}

void TextField::setSize(double px) {
    size_ = px > 0 ? px : 12;
    changed();
}

void TextField::setTextColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }

void TextField::setBold(bool b) {
    bold_ = b;
    changed();
}

void TextField::setAlign(Align a) {
    align_ = a;
    changed();
}

void TextField::setWordWrap(bool b) {
    wordWrap_ = b;
    changed();
}

void TextField::setAutoSize(AutoSize a) {
    autoSize_ = a;
    changed();
}

void TextField::setWidth(double w) {
    boxWidth_ = std::max(0.0, w);
    changed();
}

void TextField::setHeight(double h) {
    boxHeight_ = std::max(0.0, h);
    changed();
}

const TextLayout& TextField::layout() const {
    if (!layout_) {
        TextStyle style{size_, bold_, align_, 0};
        if (wordWrap_) style.wrapWidth = std::max(1.0, boxWidth_ - 2 * kGutter);
        layout_ = std::make_unique<TextLayout>(text_, style);
    }
    return *layout_;
}

void TextField::fitToBox(double largest, double smallest) {
    const auto fits = [this] {
        return textWidth() <= boxWidth_ - 2 * kGutter && textHeight() <= boxHeight_ - 2 * kGutter;
    };
    for (double size = largest; size > smallest; size -= 1) {
        setSize(size);
        if (fits()) return;
    }
    setSize(smallest);
}

double TextField::textWidth() const { return layout().width(); }
double TextField::textHeight() const { return layout().height(); }

Point TextField::textOrigin() const {
    if (wordWrap_) return {kGutter, kGutter};  // aligned within the wrap width by the layout
    const TextLayout& set = layout();
    const double room = boxWidth_ - 2 * kGutter;
    double share = align_ == Align::Center ? 0.5 : align_ == Align::Right ? 1 : 0;
    double x = kGutter + std::max(0.0, room - set.width()) * share;
    // A text wider than the box shows its start, whatever the alignment, except in a one-line
    // input box that is being typed in: that one moves its text so that the caret is seen.
    if (type_ != Type::Input || multiline_) return {x, kGutter};
    if (hasFocus()) {
        const double caret = x + set.endCaret().x;
        if (caret + kCaretWidth > kGutter + room) x -= caret + kCaretWidth - (kGutter + room);
        else if (caret < kGutter) x += kGutter - caret;
    }
    return {x, (boxHeight_ - set.height()) / 2};
}

void TextField::changed() {
    layout_.reset();
    if (autoSize_ == AutoSize::None) return;
    if (!wordWrap_) boxWidth_ = textWidth() + 2 * kGutter;
    boxHeight_ = textHeight() + 2 * kGutter;
}

bool TextField::hitsOwnContent(Point p) const {
    return p.x >= 0 && p.y >= 0 && p.x < boxWidth_ && p.y < boxHeight_;
}

bool TextField::hasFocus() const {
    Stage* s = stage();
    return s && s->focus() == this;
}

void TextField::onTouchBegin(TouchEvent&) {
    if (type_ != Type::Input) return;
    leftOut_.clear();
    if (Stage* s = stage()) s->setFocus(self());
}

void TextField::onKeyDown(KeyboardEvent& e) {
    if (type_ != Type::Input || e.target() != this || !hasFocus()) return;
    if (e.keyCode == kEnter) {
        leftOut_.clear();
        if (Stage* s = stage()) s->setFocus(nullptr);
        return;
    }
    if (e.keyCode == kBackspace) {
        if (text_.empty()) return;
        edited(text_.substr(0, backspaceStart(text_)));
        return;
    }
    std::string typed;
    for (std::string_view ch : characters(e.text))
        if (!isControl(ch)) typed += ch;
    // Pieces of a character that was left out at the limit are left out with it.
    const std::size_t joining = joiningBytes(text_, leftOut_, typed);
    leftOut_ += typed.substr(0, joining);
    typed.erase(0, joining);
    if (typed.empty()) return;
    Kept kept = keptWithin(text_, typed, maxChars_);
    if (kept.text != text_) edited(std::move(kept.text));
    leftOut_ = std::move(kept.leftOut);
}

void TextField::edited(std::string text) {
    setText(text);
    Event change(Event::CHANGE, true);
    dispatchEvent(change);
}

}  // namespace platform
