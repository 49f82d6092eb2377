#pragma once
// The level select's art: the panel `levelView` with its step, play and close buttons, the
// progress bar (pointer, unlocked marker, level text, tap area) and the play hint.
namespace shell::art {

// Width of the level text's box, centred on the pointer by the screen.
inline constexpr double kLevelTextWidth = 96;

// The panel's layout y: it hangs this far above the stage's top. The screen lays the preview
// out in the panel's space at the level's own origin, so on the stage the preview stands that
// much higher, clear of the controls under it; the panel's own art is drawn that much lower.
inline constexpr double kLevelViewY = -24;

void registerLevelSelectArt();

}  // namespace shell::art
