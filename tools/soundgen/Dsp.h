#pragma once
// Small signal-processing pieces: noise, filters, echo, reverb, level handling.
#include "Wav.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;

double midiToHz(double note);
inline long secondsToSamples(double s) { return long(s * kSampleRate + 0.5); }

// Deterministic noise so every run writes the same files.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 1) {}
    double uniform();  // 0..1
    double noise() { return uniform() * 2 - 1; }

private:
    uint32_t state_;
};

// Second-order filter (RBJ cookbook forms).
class Biquad {
public:
    void lowpass(double freq, double q);
    void highpass(double freq, double q);
    void bandpass(double freq, double q);
    float process(float x);

private:
    void setCoefficients(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A per-sample processor that keeps its own state.
using Processor = std::function<float(float)>;

// Runs the processor over the buffer as if it repeated forever, so the result loops seamlessly.
void processLooped(Buffer& buffer, Processor processor, int warmPasses = 2);
// Runs the processor once over the buffer.
void processOnce(Buffer& buffer, Processor processor);

// Feedback echo: dry + mix * (delayed signal with feedback).
Processor makeEcho(double delaySeconds, double feedback, double mix, double toneHz);
// Small room reverb (parallel combs into series all-passes), dry + wet.
Processor makeReverb(double wet, double size);

// Adds src into dest at offset; what runs past the end wraps to the start.
void addWrapped(Buffer& dest, const Buffer& src, long offset, float gain = 1);
// Adds src into dest at offset; what runs past the end is dropped.
void addAt(Buffer& dest, const Buffer& src, long offset, float gain = 1);

void removeDc(Buffer& buffer);
// Scales so the largest magnitude equals peak.
void normalize(Buffer& buffer, float peak);
// Short fades at both ends so a one-shot starts and stops without a click.
void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds);

}  // namespace soundgen
