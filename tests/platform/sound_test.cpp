#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/sound/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr double kFrameMs = 1000.0 / 60;

PcmData tone(double ms, int rate = 6000, int channels = 1) {
    PcmData pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    auto frames = std::size_t(std::lround(ms * rate / 1000));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.samples.push_back(std::int16_t(8000 * std::sin(i * 0.2)));
    return pcm;
}

// Counts the completions a channel sends and the frame each arrived on.
struct Completions {
    int count = 0;
    long long frame = -1;
    EventDispatcher* target = nullptr;
    void listen(SoundChannel& channel, Runtime& rt) {
        channel.addEventListener(Event::SOUND_COMPLETE, ListenerKey::tagged(this, "done"),
                                 [this, &rt](Event& e) {
                                     ++count;
                                     frame = rt.frameCount();
                                     target = e.target();
                                 });
    }
};

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
        Sounds::defineClass("halfSecond", tone(500));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.step();
    }

    Runtime rt;
    std::vector<std::string> traces;
};

}  // namespace

TEST_F(Audio, CompletesAfterItsLengthWithLoopsCounted) {
    struct Case {
        int loops;
        double startMs;
        int framesToEnd;  // the sound lasts (500 - start) ms per loop; 30 frames are 500 ms
    };
    for (const Case& c : {Case{0, 0, 30}, Case{1, 0, 30}, Case{3, 0, 90}, Case{2, 100, 48},
                          Case{1, 1, 30}}) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << " from " << c.startMs);
        steps(7);  // start mid-run, not at time 0
        long long startFrame = rt.frameCount();
        auto channel = Sounds::create("halfSecond").play(c.startMs, c.loops);
        Completions done;
        done.listen(*channel, rt);
        steps(c.framesToEnd - 1);
        EXPECT_EQ(done.count, 0);
        EXPECT_TRUE(channel->isPlaying());
        steps(1);
        EXPECT_EQ(done.count, 1);
        EXPECT_EQ(done.frame, startFrame + c.framesToEnd);
        EXPECT_EQ(done.target, channel.get());
        EXPECT_FALSE(channel->isPlaying());
        EXPECT_DOUBLE_EQ(channel->position(), 500);
        steps(100);
        EXPECT_EQ(done.count, 1);
    }
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
}

TEST_F(Audio, PositionRunsOnTheClockAndLoopsBackToTheStart) {
    auto channel = Sounds::create("halfSecond").play(200, 3);
    steps(6);
    EXPECT_NEAR(channel->position(), 200 + 6 * kFrameMs, 1e-6);
    steps(18);  // 400 ms in: one loop of 300 ms done, 100 ms into the next
    EXPECT_NEAR(channel->position(), 300, 1e-6);
}

TEST_F(Audio, StopAllSendsNoCompletion) {
    auto music = Sounds::create("halfSecond").play(0, 0, SoundTransform(0.4));
    auto effect = Sounds::create("halfSecond").play(250);
    Completions musicDone, effectDone;
    musicDone.listen(*music, rt);
    effectDone.listen(*effect, rt);
    steps(12);
    SoundMixer::stopAll();
    EXPECT_EQ(SoundMixer::playingCount(), 0u);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_NEAR(music->position(), 200, 1e-6);
    steps(120);
    EXPECT_EQ(musicDone.count + effectDone.count, 0);
    EXPECT_NEAR(music->position(), 200, 1e-6);
}

TEST_F(Audio, StoppedChannelSendsNoneAndOthersPlayOn) {
    auto stopped = Sounds::create("halfSecond").play();
    auto other = Sounds::create("halfSecond").play();
    Completions stoppedDone, otherDone;
    stoppedDone.listen(*stopped, rt);
    otherDone.listen(*other, rt);
    steps(10);
    stopped->stop();
    stopped->stop();  // a second stop does nothing
    steps(60);
    EXPECT_EQ(stoppedDone.count, 0);
    EXPECT_EQ(otherDone.count, 1);
    EXPECT_NEAR(stopped->position(), 10 * kFrameMs, 1e-6);
}

