#pragma once
// Frame 6 until the load screen exists: its panel slides in and its close button returns to the
// menu.
#include "platform/Platform.h"
#include "shell/Screen.h"

namespace shell {

class StandInLoadScreen : public Screen {
public:
    void enter(MainTimeline& root) override;
    void closeDown6(platform::TouchEvent& e);

private:
    platform::MovieClipPtr closeButton() const;
    MainTimeline* root_ = nullptr;
};

}  // namespace shell
