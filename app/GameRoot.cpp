#include "app/GameRoot.h"

#include "editor/edit/EditorScreen.h"
#include "editor/load/LoadScreen.h"
#include "shell/Shell.h"

platform::DisplayObjectPtr makeGameRoot() {
    shell::registerShellSymbols();
    auto root = platform::make<shell::MainTimeline>();
    editor::installLoadScreen(*root);
    editor::installEditorScreen(*root);
    return root;
}
