#pragma once
// Frame 7 of the root timeline: the level editor. It opens from the load screen and closes back
// to it; the editor clip (create1Play) does everything else itself.
#include "platform/Platform.h"
#include "game/Game.h"

namespace editor {

class LevelEditor;

class EditorScreen : public game::Screen {
public:
    void enter(game::Game& root) override;  // frame7
    void setEvents7();
    void removeEvents7();
    void closeDown7(platform::TouchEvent& e);

private:
    std::shared_ptr<LevelEditor> editor() const;
    game::Game* root_ = nullptr;
};

// Defines the editor's symbols and installs its screen on frame 7 of the root.
void installEditorScreen(game::Game& root);

}  // namespace editor
