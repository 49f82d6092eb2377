/*
 * Sound hands its shared data to SoundMixer to play, while a channel works out its position from
 * the runtime clock and passes volume changes and stops on to the mixer.
 */
#include "platform/Runtime.h"
#include "platform/sound/Sound.h"

#include <algorithm>
#include <cmath>

namespace platform {

const std::string& Sound::className() const {
    static const std::string none;
    return data_ ? data_->className : none;
}

SoundChannelPtr Sound::play(double startMs, int loops, const SoundTransform& transform) const {
    return SoundMixer::start(data_, startMs, loops, transform);
}

double SoundChannel::position() const {
    switch (state_) {
        case State::Idle: return 0;
        case State::Stopped:
        case State::Completed: return endPosition_;
        case State::Playing: break;
    }
    double elapsed = (Runtime::current() ? Runtime::current()->timeMs() : 0) - startedAtMs_;
    // With length 1000, start 200, 3 plays and 1900 ms elapsed, a loop lasts 800, so fmod gives
    // 300 and the position is 500; from 2400 ms on it is 1000.
    double loopMs = lengthMs_ - startMs_;
    if (loopMs <= 0 || elapsed >= loopMs * plays_) return lengthMs_;
    return startMs_ + std::fmod(std::max(0.0, elapsed), loopMs);
}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    double v = transform.volume;
    transform_.volume = std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0);
    if (state_ == State::Playing) SoundMixer::applyVolume(*this);
}

void SoundChannel::stop() {
    if (state_ != State::Playing) return;
    // Read while still Playing, since position() returns the stored endPosition_ once the state
    // changes.
    endPosition_ = position();
    state_ = State::Stopped;
    SoundMixer::stop(*this);  // last: the mixer may drop its hold on this channel
}

}  // namespace platform
