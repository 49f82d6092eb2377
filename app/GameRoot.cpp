#include "app/GameRoot.h"

#include "editor/edit/EditorScreen.h"
#include "shell/Shell.h"

platform::DisplayObjectPtr makeGameRoot() {
    shell::registerShellSymbols();
    auto root = platform::make<shell::MainTimeline>();
    editor::installEditorScreen(*root);
    return root;
}
