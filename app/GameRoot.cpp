#include "app/GameRoot.h"

#include "editor/load/LoadScreen.h"
#include "shell/Shell.h"

platform::DisplayObjectPtr makeGameRoot() {
    shell::registerShellSymbols();
    auto root = platform::make<shell::MainTimeline>();
    editor::installLoadScreen(*root);
    return root;
}
