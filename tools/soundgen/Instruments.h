#pragma once
// The voices the sounds are made of. Each returns one note, starting at sample 0.
#include "Dsp.h"

namespace soundgen {

// Warm sustained chord tone: detuned harmonics, slow swell, long release.
Buffer padNote(double midiNote, double holdSeconds, double releaseSeconds, Rng& rng);
// Soft mallet pluck (kalimba-like): a few partials dying away at different rates.
Buffer pluckNote(double midiNote, double velocity);
// Round low note that fades over its length.
Buffer bassNote(double midiNote, double seconds);
// Bright bell with a slightly inharmonic shimmer.
Buffer bellNote(double midiNote, double seconds);

}  // namespace soundgen
