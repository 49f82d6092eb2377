// Worker threads the system refuses (a process limit): the work goes on with the workers there
// are, or waits for one made on a later frame, and no refusal stops the answers.
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/FileReads.h"
#include "platform/media/ImageFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A run whose worker threads are refused past the first `threadsToBeHad`, while `refusing`.
class RefusingRun {
public:
    explicit RefusingRun(int threadsToBeHad) : threadsToBeHad_(threadsToBeHad) {
        setTraceSink([this](const std::string& line) { traces_.push_back(line); });
        setWorkerThreadHook([this] {
            if (made_ < threadsToBeHad_) return ++made_, 0;
            return refusing ? EAGAIN : 0;
        });
    }
    ~RefusingRun() {
        setWorkerThreadHook({});
        setTraceSink({});
    }

    // Frames for `ms` of the run's clock, each after the work of the one before.
    void wait(double ms) {
        const double end = rt.timeMs() + ms;
        while (rt.timeMs() < end) {
            settleBackgroundWork();
            rt.step();
        }
    }
    // Work of the given order that sets `done` once its answer arrives.
    void start(const std::function<bool()>& work, bool& done, BackgroundOrder order = {}) {
        runInBackground(owner_, work, [&done](bool ran) { done = ran; }, order);
    }
    // The lines that tell of a refused thread.
    int refusalsTraced() const {
        int count = 0;
        for (const auto& line : traces_) count += line.find("could not be made") != line.npos;
        return count;
    }

    Runtime rt;
    bool refusing = true;

private:
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
    std::vector<std::string> traces_;
    int threadsToBeHad_ = 0, made_ = 0;
};

bool ran() { return true; }

}  // namespace

// However few threads can be had at the start, every kind of work answers: with the workers
// made, or, with none, once threads can be made again; the pool is then made whole by the work
// that comes. One line tells of the refusals.
TEST(RefusedThreads, EveryKindOfWorkAnswersWithTheThreadsThereAre) {
    for (const int threads : {0, 1, 2, 3}) {
        SCOPED_TRACE(std::to_string(threads) + " threads to be had");
        RefusingRun run(threads);
        bool plain[3] = {}, picked = false, listed = false;
        for (bool& done : plain) run.start(ran, done);
        run.start(ran, picked, {.first = true});
        run.start(ran, listed, {.listing = true});
        run.wait(1000);
        const auto all = [&] { return plain[0] && plain[1] && plain[2] && picked && listed; };
        EXPECT_EQ(all(), threads > 0);
        EXPECT_EQ(backgroundWorkerThreads(), threads);
        EXPECT_EQ(run.refusalsTraced(), 1);
        // Threads can be had again: the missing workers are made while work is out.
        run.refusing = false;
        bool later = false;
        run.start(ran, later);
        run.wait(kThreadRetryMs + 100);
        EXPECT_TRUE(all() && later);
        EXPECT_EQ(backgroundWorkerThreads(), 4) << "the pool made whole";
    }
}

// A share stops answering and the threads to replace its stuck workers are refused: the stuck
// workers stay in the pool, the picture picked still answers, and the work behind them goes on
// once a thread can be had.
TEST(RefusedThreads, RefusedReplacementsOfStuckWorkersStopNoAnswers) {
    const fs::path folder = fs::temp_directory_path() /
                            ("refused_threads_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto write = [&](const std::string& name, bool stall) {
        const fs::path file = folder / name;
        const auto bytes = encodePng(BitmapData(64, 64, false, 0xFFFFFFFF));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (stall) file_reads::watch(file, 0);
        return file;
    };
    const fs::path stalled[] = {write("a.png", true), write("b.png", true)};
    const fs::path good = write("good.png", false);
    const auto reads = [](const fs::path& file) {
        return [file] { return readImageFile(file).bitmap != nullptr; };
    };
    {
        RefusingRun run(4);
        bool ignored = false, picked = false, behind = false;
        for (const auto& file : stalled) run.start(reads(file), ignored);
        ASSERT_TRUE(file_reads::untilStalled(2));
        run.wait(2 * kStalledWorkMs + 100);
        EXPECT_EQ(stuckBackgroundWorkers(), 0) << "no thread to take their place";
        EXPECT_EQ(run.refusalsTraced(), 1);
        run.start(reads(good), picked, {.first = true});
        run.start(reads(good), behind);
        run.wait(100);
        EXPECT_TRUE(picked) << "the answers go on";
        EXPECT_FALSE(behind) << "waits behind the stuck workers";
        run.refusing = false;
        run.wait(kThreadRetryMs + 100);
        EXPECT_EQ(stuckBackgroundWorkers(), 2);
        EXPECT_TRUE(behind);
        file_reads::forget();
    }
    fs::remove_all(folder);
}
