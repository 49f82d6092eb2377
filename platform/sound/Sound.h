#pragma once
// Sounds of the game: sound classes by name, channels with a volume and a completion event, and
// the mixer's stop-all. Everything here runs on the main thread; completions are dispatched
// during the frame event of a Runtime step.
//
//   Sounds::defineClass("click", "sounds/click.wav");
//   Sound click = Sounds::create("click");
//   auto channel = click.play(1, 1, SoundTransform(0.4));
//   channel->addEventListener(Event::SOUND_COMPLETE, this, &Screen::clickDone);
//   SoundTransform t = channel->soundTransform();
//   t.volume += 0.1;
//   channel->setSoundTransform(t);   // takes effect now
//   SoundMixer::stopAll();           // no completion events
#include "platform/events/EventDispatcher.h"
#include "platform/sound/Pcm.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class MixerRun;

struct SoundTransform {
    SoundTransform(double v = 1) : volume(v) {}
    double volume;  // 0 silent .. 1 full; a channel clamps it when the transform is assigned
};

// The samples of a sound class; no samples means a silent sound that still lasts lengthMs.
struct SoundData {
    std::string className;
    std::shared_ptr<const PcmData> pcm;
    double lengthMs = 0;
};

// One playing of a sound. Dispatches Event::SOUND_COMPLETE when it ends by itself after its
// last loop; never after stop() or SoundMixer::stopAll().
class SoundChannel : public EventDispatcher {
public:
    SoundChannel() = default;  // an idle channel: plays nothing and never completes

    bool isPlaying() const { return state_ == State::Playing; }
    // Milliseconds into the sound (from its start, not the start offset); kept after a stop.
    double position() const;
    SoundTransform soundTransform() const { return transform_; }
    // Applies the volume at once, clamped to 0..1 (NaN counts as 0).
    void setSoundTransform(const SoundTransform& transform);
    void stop();

private:
    friend class SoundMixer;
    friend class MixerRun;
    enum class State { Idle, Playing, Stopped, Completed };

    State state_ = State::Idle;
    std::uint64_t playId_ = 0;
    SoundTransform transform_;
    double startedAtMs_ = 0;  // runtime clock when it started
    double startMs_ = 0;      // offset into the sound
    double lengthMs_ = 0;     // of the whole sound
    int plays_ = 1;
    double endPosition_ = 0;  // position once stopped or completed
    std::weak_ptr<MixerRun> mixer_;  // the run's mixer that plays it
};
using SoundChannelPtr = std::shared_ptr<SoundChannel>;

// A sound of some class: a cheap handle to shared samples.
class Sound {
public:
    Sound() = default;  // silent and 0 ms long
    explicit Sound(std::shared_ptr<const SoundData> data) : data_(std::move(data)) {}

    double length() const { return data_ ? data_->lengthMs : 0; }
    const std::string& className() const;
    const std::shared_ptr<const SoundData>& data() const { return data_; }

    // Plays from `startMs` (clamped into the sound) `loops` times (0 and 1 both play once; each
    // loop goes back to `startMs`). Always returns a channel, a silent one without audio output.
    SoundChannelPtr play(double startMs = 0, int loops = 0,
                         const SoundTransform& transform = {}) const;

private:
    std::shared_ptr<const SoundData> data_;
};

// Sound classes by name, as the game creates them.
class Sounds {
public:
    // A class whose samples come from a WAV file, relative to the asset folder unless absolute.
    // A missing or unreadable file makes a silent sound `fallbackLengthMs` long, with a trace line.
    static void defineClass(const std::string& className, const std::string& file,
                            double fallbackLengthMs = 1000);
    // A class whose samples are made in code.
    static void defineClass(const std::string& className, PcmData pcm);
    static bool has(const std::string& className);
    // A sound of the class; a file is read at the first create. Unknown classes throw
    // std::runtime_error.
    static Sound create(const std::string& className);

    // The folder that sound files are found in: the one set here, else the first "assets" folder
    // found beside the executable (or up to two folders above it), then in the source tree.
    // Empty when there is none.
    static void setAssetDirectory(const std::filesystem::path& folder);
    static std::filesystem::path assetDirectory();
};

class MixerBackend;

// The audio output of the current run: silent on the runtime's clock unless a backend is installed
// (the window program installs SDL audio, see platform/sound/SdlAudio.h). Without a live run
// there is nothing to stop or install.
class SoundMixer {
public:
    // Stops every channel; none of them dispatches a completion.
    static void stopAll();
    // Stops everything and installs the silent mixer / the given one.
    static void useSilent();
    static void useBackend(std::unique_ptr<MixerBackend> backend);
    static const char* backendName();
    static std::size_t playingCount();

private:
    friend class Sound;
    friend class SoundChannel;
    static SoundChannelPtr start(const std::shared_ptr<const SoundData>& data, double startMs,
                                 int loops, const SoundTransform& transform);
    static void stop(SoundChannel& channel);
    static void applyVolume(const SoundChannel& channel);
    static void finishPlays();
};

}  // namespace platform
