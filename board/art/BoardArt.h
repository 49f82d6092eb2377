#pragma once
// The art of the board's symbols: cubes, master cube, arrows, the play layer and its controls,
// confetti, the axis view and the hammer panel.

namespace board::art {

// Defines every board symbol. Safe to call more than once.
void registerBoardArt();

}  // namespace board::art
