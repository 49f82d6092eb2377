#pragma once
// The intro logo on frame 1 of the root timeline: the game's title builds up out of dropping
// cubes; on its frame 166 it sends the root timeline to the main menu (frame 2).
#include "platform/Platform.h"

namespace shell {

// Symbol class "LOGOı_1".
class LogoIntro : public platform::MovieClip {
public:
    static constexpr const char* kClassName = "LOGO\xC4\xB1_1";
    static constexpr int kMenuFrame = 166;
    LogoIntro();
};

// The logo's art and class.
void registerLogoSymbols();

}  // namespace shell