TEST_F(Audio, CompletionHandlerCanRestartTheMusic) {
    // The music loop: each completion stops everything and plays the track again.
    Sound track = Sounds::create("halfSecond");
    std::vector<long long> restarts;
    std::function<void()> playSound = [&] {
        SoundMixer::stopAll();
        auto channel = track.play(1, 1);
        channel->addEventListener(Event::SOUND_COMPLETE, ListenerKey::tagged(&restarts, "loop"),
                                  [&](Event&) {
                                      restarts.push_back(rt.frameCount());
                                      playSound();
                                  });
    };
    playSound();
    steps(100);
    // 499 ms a play: ends on frames 30, 60 and 90 (each 29.94 frames after the last).
    EXPECT_EQ(restarts, (std::vector<long long>{30, 60, 90}));
    EXPECT_EQ(SoundMixer::playingCount(), 1u);
}

TEST_F(Audio, VolumeIsClampedWhenAssigned) {
    auto channel = Sounds::create("halfSecond").play(0, 0, SoundTransform(3));
    EXPECT_EQ(channel->soundTransform().volume, 1);
    struct Case {
        double given, kept;
    };
    for (const Case& c : {Case{0.4, 0.4}, Case{1.5, 1}, Case{-0.0001, 0}, Case{NAN, 0},
                          Case{0.41, 0.41}}) {
        SCOPED_TRACE(c.given);
        SoundTransform sT(c.given);
        channel->setSoundTransform(sT);
        EXPECT_EQ(channel->soundTransform().volume, c.kept);
        if (!std::isnan(c.given)) {
            EXPECT_EQ(sT.volume, c.given);  // the caller's copy keeps its value
        }
    }
    // The fade pattern: read, change, assign again.
    SoundTransform sT = channel->soundTransform();
    sT.volume += 0.01;
    channel->setSoundTransform(sT);
    EXPECT_DOUBLE_EQ(channel->soundTransform().volume, 0.42);
}

TEST_F(Audio, MissingFileStillGivesAChannelThatEnds) {
    Sounds::setAssetDirectory(fs::temp_directory_path() / "no-such-assets-folder");
    Sounds::defineClass("ghost", "sounds/ghost.wav", 700);
    Sound ghost = Sounds::create("ghost");
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("ghost.wav"), std::string::npos) << traces[0];
    EXPECT_EQ(ghost.length(), 700);
    EXPECT_EQ(ghost.className(), "ghost");
    Sounds::create("ghost");
    EXPECT_EQ(traces.size(), 1u) << "the file is looked for once";

    auto channel = ghost.play(1);
    ASSERT_NE(channel, nullptr);
    Completions done;
    done.listen(*channel, rt);
    steps(42);  // 699 ms
    EXPECT_EQ(done.count, 1);
    EXPECT_THROW(Sounds::create("neverDefined"), std::runtime_error);
}

TEST_F(Audio, SoundFileIsReadFromTheAssetFolder) {
    std::string pattern = (fs::temp_directory_path() / "assets-XXXXXX").string();
    fs::path assets = ::mkdtemp(pattern.data());
    fs::create_directories(assets / "sounds");
    PcmData stereo = tone(250, 8000, 2);
    std::ofstream(assets / "sounds" / "slide.wav", std::ios::binary) << encodeWav(stereo);
    Sounds::setAssetDirectory(assets);
    Sounds::defineClass("slide", "sounds/slide.wav");
    Sound slide = Sounds::create("slide");
    fs::remove_all(assets);

    EXPECT_TRUE(traces.empty());
    EXPECT_DOUBLE_EQ(slide.length(), 250);
    ASSERT_TRUE(slide.data()->pcm);
    EXPECT_EQ(slide.data()->pcm->samples, stereo.samples);
    EXPECT_EQ(slide.data()->pcm->channels, 2);
}

