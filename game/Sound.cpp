/*
 * Plays the looping music and the short effects. createSounds() must run first, since the music
 * steps throw on a null channel. playSound() starts the track and listens for its end, when
 * bitti() starts it again. The fades sesBaslat() and sustur() run on the stage's enter-frame event
 * and share sT and soundCount, so starting one removes the other's listener; otherwise both would
 * pull at the same volume.
 */
#include "game/Sound.h"

#include <stdexcept>

namespace game {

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

void Sound::createSounds() {
    using platform::Sounds;
    bgSound = Sounds::create("arkaplan");
    trueSound = Sounds::create("dogru");
    kaymaSound = Sounds::create("kayma");
    clickSound = Sounds::create("clickSoundd");
    sT = platform::SoundTransform(1);
    stt = std::make_shared<platform::SoundChannel>();
    sTKayma = platform::SoundTransform(1);
    sttKayma = std::make_shared<platform::SoundChannel>();
    sTClick = platform::SoundTransform(1);
    sttClick = std::make_shared<platform::SoundChannel>();
    sTClick.volume = 0.4;
    // The music begins silent, so the first fade-in climbs from 0.
    sT.volume = 0;
}

void Sound::playSound() {
    SoundMixer::stopAll();
    if (settings_.soundMusic() == 1) stt = bgSound.play(kStartMs, kPlays, sT);
    // With music off, stt is still the previous channel, which may already have this listener;
    // removing it first keeps a single registration.
    channel(stt).removeEventListener(Event::SOUND_COMPLETE, this, &Sound::bitti);
    stt->addEventListener(Event::SOUND_COMPLETE, this, &Sound::bitti);
}

void Sound::bitti(Event&) {
    platform::System::gc();
    playSound();
}

// The volume moves on every second frame only, by 0.01, so the climb from 0 to 0.4 takes about 40
// steps or 80 frames.
void Sound::sesBaslat(Event&) {
    ++soundCount;
    if (soundCount % 2 == 0) {
        sT.volume += kFadeStep;
        channel(stt).setSoundTransform(sT);
    }
    if (sT.volume >= kMusicVolume) {
        theStage().removeEventListener(Event::ENTER_FRAME, this, &Sound::sesBaslat);
        soundCount = 0;
    }
}

void Sound::sustur(Event&) {
    ++soundCount;
    if (soundCount % 2 == 0) {
        sT.volume -= kFadeStep;
        channel(stt).setSoundTransform(sT);
    }
    // Repeated steps of 0.01 need not land on exactly 0, hence <=. If the volume is already 0, the
    // first frame ends the fade.
    if (sT.volume <= 0) {
        theStage().removeEventListener(Event::ENTER_FRAME, this, &Sound::sustur);
        SoundMixer::stopAll();
        soundCount = 0;
    }
}

void Sound::startMusicWithFadeIn() {
    if (settings_.soundMusic() != 1) return;
    auto& stage = theStage();
    stage.removeEventListener(Event::ENTER_FRAME, this, &Sound::sustur);
    // The volume is not reset here: a fade-in that interrupts a fade-out climbs from the level
    // reached.
    playSound();
    stage.addEventListener(Event::ENTER_FRAME, this, &Sound::sesBaslat);
}

void Sound::fadeMusicOut() {
    auto& stage = theStage();
    stage.removeEventListener(Event::ENTER_FRAME, this, &Sound::sesBaslat);
    stage.addEventListener(Event::ENTER_FRAME, this, &Sound::sustur);
}

void Sound::clickEffect() {
    if (settings_.soundFX() == 1) sttClick = clickSound.play(kStartMs, kPlays, sTClick);
}

void Sound::slideEffect() {
    if (settings_.soundFX() != 1) return;
    sTKayma.volume = kEffectVolume;
    sttKayma = kaymaSound.play(kStartMs, kPlays, sTKayma);
}

// Shares its transform and channel with slideEffect(), so sttKayma refers to whichever of the two
// effects started last.
void Sound::winEffect() {
    if (settings_.soundFX() != 1) return;
    sTKayma.volume = kEffectVolume;
    sttKayma = trueSound.play(kStartMs, kPlays, sTKayma);
}

}  // namespace game
