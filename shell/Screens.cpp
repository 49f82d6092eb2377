#include "shell/Screens.h"

#include "shell/levelselect/LevelSelect.h"
#include "shell/menu/MainMenu.h"
#include "shell/packs/PackChoice.h"

namespace shell {

void installShellScreens(MainTimeline& root) {
    root.setScreen(2, std::make_unique<MainMenu>());
    root.setScreen(3, std::make_unique<LevelSelect>());
    root.setScreen(5, std::make_unique<PackChoice>());
}

}  // namespace shell
