#pragma once
// What an audio output does for SoundMixer. Called on the main thread only; plays are named by
// ids that are never reused.
#include "platform/sound/Sound.h"

#include <cstdint>
#include <vector>

namespace platform {

using PlayId = std::uint64_t;

struct PlayRequest {
    PlayId id;
    std::shared_ptr<const SoundData> sound;
    double startMs;  // within the sound
    int plays;       // at least 1
    double volume;   // 0..1
    double nowMs;    // runtime clock
};

class MixerBackend {
public:
    virtual ~MixerBackend() = default;
    virtual const char* name() const = 0;
    virtual void start(const PlayRequest& request) = 0;
    virtual void setVolume(PlayId id, double volume) = 0;
    // Stopped plays are never reported as finished.
    virtual void stop(PlayId id) = 0;
    virtual void stopAll() = 0;
    // Plays that have ended by themselves since the last call, in the order they ended.
    virtual std::vector<PlayId> takeFinished(double nowMs) = 0;
};

// Plays nothing, and ends each play after its length on the runtime clock.
class SilentMixer : public MixerBackend {
public:
    const char* name() const override { return "silent"; }
    void start(const PlayRequest& request) override;
    void setVolume(PlayId, double) override {}
    void stop(PlayId id) override;
    void stopAll() override { ends_.clear(); }
    std::vector<PlayId> takeFinished(double nowMs) override;

private:
    std::vector<std::pair<double, PlayId>> ends_;  // (end time, play)
};

}  // namespace platform
