#include "Instruments.h"
#include "Sounds.h"

#include <vector>

namespace soundgen {

namespace {

constexpr double kBeatsPerMinute = 72;
constexpr int kBeats = 48;  // twelve bars of four
constexpr double kBeat = 60.0 / kBeatsPerMinute;

long beatToSample(double beat) { return secondsToSamples(beat * kBeat); }

struct Chord {
    double startBeat, beats;
    int root;                 // bass note
    std::vector<int> voices;  // pad notes
};

// Fmaj7 | Fmaj7 | Em7 | Am7 | Dm7 | Dm7 | G7sus4 | Gadd9 | Fmaj7 | Em7 | Dm7 | G7sus4 Gadd9
const std::vector<Chord> kChords = {
    {0, 8, 41, {53, 57, 60, 64}},  {8, 4, 40, {52, 55, 59, 62}},  {12, 4, 45, {55, 57, 60, 64}},
    {16, 8, 38, {53, 57, 60, 62}}, {24, 4, 43, {53, 55, 60, 62}}, {28, 4, 43, {55, 59, 62, 69}},
    {32, 4, 41, {53, 57, 60, 64}}, {36, 4, 40, {52, 55, 59, 62}}, {40, 4, 38, {53, 57, 60, 62}},
    {44, 2, 43, {53, 55, 60, 62}}, {46, 2, 43, {55, 59, 62, 69}},
};

struct Note {
    double beat;
    int pitch;
    double velocity = 1;
};

// Melody in C major pentatonic (C D E G A), one line per bar.
const std::vector<Note> kMelody = {
    {0, 76}, {1.5, 79, 0.7}, {2, 81}, {3, 76, 0.8},
    {4, 72}, {6.5, 74, 0.7}, {7, 76, 0.8},
    {8, 79}, {9.5, 76, 0.7}, {10, 74, 0.9},
    {12, 72}, {13, 76, 0.8}, {14, 81}, {15.5, 79, 0.7},
    {16, 81}, {18, 84, 0.9}, {19, 81, 0.8},
    {20, 79}, {21.5, 76, 0.7}, {22, 74, 0.9},
    {24, 74}, {25, 79, 0.8}, {26, 72, 0.9},
    {28, 74}, {31.5, 67, 0.6},
    {32, 69}, {33, 72, 0.8}, {34, 76, 0.9}, {35, 79, 0.8},
    {36, 79}, {38, 76, 0.8}, {39, 74, 0.8},
    {40, 72}, {41.5, 74, 0.7}, {42, 69, 0.9},
    {44, 72, 0.9}, {45, 74},
};

const Chord& chordAt(double beat) {
    for (const Chord& c : kChords)
        if (beat >= c.startBeat && beat < c.startBeat + c.beats) return c;
    return kChords.front();
}

Buffer padTrack(long length) {
    Buffer track(size_t(length), 0.0f);
    Rng rng(7);
    for (const Chord& c : kChords)
        for (int v : c.voices) {
            // Each chord swells in a little before its beat and rings over the next one.
            const double hold = c.beats * kBeat + 0.3;
            addWrapped(track, padNote(v, hold, 1.8, rng), beatToSample(c.startBeat - 0.35), 0.2f);
        }
    return track;
}

Buffer bassTrack(long length) {
    Buffer track(size_t(length), 0.0f);
    for (int bar = 0; bar < kBeats / 4; ++bar) {
        const double beat = bar * 4.0;
        const Chord& c = chordAt(beat);
        addWrapped(track, bassNote(c.root, 2.2 * kBeat), beatToSample(beat), 0.35f);
        const Chord& later = chordAt(beat + 2.5);
        addWrapped(track, bassNote(later.root + 7, 1.4 * kBeat), beatToSample(beat + 2.5), 0.15f);
    }
    return track;
}

Buffer pluckTrack(long length) {
    Buffer track(size_t(length), 0.0f);
    for (const Note& n : kMelody)
        addWrapped(track, pluckNote(n.pitch, n.velocity), beatToSample(n.beat), 0.5f);
    // A quiet off-beat arpeggio of the chord tones, an octave above the pad.
    int turn = 0;
    for (double beat = 0.5; beat < kBeats; beat += 1.0) {
        const Chord& c = chordAt(beat);
        const int voice = c.voices[size_t(turn++ % int(c.voices.size()))] + 12;
        addWrapped(track, pluckNote(voice, 0.8), beatToSample(beat), 0.13f);
    }
    return track;
}

}  // namespace

Buffer makeMusicLoop() {
    const long length = beatToSample(kBeats);
    Buffer plucks = pluckTrack(length);
    processLooped(plucks, makeEcho(0.75 * kBeat, 0.32, 0.35, 2600));

    Buffer mix = padTrack(length);
    addWrapped(mix, bassTrack(length), 0);
    addWrapped(mix, plucks, 0);
    processLooped(mix, makeReverb(0.28, 1.0));
    removeDc(mix);
    normalize(mix, 0.85f);
    return mix;
}

}  // namespace soundgen
