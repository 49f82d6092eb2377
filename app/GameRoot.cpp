#include "app/GameRoot.h"

#include "shell/Shell.h"

platform::DisplayObjectPtr makeGameRoot() {
    shell::registerShellSymbols();
    return platform::make<shell::MainTimeline>();
}
