/*
 * Steps the shell frame by frame and checks its music and effects through the channels in
 * game.sound and the mixer's count of playing sounds. A test launches the game, starts music with
 * playSound or the fade-in, then moves time on with steps, so volumes and track ends are expected
 * at fixed frame counts. Music and effects share the mixer's count, so zero means full silence,
 * while a changed stt pointer shows that the track was started again.
 */
#include "ShellFixture.h"

#include "platform/sound/Sound.h"

namespace shell::testing {
namespace {

using platform::SoundMixer;
using Music = ShellTest;

// Comes to 2400 frames at 60 a second; the tests step 2 more so that the handling of the track's
// end has run as well.
constexpr int kTrackFrames = 40 * 60;  // the music loop is 40 s long

}  // namespace

TEST_F(Music, FadeInReachesFullVolumeAfter80FramesAndStops) {
    MainTimeline& game = launch();
    game.sound.startMusicWithFadeIn();
    ASSERT_TRUE(game.sound.stt->isPlaying());
    EXPECT_EQ(game.sound.stt->soundTransform().volume, 0);
    // Climbing from 0 to 0.4 in 80 frames averages 0.005 a frame; checking one frame short and
    // then on the frame pins the length exactly.
    steps(79);
    EXPECT_LT(game.sound.sT.volume, 0.4);
    steps(1);
    EXPECT_GE(game.sound.sT.volume, 0.4);
    EXPECT_NEAR(game.sound.stt->soundTransform().volume, 0.4, 1e-9);
    EXPECT_EQ(game.sound.soundCount, 0);
    const double full = game.sound.sT.volume;
    steps(10);
    EXPECT_EQ(game.sound.sT.volume, full) << "the fade-in removed itself";
}

TEST_F(Music, FadeOutEndsInAStopAllThatAlsoCutsEffects) {
    MainTimeline& game = launch();
    game.sound.startMusicWithFadeIn();
    steps(80);
    game.sound.fadeMusicOut();
    steps(78);
    EXPECT_TRUE(game.sound.stt->isPlaying());
    EXPECT_GT(game.sound.sT.volume, 0);
    // Started 78 frames into the fade, so the click is still sounding when the stop-all comes
    // within the next 4 frames; an earlier one could have ended by itself.
    game.sound.clickEffect();
    ASSERT_TRUE(game.sound.sttClick->isPlaying());
    steps(4);
    EXPECT_LE(game.sound.sT.volume, 0);
    EXPECT_FALSE(game.sound.stt->isPlaying());
    EXPECT_FALSE(game.sound.sttClick->isPlaying()) << "the final stop-all cuts a late click";
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
    EXPECT_EQ(game.sound.soundCount, 0);
}

TEST_F(Music, EffectsPlayOnlyWhileTheSettingIsOn) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(setting);
        MainTimeline& game = launch();
        game.progress.setSoundFX(setting);
        game.sound.clickEffect();
        game.sound.slideEffect();
        game.sound.winEffect();
        // Covers winEffect too, whose channel is not checked separately: 3 means that each of the
        // calls started a sound.
        EXPECT_EQ(SoundMixer::playingCount(), setting ? 3u : 0u);
        EXPECT_EQ(game.sound.sttClick->isPlaying(), setting == 1);
        EXPECT_EQ(game.sound.sttKayma->isPlaying(), setting == 1);
        if (setting) {
            EXPECT_DOUBLE_EQ(game.sound.sttClick->soundTransform().volume, 0.4);
            EXPECT_DOUBLE_EQ(game.sound.sttKayma->soundTransform().volume, 0.4);
        }
    }
}

TEST_F(Music, TrackLoopsWhenItEndsAndNeverAfterAStopAll) {
    MainTimeline& game = launch();
    game.sound.playSound();
    auto first = game.sound.stt;
    ASSERT_TRUE(first->isPlaying());
    steps(kTrackFrames + 2);
    EXPECT_FALSE(first->isPlaying());
    ASSERT_NE(game.sound.stt, first) << "the end of the track started it again";
    EXPECT_TRUE(game.sound.stt->isPlaying());
    EXPECT_EQ(SoundMixer::playingCount(), 1u);

    auto second = game.sound.stt;
    SoundMixer::stopAll();
    // Another whole track length passes, so a restart set off by the stopped track would show up
    // as a new stt.
    steps(kTrackFrames + 2);
    EXPECT_EQ(game.sound.stt, second);
    EXPECT_EQ(SoundMixer::playingCount(), 0u);

    // With music switched off meanwhile, the end of the track only silences everything.
    game.sound.playSound();
    auto last = game.sound.stt;
    // Changed while the track is already running, so it is the handling of its end that has to
    // respect the setting.
    game.progress.setSoundMusic(0);
    steps(kTrackFrames + 2);
    EXPECT_EQ(game.sound.stt, last);
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
}

TEST_F(Music, ReactivationBringsTheMusicBackOnThePackPlayScreenOnly) {
    struct Case {
        int frame;
        bool musicBack;
    } cases[] = {{4, true}, {8, false}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        MainTimeline& game = launch();
        game.gotoAndStop(c.frame);
        game.sound.startMusicWithFadeIn();
        steps(80);
        rt->activate(false);
        // Stops partway through the roughly 80-frame fade-out, so the application comes back while
        // the volume is still above zero.
        steps(20);
        const double faded = game.sound.sT.volume;
        EXPECT_LT(faded, 0.4);
        auto before = game.sound.stt;
        rt->activate(true);
        steps(1);
        if (c.musicBack) {
            EXPECT_NE(game.sound.stt, before) << "the track restarts from its beginning";
            EXPECT_TRUE(game.sound.stt->isPlaying());
            steps(4);
            EXPECT_GT(game.sound.sT.volume, faded)
                << "and fades in from where the fade-out left it";
        } else {
            EXPECT_EQ(SoundMixer::playingCount(), 0u);
            // Longer than a full fade-in, so a late start would be noticed.
            steps(120);
            EXPECT_EQ(SoundMixer::playingCount(), 0u) << "the music stays off";
        }
    }
}

TEST_F(Music, DeactivationFadesOutAndWritesNothing) {
    MainTimeline& game = launch();
    game.gotoAndStop(4);
    game.sound.startMusicWithFadeIn();
    steps(80);
    // last_write_time throws if the file is missing, so the save must exist by now. Comparing
    // times also catches a rewrite with identical content.
    const auto written = std::filesystem::last_write_time(savedPath());
    rt->activate(false);
    steps(90);
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
    EXPECT_EQ(std::filesystem::last_write_time(savedPath()), written);
}

}  // namespace shell::testing
