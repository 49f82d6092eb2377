// Worker threads the system refuses (a process limit): the work goes on with the workers there
// are, or waits for one made on a later frame, and no refusal stops the answers.
#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/FileReads.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/ThreadsLeft.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

namespace {

// A user with no process of its own, and the threads it may start beside its first.
constexpr uid_t kLimitedUser = 54321;
constexpr int kLimitBeside = 8;

// In a process of its own, as that user under a process limit: a gallery's reads hang, and the
// picture picked is read. 0 when the picked picture answered and the libraries could still start
// their threads; 77 when the user cannot be taken (not root).
int hangUnderAProcessLimit(const std::vector<fs::path>& stalled, const fs::path& good) {
    if (::setgid(kLimitedUser) != 0 || ::setuid(kLimitedUser) != 0) return 77;
    const rlim_t most = rlim_t(userThreads() + kLimitBeside);
    const rlimit limit{most, most};
    if (::setrlimit(RLIMIT_NPROC, &limit) != 0) return 10;
    for (const auto& file : stalled) file_reads::watch(file, 0);
    RefusingRun run(1 << 20);
    bool ignored = false, picked = false;
    const auto reads = [](const fs::path& file) {
        return [file] { return readImageFile(file).bitmap != nullptr; };
    };
    for (const auto& file : stalled) run.start(reads(file), ignored);
    run.wait(4 * kStalledWorkMs);
    run.start(reads(good), picked, {.first = true});
    run.wait(100);
    if (!picked) return 2;
    if (backgroundWorkerThreads() < 2) return 3;
    // The threads a library would start now, all at once (each waits on a pipe no one writes).
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return 11;
    std::vector<pthread_t> threads(kThreadsLeftToLibraries);
    int made = 0;
    for (auto& thread : threads)
        made += ::pthread_create(
                    &thread, nullptr,
                    [](void* end) -> void* {
                        char byte;
                        return ::read(*static_cast<int*>(end), &byte, 1) < 0 ? end : nullptr;
                    },
                    &pipeEnds[0]) == 0;
    return made == kThreadsLeftToLibraries ? 0 : 4;
}

}  // namespace

// Under a per-user process limit, which counts every thread of the user, the workers leave the
// last threads the user may start to the libraries (the text library starts threads as it goes,
// and ends the process when one is refused), however many reads hang; the pick still answers.
TEST(RefusedThreads, WorkersLeaveTheLibrariesTheirThreadsUnderAProcessLimit) {
    const fs::path folder = fs::temp_directory_path() /
                            ("limited_threads_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read |
                                fs::perms::others_exec | fs::perms::group_read |
                                fs::perms::group_exec);
    const auto write = [&](const std::string& name) {
        const fs::path file = folder / name;
        const auto bytes = encodePng(BitmapData(64, 64, false, 0xFFFFFFFF));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file;
    };
    std::vector<fs::path> stalled;
    for (int i = 0; i < 12; ++i) stalled.push_back(write("hung" + std::to_string(i) + ".png"));
    const fs::path good = write("good.png");
    const pid_t child = ::fork();
    if (child == 0) ::_exit(hangUnderAProcessLimit(stalled, good));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "another user can only be taken as root";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "2: the pick did not answer, 3: too few workers, 4: a library's thread was refused";
}
