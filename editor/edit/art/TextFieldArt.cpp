/*
 * Registers the editor's text fields as classes. defineField turns a table of settings into a
 * factory that builds and styles a new field whenever the class is created, and
 * registerTextFieldClasses lists the settings for each field.
 */
#include "editor/edit/art/EditorArt.h"
#include "editor/edit/art/EditorPalette.h"

#include <functional>

namespace editor::art {

using platform::TextField;

namespace {

// Filled with designated initialisers, which must follow the order of declaration, so reordering
// these members breaks the calls below. What a call leaves out keeps its default: ink colour,
// normal weight, centred, no text.
struct FieldStyle {
    double width, height, size;
    uint32_t color = kInk;
    bool bold = false;
    TextField::Align align = TextField::Align::Center;
    std::string text;
};

void defineField(const char* className, FieldStyle s,
                 std::function<void(TextField&)> extra = {}) {
    // Style and extra step are captured by value because the factory runs long after this call has
    // returned.
    platform::Symbols::defineClass(className, [s, extra] {
        auto t = platform::make<TextField>();
        t->setWidth(s.width);
        t->setHeight(s.height);
        t->setSize(s.size);
        t->setTextColor(s.color);
        t->setBold(s.bold);
        t->setAlign(s.align);
        t->setSelectable(false);
        t->setText(s.text);
        // Runs last so that it can override the common settings: the name field turns selection
        // back on here after it was switched off above.
        if (extra) extra(*t);
        return std::static_pointer_cast<platform::DisplayObject>(t);
    });
}

}  // namespace

void registerTextFieldClasses() {
    // The level name: typed with the keyboard, one line.
    defineField("editorNameField", {.width = 340, .height = 46, .size = 24, .bold = true},
                [](TextField& t) {
                    // Input type makes the field editable, and the limit keeps the name short
                    // enough for the card's code.
                    t.setType(TextField::Type::Input);
                    t.setSelectable(true);
                    t.setMaxChars(kMaxNameChars);
                    t.setBackground(true);
                    t.setBackgroundColor(kPaper);
                    t.setBorder(true);
                    t.setBorderColor(kFieldLine);
                });
    defineField("editorHintField", {.width = 440,
                                    .height = 26,
                                    .size = kHintSize,
                                    .color = kInkSoft,
                                    .bold = true,
                                    .text = "swipe and use cubes to create map"});
    defineField("editorCellField", {.width = 240, .height = 28, .size = 18, .bold = true});
    defineField("editorCountField", {.width = 110, .height = 34, .size = 26, .bold = true});
    defineField("editorSaveHint", {.width = 440, .height = 24, .size = 14, .color = kInkSoft,
                                    .text = "tap the tick to save the card to your gallery"});
    defineField("editorSaveField", {.width = 440, .height = 26, .size = 16, .color = kInk,
                                     .bold = true});
    // The gutters are added to the column's width, so the text itself gets the full 178 (208 -
    // 30). Long names wrap within that column instead of running under the code tile.
    defineField("editorCardTitle",
                {.width = kCardTextRight - kCardTextLeft + 2 * TextField::kGutter,
                 .height = 150,
                 .size = kCardTitleSize,
                 .bold = true,
                 .align = TextField::Align::Left},
                [](TextField& t) {
                    t.setMultiline(true);
                    t.setWordWrap(true);
                });
}

}  // namespace editor::art
