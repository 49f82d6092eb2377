/*
 * Connects the level editor's clip to the root's screen changes. Installing registers the symbols,
 * the panel's class and the screen for frame 7. On entry the clip's input is off until the screen
 * code runs setEvents7, which also arms the close button. Closing hands removeEvents7 to the same
 * code and leads to frame 6.
 */
#include "editor/edit/EditorScreen.h"

#include "board/Board.h"
#include "editor/edit/LevelEditor.h"
#include "editor/edit/art/EditorArt.h"

namespace editor {

using platform::TouchEvent;

// Looked up afresh on each call, so no old clip is kept; null before enter() has set root_ or when
// the clip is not a LevelEditor.
std::shared_ptr<LevelEditor> EditorScreen::editor() const {
    return root_ ? std::dynamic_pointer_cast<LevelEditor>(root_->clips.create1Play) : nullptr;
}

void EditorScreen::enter(game::Game& root) {
    root_ = &root;
    auto clip = editor();
    if (!clip) throw std::runtime_error("frame 7 has no editor");
    // The editor takes no touches while its panel slides.
    clip->setInputEnabled(false);
    root.screens.enterScreen({.panel = clip, .setEvents = [this] { setEvents7(); }});
}

void EditorScreen::setEvents7() {
    auto clip = editor();
    if (!clip) return;
    clip->setInputEnabled(true);
    clip->close_mc->addEventListener(TouchEvent::TOUCH_BEGIN, this, &EditorScreen::closeDown7);
}

void EditorScreen::removeEvents7() {
    auto clip = editor();
    if (!clip) return;
    clip->setInputEnabled(false);
    if (clip->close_mc)
        clip->close_mc->removeEventListener(TouchEvent::TOUCH_BEGIN, this,
                                            &EditorScreen::closeDown7);
}

void EditorScreen::closeDown7(TouchEvent&) {
    auto clip = editor();
    // The listeners are not removed here: leaveScreen receives that step as a callback, along with
    // the panel to move.
    root_->screens.leaveScreen({.fromWhere = 7,
                        .removeEvents = [this] { removeEvents7(); },
                        .panel = clip,
                        .panelX = 660,
                        .toFrame = 6,
                        .pressEffect = clip->close_mc->child<platform::MovieClip>("arkaEfekt")});
}

void installEditorScreen(game::Game& root) {
    board::registerBoardSymbols();
    registerEditorSymbols();
    // The root lays the editor out under its panel's class name.
    platform::Symbols::defineClass("create1PlayPanel", [] {
        return std::static_pointer_cast<platform::DisplayObject>(
            platform::make<LevelEditor>());
    });
    root.screens.setScreen(7, std::make_unique<EditorScreen>());
}

}  // namespace editor
