/*
 * Synthesizes single notes by adding sine waves, shaping their loudness and softening some of them
 * with a low-pass. Plucks, bass and bells go through struck(), which gives each partial its own
 * decay; pads are built separately from steady harmonics under one envelope. Pads also draw from
 * the caller's Rng, so the order in which they are made affects their sound.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

struct Partial {
    double ratio, amplitude, decaySeconds;
};

// Sum of exponentially decaying partials after a short attack.
Buffer struck(double hz, const std::vector<Partial>& partials, double seconds, double attack) {
    Buffer out(size_t(secondsToSamples(seconds)), 0.0f);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // Partials close to half the sample rate are left out, as they would fold back as false
        // tones. For note 96 (about 2093 Hz) the limit of 9922.5 Hz drops a 5.43 ratio but keeps
        // 4.07.
        if (f >= kSampleRate * 0.45) continue;
        const double step = 2 * kPi * f / kSampleRate;
        // Per-sample factor that brings the partial down to 1/e, about 37%, after decaySeconds.
        const double fall = std::exp(-1.0 / (p.decaySeconds * kSampleRate));
        double env = p.amplitude, phase = 0;
        for (float& s : out) {
            s += float(env * std::sin(phase));
            phase += step;
            env *= fall;
        }
    }
    const long a = secondsToSamples(attack);
    for (long i = 0; i < a && i < long(out.size()); ++i) {
        const double r = double(i) / double(a);
        // Smoothstep ramp, flat at both ends: a quarter of the way in, the gain is about 0.16.
        out[size_t(i)] *= float(r * r * (3 - 2 * r));
    }
    fadeEdges(out, 0, 0.02);
    return out;
}

}  // namespace

Buffer padNote(double midiNote, double holdSeconds, double releaseSeconds, Rng& rng) {
    const double attack = 1.1;
    const double total = holdSeconds + releaseSeconds;
    Buffer out(size_t(secondsToSamples(total)), 0.0f);
    const double base = midiToHz(midiNote);
    // Two copies 9 cents apart beat slowly against each other, about 2.3 times a second at 440 Hz.
    for (double cents : {-5.0, 4.0}) {
        const double hz = base * std::pow(2.0, cents / 1200.0);
        for (int h = 1; h <= 7; ++h) {
            const double f = hz * h;
            if (f >= kSampleRate * 0.45) break;
            const double amp = 0.5 / std::pow(double(h), 1.6);
            const double step = 2 * kPi * f / kSampleRate;
            // Random starting phases keep the harmonics from all peaking together at the first
            // sample.
            double phase = rng.uniform() * 2 * kPi;
            for (float& s : out) {
                s += float(amp * std::sin(phase));
                phase += step;
            }
        }
    }
    // Swell in, hold with a slow shimmer, then release.
    const double shimmerHz = 0.15 + 0.1 * rng.uniform();
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        double env = t < attack ? std::sin(0.5 * kPi * t / attack) : 1.0;
        // The release reaches only e^-4, about 2%, so the closing fadeEdges takes it the rest of
        // the way to 0.
        if (t > holdSeconds) env *= std::exp(-4.0 * (t - holdSeconds) / releaseSeconds);
        env *= 1.0 - 0.12 * (0.5 + 0.5 * std::sin(2 * kPi * shimmerHz * t));
        out[i] *= float(env);
    }
    Biquad soften;
    soften.lowpass(1400, 0.6);
    for (float& s : out) s = soften.process(s);
    fadeEdges(out, 0, 0.05);
    return out;
}

Buffer pluckNote(double midiNote, double velocity) {
    const double hz = midiToHz(midiNote);
    Buffer out = struck(hz,
                        {{1.0, 1.0, 0.9}, {2.0, 0.30, 0.40}, {3.0, 0.10, 0.22},
                         {4.2, 0.05, 0.10}, {5.4, 0.03, 0.06}},
                        2.6, 0.004);
    Biquad soften;
    soften.lowpass(3200, 0.707);
    for (float& s : out) s = soften.process(s) * float(velocity);
    return out;
}

Buffer bassNote(double midiNote, double seconds) {
    const double hz = midiToHz(midiNote);
    Buffer out = struck(hz, {{1.0, 1.0, 2.4}, {2.0, 0.25, 1.0}, {3.0, 0.06, 0.5}}, seconds, 0.03);
    // Comes on top of the 20 ms fade in struck(). A 1.8 s note fades over the capped 0.4 s, a 0.9
    // s note over 0.3 s.
    fadeEdges(out, 0, std::min(0.4, seconds / 3));
    return out;
}

Buffer bellNote(double midiNote, double seconds) {
    const double hz = midiToHz(midiNote);
    return struck(hz,
                  {{1.0, 1.0, 0.70}, {2.0, 0.45, 0.40}, {3.0, 0.20, 0.25},
                   {4.07, 0.16, 0.18}, {5.43, 0.06, 0.10}},
                  seconds, 0.002);
}

}  // namespace soundgen
