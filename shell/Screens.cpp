#include "shell/Screens.h"

#include "shell/StandInLoadScreen.h"
#include "shell/levelselect/LevelSelect.h"
#include "shell/menu/MainMenu.h"
#include "shell/packs/PackChoice.h"

namespace shell {

void installShellScreens(MainTimeline& root) {
    root.setScreen(2, std::make_unique<MainMenu>());
    root.setScreen(3, std::make_unique<LevelSelect>());
    root.setScreen(5, std::make_unique<PackChoice>());
    if (!root.screen(6)) root.setScreen(6, std::make_unique<StandInLoadScreen>());
}

}  // namespace shell
