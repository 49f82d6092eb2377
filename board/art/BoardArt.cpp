/*
 * Defines the board's symbols by calling each group's function in turn. It also builds text field
 * symbols from a style, so that size, colour, alignment and box are set in one place.
 */
#include "board/art/BoardArt.h"

#include "board/art/SymbolGroups.h"

namespace board::art {

using platform::Symbols;
using platform::TextField;

void defineTextField(const std::string& className, const TextStyle& style) {
    // The style is copied into the factory, since a caller may pass a temporary that is gone once
    // this call returns.
    Symbols::defineClass(className, [style] {
        auto field = platform::make<TextField>();
        field->setSize(style.size);
        field->setTextColor(style.color);
        field->setBold(style.bold);
        field->setAlign(style.align);
        field->setMultiline(style.multiline);
        field->setWordWrap(style.multiline);
        field->setSelectable(false);
        field->setWidth(style.width);
        field->setHeight(style.height);
        field->setText(style.text);
        return std::static_pointer_cast<platform::DisplayObject>(field);
    });
}

void registerBoardArt() {
    defineCubeSymbols();
    defineMasterCube();
    defineArrowsAndSignals();
    defineButtons();
    defineAxisView();
    defineHammerPanel();
    defineConfetti();
    definePlayLayer();
}

}  // namespace board::art
