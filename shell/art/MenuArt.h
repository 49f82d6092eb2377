#pragma once
// The main menu's art: the centre button with the logo, quick play, sound and colour panels and
// close button; the five menu items; the quick-play hint.
namespace shell::art {

// Where the root timeline lays the menu out (stage pixels).
inline constexpr double kMenuCentreY = 340;

void registerMenuArt();

}  // namespace shell::art
