#pragma once
// The art of the load screen: the panel `createPlay` (class createPlayPanel) with its three
// buttons `package1` (make a level), `package2` (open a card), `package3` (camera), the close
// button `close_mc`, each with a press effect `arkaEfekt`, the camera preview frame `hammermaske`
// with its close button `notOK`, and the notice card `messageCard` that holds the screen's
// messages.
#include "art/Art.h"

namespace editor {

inline constexpr const char* kLoadPanelClass = "createPlayPanel";
// The press effects rest on this frame and play from frame 1 or 2 up to it.
inline constexpr int kPressRestFrame = ::art::kPressRest;
// Where the message text sits in the panel, and the notice card's margin around it.
inline constexpr double kMessageX = 60, kMessageY = 668, kMessageWidth = 360;
inline constexpr double kMessageMarginX = 20, kMessageMarginY = 14;

// The notice card's face, from its top left corner, around a message `textHeight` high (the card
// is drawn to fit each message).
void drawMessageCard(platform::Graphics& g, double textHeight);

// Defines the symbols (replacing stand-in art of the same names). Safe to call more than once.
void registerLoadScreenArt();

}  // namespace editor
