#pragma once
// The level select's art: the panel `levelView` with its step, play and close buttons, the
// progress bar (pointer, unlocked marker, level text, tap area) and the play hint.
namespace shell::art {

// Width of the level text's box, centred on the pointer by the screen.
inline constexpr double kLevelTextWidth = 96;

void registerLevelSelectArt();

}  // namespace shell::art
