#pragma once
// Keeps the dialogs on the stage one at a time: a dialog shown while another is up waits, and
// comes up a moment after the one before it has gone, however it went.
#include "platform/display/Shapes.h"
#include "platform/display/Stage.h"

#include <string>

namespace platform {

// The pause between one dialog going and the next coming up.
inline constexpr double kDialogPauseMs = 400;

// Puts the dialog on the stage now when none is up and none waits; else it waits its turn.
void presentDialog(Stage& stage, const SpritePtr& dialog);
// Takes a dialog out of the waiting line; false when it was not waiting.
bool withdrawDialog(const SpritePtr& dialog);
// Whether the player has seen the dialog: it came up in an earlier frame, which was drawn. A
// touch delivered in the frame it came up in was made before it could be seen, and must not act
// on it.
bool dialogSeen(const Sprite& dialog);
// Whether a dialog of that name is up or waiting.
bool dialogUpOrWaiting(const Stage& stage, const std::string& name);

}  // namespace platform
