#pragma once
// Frame 7 of the root timeline: the level editor. It opens from the load screen and closes back
// to it; the editor clip (create1Play) does everything else itself.
#include "platform/Platform.h"
#include "shell/MainTimeline.h"

namespace editor {

class Symbol34cciis_216;

class EditorScreen : public shell::Screen {
public:
    void enter(shell::MainTimeline& root) override;  // frame7
    void setEvents7();
    void removeEvents7();
    void closeDown7(platform::TouchEvent& e);

private:
    std::shared_ptr<Symbol34cciis_216> editor() const;
    shell::MainTimeline* root_ = nullptr;
};

// Defines the editor's symbols and installs its screen on frame 7 of the root.
void installEditorScreen(shell::MainTimeline& root);

}  // namespace editor
