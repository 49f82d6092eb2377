#pragma once
// The four sounds, their transforms and channels, the music's per-frame fades and the effects.
// Music and effects play only while the settings' soundMusic and soundFX are 1.
#include "game/Progress.h"
#include "platform/Platform.h"

namespace game {

class Sound : public platform::ListenerOwner {
public:
    explicit Sound(const Progress& settings) : settings_(settings) {}

    // Start-up: the four sounds and idle channels, so every later step has a channel to address.
    void createSounds();

    // The track from its start (with music on), restarted each time it ends.
    void playSound();
    void bitti(platform::Event& e);
    // The per-frame fades: in to the music volume, out to silence (then everything stops).
    void sesBaslat(platform::Event& e);
    void sustur(platform::Event& e);
    // A play screen opening: with music on, the track restarts and fades in.
    void startMusicWithFadeIn();
    // Leaving a play screen for the level select or the load screen: the music fades out.
    void fadeMusicOut();
    // The three effects; each plays only while soundFX is on.
    void clickEffect();
    void slideEffect();
    void winEffect();

    platform::Sound bgSound, clickSound, kaymaSound, trueSound;
    platform::SoundTransform sT, sTClick, sTKayma;
    platform::SoundChannelPtr stt, sttClick, sttKayma;
    int soundCount = 0;  // frames counted by the running fade

private:
    const Progress& settings_;
};

}  // namespace game
