/*
 * The numbers must match the frame numbers that MainTimeline's frame scripts pass to screens.run;
 * setScreen receives ownership of each screen.
 */
#include "shell/Screens.h"

#include "shell/levelselect/LevelSelect.h"
#include "shell/menu/MainMenu.h"
#include "shell/packs/PackChoice.h"

namespace shell {

void installShellScreens(game::Game& root) {
    root.screens.setScreen(2, std::make_unique<MainMenu>());
    root.screens.setScreen(3, std::make_unique<LevelSelect>());
    root.screens.setScreen(5, std::make_unique<PackChoice>());
}

}  // namespace shell
