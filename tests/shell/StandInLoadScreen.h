#pragma once
// Frame 6 for the shell's tests, in place of the load screen: its panel slides in and its close
// button returns to the menu.
#include "platform/Platform.h"
#include "game/Screens.h"

namespace shell::testing {

class StandInLoadScreen : public game::Screen {
public:
    void enter(game::Game& root) override;
    void closeDown6(platform::TouchEvent& e);

private:
    platform::MovieClipPtr closeButton() const;
    game::Game* root_ = nullptr;
};

}  // namespace shell::testing
