#include "app/GameRoot.h"

#include "board/Board.h"
#include "shell/Shell.h"

platform::DisplayObjectPtr makeGameRoot() {
    shell::registerShellSymbols();
    board::registerBoardSymbols();
    auto root = platform::make<shell::MainTimeline>();
    board::installPlayScreen(*root);
    return root;
}
