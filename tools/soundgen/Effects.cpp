#include "Instruments.h"
#include "Sounds.h"

#include <cmath>

namespace soundgen {

Buffer makeClick() {
    Buffer out(size_t(secondsToSamples(0.09)), 0.0f);
    // Two damped tones (a small wooden tap) and a breath of noise on the attack.
    Rng rng(3);
    Biquad air;
    air.bandpass(3200, 1.2);
    double phase = 0, upper = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // The pitch falls a little at the start, which makes a "tock" rather than a beep.
        const double hz = 1150 + 500 * std::exp(-t / 0.006);
        phase += 2 * kPi * hz / kSampleRate;
        upper += 2 * kPi * 2.17 * hz / kSampleRate;
        const double body = std::sin(phase) * std::exp(-t / 0.012) +
                            0.3 * std::sin(upper) * std::exp(-t / 0.005);
        const double noise = air.process(float(rng.noise())) * std::exp(-t / 0.003);
        out[i] = float(body + 0.6 * noise);
    }
    Biquad soften;
    soften.lowpass(4500, 0.707);
    processOnce(out, [&](float s) { return soften.process(s); });
    fadeEdges(out, 0.0005, 0.02);
    removeDc(out);
    normalize(out, 0.8f);
    return out;
}

Buffer makeSlide() {
    const double seconds = 0.42;
    Buffer out(size_t(secondsToSamples(seconds)), 0.0f);
    Rng rng(11);
    Biquad band;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double r = t / seconds;
        // Air rushing past: band-passed noise whose centre rises, then settles.
        const double centre = 450 * std::pow(4.0, std::sin(kPi * 0.5 * std::min(1.0, r * 1.6)));
        if (i % 32 == 0) band.bandpass(centre, 1.8);
        const double env = std::pow(std::sin(kPi * std::min(1.0, r / 0.3) * 0.5), 2) *
                           std::pow(1 - r, 1.5);
        // A faint rising tone underneath gives the slide its direction.
        phase += 2 * kPi * (300 + 220 * r) / kSampleRate;
        out[i] = float(env * (band.process(float(rng.noise())) * 1.6 + 0.12 * std::sin(phase)));
    }
    Biquad soften;
    soften.lowpass(3600, 0.707);
    processOnce(out, [&](float s) { return soften.process(s); });
    processOnce(out, makeReverb(0.2, 0.6));
    fadeEdges(out, 0.002, 0.04);
    removeDc(out);
    normalize(out, 0.8f);
    return out;
}

Buffer makeChime() {
    Buffer out(size_t(secondsToSamples(1.6)), 0.0f);
    // E5 G5 C6 E6, each a step later and a little louder, then a soft sparkle on top.
    const int notes[] = {76, 79, 84, 88};
    for (int k = 0; k < 4; ++k)
        addAt(out, bellNote(notes[k], 1.3), secondsToSamples(0.085 * k), float(0.6 + 0.13 * k));
    addAt(out, bellNote(96, 0.8), secondsToSamples(0.34), 0.18f);
    Biquad soften;
    soften.lowpass(7000, 0.707);
    processOnce(out, [&](float s) { return soften.process(s); });
    processOnce(out, makeEcho(0.17, 0.25, 0.25, 3500));
    processOnce(out, makeReverb(0.22, 0.8));
    fadeEdges(out, 0.001, 0.25);
    removeDc(out);
    normalize(out, 0.85f);
    return out;
}

}  // namespace soundgen
