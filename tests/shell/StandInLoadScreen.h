#pragma once
// Frame 6 for the shell's tests, in place of the load screen: its panel slides in and its close
// button returns to the menu.
#include "platform/Platform.h"
#include "shell/Screen.h"

namespace shell::testing {

class StandInLoadScreen : public Screen {
public:
    void enter(MainTimeline& root) override;
    void closeDown6(platform::TouchEvent& e);

private:
    platform::MovieClipPtr closeButton() const;
    MainTimeline* root_ = nullptr;
};

}  // namespace shell::testing
