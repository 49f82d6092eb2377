#include "ShellFixture.h"

#include "platform/sound/Sound.h"

namespace shell::testing {
namespace {

using platform::SoundMixer;
using Music = ShellTest;

constexpr int kTrackFrames = 40 * 60;  // the music loop is 40 s long

}  // namespace

TEST_F(Music, FadeInReachesFullVolumeAfter80FramesAndStops) {
    MainTimeline& game = launch();
    game.startMusicWithFadeIn();
    ASSERT_TRUE(game.stt->isPlaying());
    EXPECT_EQ(game.stt->soundTransform().volume, 0);
    steps(79);
    EXPECT_LT(game.sT.volume, 0.4);
    steps(1);
    EXPECT_GE(game.sT.volume, 0.4);
    EXPECT_NEAR(game.stt->soundTransform().volume, 0.4, 1e-9);
    EXPECT_EQ(game.soundCount, 0);
    const double full = game.sT.volume;
    steps(10);
    EXPECT_EQ(game.sT.volume, full) << "the fade-in removed itself";
}

TEST_F(Music, FadeOutEndsInAStopAllThatAlsoCutsEffects) {
    MainTimeline& game = launch();
    game.startMusicWithFadeIn();
    steps(80);
    game.fadeMusicOut();
    steps(78);
    EXPECT_TRUE(game.stt->isPlaying());
    EXPECT_GT(game.sT.volume, 0);
    game.clickEffect();
    ASSERT_TRUE(game.sttClick->isPlaying());
    steps(4);
    EXPECT_LE(game.sT.volume, 0);
    EXPECT_FALSE(game.stt->isPlaying());
    EXPECT_FALSE(game.sttClick->isPlaying()) << "the final stop-all cuts a late click";
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
    EXPECT_EQ(game.soundCount, 0);
}

TEST_F(Music, EffectsPlayOnlyWhileTheSettingIsOn) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(setting);
        MainTimeline& game = launch();
        game.soundFX = setting;
        game.clickEffect();
        game.slideEffect();
        game.winEffect();
        EXPECT_EQ(SoundMixer::playingCount(), setting ? 3u : 0u);
        EXPECT_EQ(game.sttClick->isPlaying(), setting == 1);
        EXPECT_EQ(game.sttKayma->isPlaying(), setting == 1);
        if (setting) {
            EXPECT_DOUBLE_EQ(game.sttClick->soundTransform().volume, 0.4);
            EXPECT_DOUBLE_EQ(game.sttKayma->soundTransform().volume, 0.4);
        }
    }
}

TEST_F(Music, TrackLoopsWhenItEndsAndNeverAfterAStopAll) {
    MainTimeline& game = launch();
    game.playSound();
    auto first = game.stt;
    ASSERT_TRUE(first->isPlaying());
    steps(kTrackFrames + 2);
    EXPECT_FALSE(first->isPlaying());
    ASSERT_NE(game.stt, first) << "the end of the track started it again";
    EXPECT_TRUE(game.stt->isPlaying());
    EXPECT_EQ(SoundMixer::playingCount(), 1u);

    auto second = game.stt;
    SoundMixer::stopAll();
    steps(kTrackFrames + 2);
    EXPECT_EQ(game.stt, second);
    EXPECT_EQ(SoundMixer::playingCount(), 0u);

    // With music switched off meanwhile, the end of the track only silences everything.
    game.playSound();
    auto last = game.stt;
    game.soundMusic = 0;
    steps(kTrackFrames + 2);
    EXPECT_EQ(game.stt, last);
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
}

TEST_F(Music, ReactivationBringsTheMusicBackOnBothPlayScreensOnly) {
    struct Case {
        int frame;
        bool musicBack;
    } cases[] = {{4, true}, {8, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        MainTimeline& game = launch();
        game.gotoAndStop(c.frame);
        game.startMusicWithFadeIn();
        steps(80);
        rt->activate(false);
        steps(20);
        const double faded = game.sT.volume;
        EXPECT_LT(faded, 0.4);
        auto before = game.stt;
        rt->activate(true);
        steps(1);
        if (c.musicBack) {
            EXPECT_NE(game.stt, before) << "the track restarts from its beginning";
            EXPECT_TRUE(game.stt->isPlaying());
            steps(4);
            EXPECT_GT(game.sT.volume, faded) << "and fades in from where the fade-out left it";
        } else {
            EXPECT_EQ(SoundMixer::playingCount(), 0u);
        }
    }
}

TEST_F(Music, DeactivationFadesOutAndWritesNothing) {
    MainTimeline& game = launch();
    game.gotoAndStop(4);
    game.startMusicWithFadeIn();
    steps(80);
    const auto written = std::filesystem::last_write_time(savedPath());
    rt->activate(false);
    steps(90);
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
    EXPECT_EQ(std::filesystem::last_write_time(savedPath()), written);
}

}  // namespace shell::testing