TEST_F(Audio, OddRequestsStillEndCleanly) {
    Sound sound = Sounds::create("halfSecond");
    auto pastTheEnd = sound.play(9000);
    auto negative = sound.play(-50, -3);
    auto empty = Sound().play();
    Completions a, b, c;
    a.listen(*pastTheEnd, rt);
    b.listen(*negative, rt);
    c.listen(*empty, rt);
    steps(1);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(c.count, 1);
    steps(29);
    EXPECT_EQ(b.count, 1);

    SoundChannel idle;  // the game's channel before the first play
    Completions never;
    never.listen(idle, rt);
    idle.stop();
    idle.setSoundTransform(SoundTransform(0.5));
    EXPECT_EQ(idle.position(), 0);
    EXPECT_EQ(idle.soundTransform().volume, 0.5);
    steps(60);
    EXPECT_EQ(never.count, 0);
}

TEST_F(Audio, UnheldChannelPlaysToItsEnd) {
    bool completed = false;
    {
        auto channel = Sounds::create("halfSecond").play();
        channel->addEventListener(Event::SOUND_COMPLETE, ListenerKey::tagged(&completed, "x"),
                                  [&](Event&) { completed = true; });
    }
    steps(30);
    EXPECT_TRUE(completed);
}

TEST(Wav, ReadsEveryIntegerAndFloatLayout) {
    auto wav = [](std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                  std::uint16_t bits, const std::string& data) {
        std::string out = "RIFF----WAVEfmt ";
        auto put = [&](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) out += char((v >> (8 * i)) & 0xFF);
        };
        put(16, 4);
        put(format, 2);
        put(channels, 2);
        put(rate, 4);
        put(rate * channels * bits / 8, 4);
        put(channels * bits / 8, 2);
        put(bits, 2);
        out += "LIST";  // an unknown chunk of odd size is skipped with its pad byte
        put(3, 4);
        out += std::string("abc\0", 4);
        out += "data";
        put(std::uint32_t(data.size()), 4);
        return out + data;
    };
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::int16_t> samples;
    };
    auto cut = [](std::string file) { return file.substr(0, file.size() - 1); };
    const float half = 0.5f;
    std::string floatBytes(reinterpret_cast<const char*>(&half), 4);
    const Case cases[] = {
        {"8-bit", wav(1, 1, 8000, 8, std::string("\x80\xff\x00", 3)), {0, 127 << 8, -32768}},
        {"16-bit stereo", wav(1, 2, 8000, 16, std::string("\x01\x00\xff\xff", 4)), {1, -1}},
        {"24-bit", wav(1, 1, 8000, 24, std::string("\x00\x34\x12", 3)), {0x1234}},
        {"float", wav(3, 1, 8000, 32, floatBytes), {16384}},
        {"cut-off data", cut(wav(1, 1, 8000, 16, std::string("\x05\x00\x07\x00", 4))), {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto pcm = parseWav(c.file, error);
        ASSERT_TRUE(pcm) << error;
        EXPECT_EQ(pcm->samples, c.samples);
    }

    const std::pair<const char*, std::string> bad[] = {
        {"empty", ""},
        {"not riff", "RIFX----WAVEfmt "},
        {"no chunks", "RIFF----WAVE"},
        {"no data", wav(1, 1, 8000, 16, "").substr(0, 36)},
        {"adpcm", wav(2, 1, 8000, 4, "ab")},
        {"no channels", wav(1, 0, 8000, 16, "ab")},
        {"absurd rate", wav(1, 1, 10, 16, "ab")},
        {"short fmt", std::string("RIFF----WAVEfmt \x04\x00\x00\x00\x01\x00\x01\x00", 24)},
    };
    for (const auto& [what, file] : bad) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_FALSE(parseWav(file, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Wav, EncodedFormReadsBackTheSame) {
    PcmData pcm = tone(20, 11025, 2);
    std::string error;
    auto back = parseWav(encodeWav(pcm), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->sampleRate, 11025);
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->samples, pcm.samples);
}
