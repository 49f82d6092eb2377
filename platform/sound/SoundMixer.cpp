/*
 * Keeps one MixerRun per run, which pairs the audio backend with a table of the channels it plays.
 * Starting a sound enters its channel in both under one id, and a stop takes it out of both. Once
 * per frame the pump asks the backend which ids have finished, and those channels are completed
 * and dispatch their event. Channels point back weakly, so they may outlive the run and then no
 * longer reach a backend.
 */
#include "platform/Runtime.h"
#include "platform/sound/MixerBackend.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

class MixerRun {
public:
    std::unique_ptr<MixerBackend> backend = std::make_unique<SilentMixer>();
    std::map<PlayId, SoundChannelPtr> playing;  // holds channels until they end
    PlayId nextId = 1;
    // Ends plays once per frame, during the frame event (an off-list listener).
    EventDispatcher framePump;

    // Channels the game still holds outlive the run, so they are marked Stopped here; otherwise
    // isPlaying() would stay true for good.
    ~MixerRun() {
        backend->stopAll();
        for (auto& [id, channel] : playing) channel->state_ = SoundChannel::State::Stopped;
    }
};

namespace {

struct MixerSlot {
    std::shared_ptr<MixerRun> mixer = std::make_shared<MixerRun>();
};

double nowMs() { return Runtime::current() ? Runtime::current()->timeMs() : 0; }

// The mixer of the current run, or null when no run is live.
MixerRun* liveMixer() {
    RunContext* run = RunContext::current();
    return run ? run->get<MixerSlot>().mixer.get() : nullptr;
}

MixerRun& state() { return *runState<MixerSlot>("a sound").mixer; }

}  // namespace

SoundChannelPtr SoundMixer::start(const std::shared_ptr<const SoundData>& data, double startMs,
                                  int loops, const SoundTransform& transform) {
    auto& s = state();
    if (!s.framePump.hasEventListener(Event::ENTER_FRAME))
        s.framePump.addEventListener(Event::ENTER_FRAME, ListenerKey::tagged(&s, "sound ends"),
                                     [](Event&) { finishPlays(); });
    auto channel = std::make_shared<SoundChannel>();
    // The channel is still Idle, so this clamps the volume without calling the backend, which does
    // not know the id yet.
    channel->setSoundTransform(transform);
    double length = data ? data->lengthMs : 0;
    channel->lengthMs_ = length;
    // std::clamp lets NaN through, hence the check before it. An offset past the end becomes the
    // length, which leaves loops of 0 ms.
    channel->startMs_ = std::isnan(startMs) ? 0 : std::clamp(startMs, 0.0, length);
    channel->plays_ = std::max(1, loops);
    channel->startedAtMs_ = nowMs();
    channel->playId_ = s.nextId++;
    channel->mixer_ = runState<MixerSlot>("a sound").mixer;
    channel->state_ = SoundChannel::State::Playing;
    // SilentMixer reads lengthMs through this pointer without a null check, so a Sound without
    // data gets an empty one.
    auto sound = data ? data : std::make_shared<const SoundData>();
    s.backend->start({channel->playId_, sound, channel->startMs_, channel->plays_,
                      channel->transform_.volume, channel->startedAtMs_});
    s.playing[channel->playId_] = channel;
    return channel;
}

void SoundMixer::stop(SoundChannel& channel) {
    auto mixer = channel.mixer_.lock();  // none once its run has ended
    if (!mixer) return;
    mixer->backend->stop(channel.playId_);
    mixer->playing.erase(channel.playId_);  // may release the channel: nothing touches it after
}

void SoundMixer::applyVolume(const SoundChannel& channel) {
    if (auto mixer = channel.mixer_.lock())
        mixer->backend->setVolume(channel.playId_, channel.transform_.volume);
}

void SoundMixer::stopAll() {
    MixerRun* live = liveMixer();
    if (!live) return;
    auto& s = *live;
    // The moved table keeps the channels alive until their end state is set, even those nobody
    // else holds.
    auto playing = std::move(s.playing);
    s.playing.clear();
    s.backend->stopAll();
    for (auto& [id, channel] : playing) {
        channel->endPosition_ = channel->position();
        channel->state_ = SoundChannel::State::Stopped;
    }
}

void SoundMixer::finishPlays() {
    auto& s = state();
    double now = nowMs();
    for (PlayId id : s.backend->takeFinished(now)) {
        auto it = s.playing.find(id);
        if (it == s.playing.end()) continue;  // stopped meanwhile
        // A hold of its own: the erase below may drop the last other one, and the channel must
        // live through its listeners.
        SoundChannelPtr channel = it->second;
        s.playing.erase(it);
        channel->endPosition_ = channel->lengthMs_;
        channel->state_ = SoundChannel::State::Completed;
        Event complete(Event::SOUND_COMPLETE);
        channel->dispatchEvent(complete);
    }
}

void SoundMixer::useSilent() { useBackend(std::make_unique<SilentMixer>()); }

void SoundMixer::useBackend(std::unique_ptr<MixerBackend> backend) {
    if (!RunContext::current()) return;  // no run: nothing to play through
    // Comes before the swap, as the new backend knows none of the ids now playing.
    stopAll();
    state().backend = std::move(backend);
}

const char* SoundMixer::backendName() {
    MixerRun* live = liveMixer();
    return live ? live->backend->name() : "none";
}

std::size_t SoundMixer::playingCount() {
    MixerRun* live = liveMixer();
    return live ? live->playing.size() : 0;
}

}  // namespace platform
