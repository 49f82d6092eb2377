#pragma once
// The game's four sounds.
#include "Wav.h"

namespace soundgen {

// Calm background loop (40 s, seamless): pad chords, soft bass, plucked pentatonic melody.
Buffer makeMusicLoop();
// Soft short tick for buttons.
Buffer makeClick();
// Short airy slide for the cube's moves.
Buffer makeSlide();
// Bright rising chime for a solved level.
Buffer makeChime();

}  // namespace soundgen
