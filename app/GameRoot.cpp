/*
 * Registers the shell's and board's symbols, then builds the root timeline and lets the board,
 * editor and shell install their screens on it.
 */
#include "app/GameRoot.h"

#include "board/Board.h"
#include "editor/edit/EditorScreen.h"
#include "editor/load/LoadScreen.h"
#include "shell/Screens.h"
#include "shell/Shell.h"

platform::DisplayObjectPtr makeGameRoot() {
    shell::registerShellSymbols();
    board::registerBoardSymbols();
    auto root = platform::make<shell::MainTimeline>();
    board::installPlayScreen(*root);
    editor::installLoadScreen(*root);
    editor::installEditorScreen(*root);
    shell::installShellScreens(*root);
    return root;
}
