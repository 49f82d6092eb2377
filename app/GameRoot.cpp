#include "app/GameRoot.h"

#include "shell/Screens.h"
#include "shell/Shell.h"

platform::DisplayObjectPtr makeGameRoot() {
    shell::registerShellSymbols();
    auto root = platform::make<shell::MainTimeline>();
    shell::installShellScreens(*root);
    return root;
}
