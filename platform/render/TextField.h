#pragma once
// A text box: plain UTF-8 text ('\n' breaks lines, any Unicode) set in DejaVu Sans with a size,
// colour, weight and alignment. As an input field it takes keyboard entry while it has the stage
// focus: a touch focuses it, typed text is appended, backspace removes the last character as drawn
// (a letter with its marks, a flag, a joined emoji; a vowel sign alone from the consonant it joins
// in the scripts where the system's text boxes do so), enter ends.
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

#include <memory>
#include <string>

namespace platform {

class TextLayout;
class TouchEvent;
class KeyboardEvent;

class TextField : public DisplayObject {
public:
    enum class Type { Dynamic, Input };
    enum class AutoSize { None, Left };
    using Align = TextRun::Align;
    // Space between the box and the text on each side.
    static constexpr double kGutter = 2;
    // Width of the caret an input field draws while it has the focus.
    static constexpr double kCaretWidth = 1;

    TextField();
    ~TextField() override;

    const std::string& text() const { return text_; }
    void setText(const std::string& utf8);
    void appendText(const std::string& utf8);
    // Number of characters (code points).
    int length() const;

    double size() const { return size_; }
    void setSize(double px);
    uint32_t textColor() const { return color_; }
    void setTextColor(uint32_t rgb);
    bool bold() const { return bold_; }
    void setBold(bool b);
    Align align() const { return align_; }
    void setAlign(Align a);

    bool multiline() const { return multiline_; }
    void setMultiline(bool b) { multiline_ = b; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool b);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    bool selectable() const { return selectable_; }
    void setSelectable(bool b) { selectable_ = b; }
    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    // Most code points that typing may leave in the field; 0 for no limit. A typed character
    // that would pass it is left out whole, also one that arrives in pieces (the pieces kept
    // before go, and later ones are left out). Code may set more.
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = n < 0 ? 0 : n; }

    bool background() const { return background_; }
    void setBackground(bool b) { background_ = b; }
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb) { backgroundColor_ = rgb & 0xFFFFFF; }
    bool border() const { return border_; }
    void setBorder(bool b) { border_ = b; }
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t rgb) { borderColor_ = rgb & 0xFFFFFF; }

    // The box spans (0, 0)..(boxWidth, boxHeight) in local space; width and height set it
    // (not the scale).
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    // Sets the largest size from `largest` down to `smallest` (in whole pixels) at which the text
    // fits inside the box, gutter included; `smallest` when none does.
    void fitToBox(double largest, double smallest);

    // Size of the set text, without the gutter.
    double textWidth() const;
    double textHeight() const;

    // True while this field receives the keyboard.
    bool hasFocus() const;

    Rectangle localBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    bool hitsOwnContent(Point p) const override;
    bool isInteractive() const override { return true; }

    // The set text, for the renderer; rebuilt after a change.
    const TextLayout& layout() const;
    // Where the layout's origin sits in the box. A one-line input field keeps its line in the
    // middle, and while it has the focus, the caret (at the end of the text) inside the box,
    // moving a long text left.
    Point textOrigin() const;

private:
    void onTouchBegin(TouchEvent& e);
    void onKeyDown(KeyboardEvent& e);
    void changed();
    void edited(std::string text);

    std::string text_;
    double size_ = 12;
    uint32_t color_ = 0;
    bool bold_ = false;
    Align align_ = Align::Left;
    bool multiline_ = false, wordWrap_ = false, selectable_ = true;
    AutoSize autoSize_ = AutoSize::None;
    Type type_ = Type::Dynamic;
    int maxChars_ = 0;
    // The character typing last left out at the limit, while later pieces may still join it.
    std::string leftOut_;
    bool background_ = false, border_ = false;
    uint32_t backgroundColor_ = 0xFFFFFF, borderColor_ = 0;
    double boxWidth_ = 100, boxHeight_ = 100;
    mutable std::unique_ptr<TextLayout> layout_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
