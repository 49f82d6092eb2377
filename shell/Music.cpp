// Music and effects of the root: the looping track, its per-frame fades, activation, effects.
#include "platform/Platform.h"
#include "shell/MainTimeline.h"

#include <stdexcept>

namespace shell {

using platform::Event;
using platform::SoundMixer;

namespace {

constexpr double kMusicVolume = 0.4;
constexpr double kFadeStep = 0.01;
constexpr double kEffectVolume = 0.4;
constexpr double kStartMs = 1;  // every sound starts 1 ms in and plays once
constexpr int kPlays = 1;

// The fades and activation listen on the stage, which exists before the root is placed on it.
platform::Stage& theStage() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) throw std::runtime_error("no runtime");
    return rt->stage();
}

// The music channel exists from start-up on; without it a music step ends with an error.
platform::SoundChannel& channel(const platform::SoundChannelPtr& c) {
    if (!c) throw std::runtime_error("the sounds are not set up");
    return *c;
}

}  // namespace

void MainTimeline::playSound() {
    SoundMixer::stopAll();
    if (soundMusic == 1) stt = bgSound.play(kStartMs, kPlays, sT);
    channel(stt).removeEventListener(Event::SOUND_COMPLETE, this, &MainTimeline::bitti);
    stt->addEventListener(Event::SOUND_COMPLETE, this, &MainTimeline::bitti);
}

void MainTimeline::bitti(Event&) {
    platform::System::gc();
    playSound();
}

void MainTimeline::sesBaslat(Event&) {
    ++soundCount;
    if (soundCount % 2 == 0) {
        sT.volume += kFadeStep;
        channel(stt).setSoundTransform(sT);
    }
    if (sT.volume >= kMusicVolume) {
        theStage().removeEventListener(Event::ENTER_FRAME, this, &MainTimeline::sesBaslat);
        soundCount = 0;
    }
}

void MainTimeline::sustur(Event&) {
    ++soundCount;
    if (soundCount % 2 == 0) {
        sT.volume -= kFadeStep;
        channel(stt).setSoundTransform(sT);
    }
    if (sT.volume <= 0) {
        theStage().removeEventListener(Event::ENTER_FRAME, this, &MainTimeline::sustur);
        SoundMixer::stopAll();
        soundCount = 0;
    }
}

void MainTimeline::startMusicWithFadeIn() {
    if (soundMusic != 1) return;
    auto& stage = theStage();
    stage.removeEventListener(Event::ENTER_FRAME, this, &MainTimeline::sustur);
    playSound();
    stage.addEventListener(Event::ENTER_FRAME, this, &MainTimeline::sesBaslat);
}

void MainTimeline::fadeMusicOut() {
    auto& stage = theStage();
    stage.removeEventListener(Event::ENTER_FRAME, this, &MainTimeline::sesBaslat);
    stage.addEventListener(Event::ENTER_FRAME, this, &MainTimeline::sustur);
}

void MainTimeline::aktif(Event&) {
    // Both play screens bring their music back.
    if (soundMusic == 1 && (currentFrame() == 4 || currentFrame() == 8)) {
        startMusicWithFadeIn();
    } else {
        SoundMixer::stopAll();
    }
}

void MainTimeline::deaktif(Event&) {
    if (soundMusic == 1) fadeMusicOut();
}

void MainTimeline::clickEffect() {
    if (soundFX == 1) sttClick = clickSound.play(kStartMs, kPlays, sTClick);
}

void MainTimeline::slideEffect() {
    if (soundFX != 1) return;
    sTKayma.volume = kEffectVolume;
    sttKayma = kaymaSound.play(kStartMs, kPlays, sTKayma);
}

void MainTimeline::winEffect() {
    if (soundFX != 1) return;
    sTKayma.volume = kEffectVolume;
    sttKayma = trueSound.play(kStartMs, kPlays, sTKayma);
}

}  // namespace shell
