/*
 * Generates noise, filters samples, builds echo and reverb, and mixes and levels whole buffers.
 * Effects are closures that take one sample and return one; processOnce or processLooped feeds a
 * buffer through them in order. Copies of an echo or reverb closure share one delay memory through
 * a shared pointer, so an independent sound needs a newly made closure.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace soundgen {

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double Rng::uniform() {
    // Each xorshift step is reversible, so a nonzero state never becomes 0, where it would stay
    // stuck. The result therefore lies strictly between 0 and 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 4294967296.0;
}

void Biquad::setCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here spares process() that term. The sample history is left alone, so a
    // filter can be retuned in mid-stream, as makeSlide does every 32 samples.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::lowpass(double freq, double q) {
    // Needs q above 0 and freq between 0 and half the sample rate: alpha must stay positive or the
    // feedback grows without limit.
    const double w = 2 * kPi * freq / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    setCoefficients((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double freq, double q) {
    const double w = 2 * kPi * freq / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    setCoefficients((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double freq, double q) {
    const double w = 2 * kPi * freq / kSampleRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    setCoefficients(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return float(y);
}

void processLooped(Buffer& buffer, Processor processor, int warmPasses) {
    // The warm passes discard their output and only fill the processor's memory, so the tail from
    // the buffer's end is already sounding when the kept pass starts.
    for (int pass = 0; pass < warmPasses; ++pass)
        for (float s : buffer) processor(s);
    processOnce(buffer, std::move(processor));
}

void processOnce(Buffer& buffer, Processor processor) {
    for (float& s : buffer) s = processor(s);
}

namespace {

class DelayLine {
public:
    explicit DelayLine(long length) : data_(size_t(std::max(1L, length)), 0.0f) {}
    // Reading before writing gives the sample stored one full length ago; the slot is then
    // overwritten.
    float read() const { return data_[pos_]; }
    void write(float v) {
        data_[pos_] = v;
        pos_ = (pos_ + 1) % data_.size();
    }

private:
    std::vector<float> data_;
    size_t pos_ = 0;
};

}  // namespace

Processor makeEcho(double delaySeconds, double feedback, double mix, double toneHz) {
    auto line = std::make_shared<DelayLine>(secondsToSamples(delaySeconds));
    auto tone = std::make_shared<Biquad>();
    tone->lowpass(toneHz, 0.707);
    return [=](float x) {
        const float delayed = line->read();
        // The low-pass sits inside the feedback loop, so each repeat is duller than the one
        // before.
        line->write(tone->process(x + float(feedback) * delayed));
        return x + float(mix) * delayed;
    };
}

Processor makeReverb(double wet, double size) {
    struct State {
        std::vector<DelayLine> combs, allpasses;
        std::vector<float> combLow;
        double feedback = 0.8, damp = 0.3;
    };
    auto s = std::make_shared<State>();
    // Mutually prime lengths (in samples at 22050 Hz) keep the echoes from lining up.
    for (long len : {743L, 797L, 863L, 929L}) s->combs.emplace_back(long(len * size));
    for (long len : {151L, 55L}) s->allpasses.emplace_back(len);
    s->combLow.assign(s->combs.size(), 0.0f);
    return [s, wet](float x) {
        float sum = 0;
        for (size_t i = 0; i < s->combs.size(); ++i) {
            const float out = s->combs[i].read();
            // This one-pole low-pass has a gain of at most 1, so the loop gain stays within 0.8
            // and the tail dies away.
            s->combLow[i] = float(out * (1 - s->damp) + s->combLow[i] * s->damp);
            s->combs[i].write(x + float(s->feedback) * s->combLow[i]);
            sum += out;
        }
        float y = sum * 0.25f;
        for (auto& ap : s->allpasses) {
            const float buffered = ap.read();
            const float in = y + 0.5f * buffered;
            ap.write(in);
            y = buffered - 0.5f * in;
        }
        return x + float(wet) * y;
    };
}

void addWrapped(Buffer& dest, const Buffer& src, long offset, float gain) {
    if (dest.empty()) return;
    const long n = long(dest.size());
    // The second modulo brings negative offsets into range: with n = 10, offset -3 becomes 7.
    long at = ((offset % n) + n) % n;
    for (float s : src) {
        dest[size_t(at)] += gain * s;
        if (++at == n) at = 0;
    }
}

void addAt(Buffer& dest, const Buffer& src, long offset, float gain) {
    for (size_t i = 0; i < src.size(); ++i) {
        const long at = offset + long(i);
        // A negative offset drops the head of src in the same way as the tail.
        if (at >= 0 && at < long(dest.size())) dest[size_t(at)] += gain * src[i];
    }
}

void removeDc(Buffer& buffer) {
    if (buffer.empty()) return;
    double mean = 0;
    for (float s : buffer) mean += s;
    mean /= double(buffer.size());
    for (float& s : buffer) s = float(s - mean);
}

void normalize(Buffer& buffer, float peak) {
    float top = 0;
    for (float s : buffer) top = std::max(top, std::fabs(s));
    // Silence has no peak to scale by and would divide by zero.
    if (top <= 0) return;
    for (float& s : buffer) s *= peak / top;
}

void fadeEdges(Buffer& buffer, double inSeconds, double outSeconds) {
    const long n = long(buffer.size());
    const long in = std::min(n, secondsToSamples(inSeconds));
    const long out = std::min(n, secondsToSamples(outSeconds));
    for (long i = 0; i < in; ++i) buffer[size_t(i)] *= float(i) / float(in);
    // Counts back from the end, so the last sample becomes exactly 0. A length of 0 skips the loop
    // and its division.
    for (long i = 0; i < out; ++i) buffer[size_t(n - 1 - i)] *= float(i) / float(out);
}

}  // namespace soundgen
