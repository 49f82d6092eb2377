// Sound output through SDL2_mixer. Each play gets a free mixer channel and a do-nothing effect
// whose "done" callback carries the play's id: SDL_mixer calls it from the audio thread when the
// channel ends (or inside Mix_HaltChannel), and all it does is queue the id. The main thread
// takes the queue once per frame, so no game code ever runs on the audio thread.
#include "platform/Trace.h"
#include "platform/sound/MixerBackend.h"
#include "platform/sound/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <map>
#include <mutex>
#include <string_view>

namespace platform {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

// Filled on the audio thread, emptied on the main thread.
struct DoneQueue {
    std::mutex mutex;
    std::vector<PlayId> ids;
};
DoneQueue& doneQueue() {
    static DoneQueue* q = new DoneQueue;  // outlives any audio callback
    return *q;
}

void SDLCALL passThrough(int, void*, int, void*) {}

void SDLCALL playDone(int, void* udata) {
    auto& q = doneQueue();
    std::lock_guard lock(q.mutex);
    q.ids.push_back(PlayId(reinterpret_cast<std::uintptr_t>(udata)));
}

int mixVolume(double volume) { return int(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)); }

// Keeps standard error shut while it lives: the sound system prints lines of its own when there
// is no device, and the game's one-line note says it already.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

class SdlMixer : public MixerBackend {
public:
    static std::unique_ptr<SdlMixer> open(std::string& error) {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return nullptr;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        auto mixer = std::unique_ptr<SdlMixer>(new SdlMixer);
        Mix_QuerySpec(&mixer->frequency_, &mixer->format_, &mixer->channels_);
        mixer->channelCount_ = Mix_AllocateChannels(kFirstChannels);
        return mixer;
    }

    ~SdlMixer() override {
        Mix_HaltChannel(-1);
        plays_.clear();
        for (auto& [data, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::lock_guard lock(doneQueue().mutex);
        doneQueue().ids.clear();
    }

    const char* name() const override { return "sdl"; }

    void start(const PlayRequest& r) override {
        Mix_Chunk* whole = chunkFor(r.sound);
        int channel = whole ? freeChannel() : -1;
        std::uint32_t offset = whole ? byteOffset(r.startMs, whole->alen) : 0;
        if (channel < 0 || offset >= whole->alen) {
            timed_.start(r);  // nothing to hear, but it still ends on time
            return;
        }
        auto view = std::make_unique<Mix_Chunk>();
        view->allocated = 0;
        view->abuf = whole->abuf + offset;
        view->alen = whole->alen - offset;
        view->volume = MIX_MAX_VOLUME;
        Mix_Volume(channel, mixVolume(r.volume));
        void* tag = reinterpret_cast<void*>(std::uintptr_t(r.id));
        if (!Mix_RegisterEffect(channel, passThrough, playDone, tag)) {
            timed_.start(r);
            return;
        }
        if (Mix_PlayChannel(channel, view.get(), r.plays - 1) < 0) {
            Mix_UnregisterEffect(channel, passThrough);  // queues the id; it is not in plays_
            timed_.start(r);
            return;
        }
        plays_[r.id] = Play{channel, std::move(view)};
    }

    void setVolume(PlayId id, double volume) override {
        if (auto it = plays_.find(id); it != plays_.end())
            Mix_Volume(it->second.channel, mixVolume(volume));
    }

    void stop(PlayId id) override {
        auto it = plays_.find(id);
        if (it == plays_.end()) {
            timed_.stop(id);
            return;
        }
        Mix_HaltChannel(it->second.channel);  // the chunk is out of use once this returns
        plays_.erase(it);
    }

    void stopAll() override {
        Mix_HaltChannel(-1);
        plays_.clear();
        timed_.stopAll();
    }

    std::vector<PlayId> takeFinished(double nowMs) override {
        std::vector<PlayId> done;
        {
            auto& q = doneQueue();
            std::lock_guard lock(q.mutex);
            done.swap(q.ids);
        }
        std::erase_if(done, [&](PlayId id) { return plays_.erase(id) == 0; });
        for (PlayId id : timed_.takeFinished(nowMs)) done.push_back(id);
        return done;
    }

private:
    struct Play {
        int channel;
        std::unique_ptr<Mix_Chunk> view;  // a window into the sound's chunk, from the start offset
    };

    SdlMixer() = default;

    // The sound converted to the device format, made once per sound.
    Mix_Chunk* chunkFor(const std::shared_ptr<const SoundData>& sound) {
        if (!sound->pcm) return nullptr;
        auto it = chunks_.find(sound);
        if (it != chunks_.end()) return it->second;
        std::string wav = encodeWav(*sound->pcm);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        if (!chunk) trace("Sound", sound->className + ":", Mix_GetError(), "- playing silently");
        chunks_[sound] = chunk;
        return chunk;
    }

    std::uint32_t byteOffset(double startMs, std::uint32_t length) const {
        std::uint32_t frameBytes = std::uint32_t(SDL_AUDIO_BITSIZE(format_) / 8 * channels_);
        double frames = std::floor(startMs * frequency_ / 1000.0);
        double bytes = frames * frameBytes;
        return bytes >= length ? length : std::uint32_t(bytes);
    }

    // A channel whose play has ended is free even before the end is taken: its effect is gone
    // and the old id waits in the queue (registering an effect waits for the audio thread).
    int freeChannel() {
        for (;;) {
            for (int c = 0; c < channelCount_; ++c)
                if (!Mix_Playing(c)) return c;
            if (channelCount_ >= kMaxChannels) return -1;
            channelCount_ = Mix_AllocateChannels(channelCount_ * 2);
        }
    }

    int frequency_ = 44100;
    Uint16 format_ = MIX_DEFAULT_FORMAT;
    int channels_ = 2;
    int channelCount_ = 0;
    std::map<std::shared_ptr<const SoundData>, Mix_Chunk*> chunks_;
    std::map<PlayId, Play> plays_;
    SilentMixer timed_;  // plays that could not get a channel
};

}  // namespace

bool useSdlAudio() {
    if (std::string_view(SoundMixer::backendName()) == "sdl") return true;
    std::string error;
    auto mixer = SdlMixer::open(error);
    if (!mixer) {
        trace("Sound: no audio device (" + error + "); playing silently");
        SoundMixer::useSilent();
        return false;
    }
    SoundMixer::useBackend(std::move(mixer));
    return true;
}

}  // namespace platform
