#pragma once
// The root timeline's named instances that the screens address; the root binds them to its
// children, so each is set while its frame shows.
#include "platform/Platform.h"

namespace game {

struct Instances {
    platform::MovieClipPtr logo, rateButton, centerPlayButton;
    platform::MovieClipPtr playButton, gameButton, shareButton, colorButton, soundButton;
    platform::MovieClipPtr fastplaytutorial;
    platform::MovieClipPtr levelView;
    platform::MovieClipPtr levelPlay, pressArea, hammerSwipe, hammermaske2;
    platform::MovieClipPtr packagePlay, warningefekt, createPlay, create1Play;
};

}  // namespace game
