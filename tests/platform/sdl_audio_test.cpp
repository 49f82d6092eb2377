// The SDL2_mixer output, run on SDL's dummy audio driver: no device, but the mixer thread runs
// and ends sounds in real time.
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/sound/SdlAudio.h"
#include "platform/sound/Sound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using namespace platform;

namespace {

// Makes a mono sine of the given length. The sample count is the milliseconds times 22.05 samples
// per millisecond, cut to a whole number, so 60 ms gives about 1323 samples. The peak of 6000
// stays well inside the 16-bit range.
PcmData tone(double ms) {
    PcmData pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 1;
    for (int i = 0; i < int(ms * 22.05); ++i)
        pcm.samples.push_back(std::int16_t(6000 * std::sin(i * 0.1)));
    return pcm;
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The runtime follows real time because the mixer thread does; the time limits in
        // stepUntil() are real time as well.
        rt.useRealClock([start = std::chrono::steady_clock::now()] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        });
        // Installed before useSdlAudio(), so that a reason traced while the output is being opened
        // can be shown in the skip message.
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
        if (!useSdlAudio()) GTEST_SKIP() << "no SDL audio: " << (traces.empty() ? "" : traces[0]);
        ASSERT_STREQ(SoundMixer::backendName(), "sdl");
        Sounds::defineClass("short", tone(60));
    }
    // Steps frames until `done` holds, for at most `limitMs` of real time.
    bool stepUntil(const std::function<bool()>& done, double limitMs) {
        // The condition is tested before the limit, so one that already holds gives true even when
        // time is up. The short sleep after each frame leaves the mixer thread time to play.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(limitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            rt.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return true;
    }

    Runtime rt;
    std::vector<std::string> traces;
};

int countCompletions(SoundChannel& channel, int& counter) {
    // The key is made from the counter's address, so listeners with different counters can be told
    // apart. The counter is captured by reference and has to outlive the listener. The value
    // returned is the count at registration; the callers here ignore it.
    channel.addEventListener(Event::SOUND_COMPLETE, ListenerKey::tagged(&counter, "count"),
                             [&counter](Event&) { ++counter; });
    return counter;
}

}  // namespace

TEST_F(SdlAudio, NaturalEndIsReportedOnTheMainThreadOnce) {
    int ends = 0;
    auto channel = Sounds::create("short").play(1, 3, SoundTransform(0.4));
    countCompletions(*channel, ends);
    EXPECT_TRUE(channel->isPlaying());
    // A default thread id stands for no thread, so seen can equal main only if the listener has
    // run, and on this thread.
    std::thread::id main = std::this_thread::get_id(), seen;
    channel->addEventListener(Event::SOUND_COMPLETE, ListenerKey::tagged(&seen, "thread"),
                              [&](Event&) { seen = std::this_thread::get_id(); });
    ASSERT_TRUE(stepUntil([&] { return ends > 0; }, 5000));
    EXPECT_EQ(seen, main);
    EXPECT_FALSE(channel->isPlaying());
    // A second report would come before a sound of the same length, started now, has ended.
    int laterEnds = 0;
    auto later = Sounds::create("short").play();
    countCompletions(*later, laterEnds);
    ASSERT_TRUE(stepUntil([&] { return laterEnds > 0; }, 5000));
    EXPECT_EQ(ends, 1);
}

TEST_F(SdlAudio, StoppedAndStopAllChannelsSendNothing) {
    Sounds::defineClass("long", tone(1500));  // long enough to outlast a loaded machine
    Sound shortSound = Sounds::create("short"), longSound = Sounds::create("long");
    int stoppedEnds = 0, haltedEnds = 0, referenceEnds = 0;
    auto stopped = shortSound.play();
    auto halted = longSound.play(0, 0, SoundTransform(0.2));
    auto reference = shortSound.play();
    countCompletions(*stopped, stoppedEnds);
    countCompletions(*halted, haltedEnds);
    countCompletions(*reference, referenceEnds);
    stopped->stop();
    // The reference, as long as the stopped one, ends; the stopped one does not.
    ASSERT_TRUE(stepUntil([&] { return referenceEnds > 0; }, 5000));
    // Makes sure the halted sound has not ended by itself; otherwise stopAll() would have nothing
    // to stop and the later checks would prove nothing.
    ASSERT_TRUE(halted->isPlaying());
    halted->setSoundTransform(SoundTransform(0.6));
    SoundMixer::stopAll();
    EXPECT_FALSE(halted->isPlaying());
    // A long sound started after the halted one ends after it would have.
    int laterEnds = 0;
    auto later = longSound.play();
    countCompletions(*later, laterEnds);
    ASSERT_TRUE(stepUntil([&] { return laterEnds > 0; }, 6000));
    EXPECT_EQ(stoppedEnds, 0);
    EXPECT_EQ(haltedEnds, 0);
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
}

TEST_F(SdlAudio, ManyOverlappingSoundsAllEnd) {
    Sound sound = Sounds::create("short");
    int ends = 0;
    std::vector<SoundChannelPtr> channels;
    // Forty sounds of 60 ms started without a frame between them overlap, and are far more than
    // SDL2_mixer's default of 8 mixing channels. All share one counter, so exactly 40 completions
    // are awaited.
    for (int i = 0; i < 40; ++i) {
        channels.push_back(sound.play(i));
        countCompletions(*channels.back(), ends);
    }
    ASSERT_TRUE(stepUntil([&] { return ends == 40; }, 5000)) << ends;
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
}

TEST_F(SdlAudio, SilentSoundsStillEndOnTheClock) {
    // No such file exists, so there are no samples to play; the given length of 50 ms is what the
    // end has to be timed by.
    Sounds::defineClass("missing", "/nonexistent/missing.wav", 50);
    int ends = 0;
    auto channel = Sounds::create("missing").play();
    countCompletions(*channel, ends);
    ASSERT_TRUE(stepUntil([&] { return ends == 1; }, 5000));
}
