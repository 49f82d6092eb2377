#pragma once
// Slow media work off the main thread: reading pictures and finding codes in them. The work runs
// on a worker thread; its answer is handed to the main thread at the start of a later frame (the
// answers ready by then in the order their work was started; one still at work holds back no
// other), unless the owner has gone by then (work whose owner has gone before it starts is
// skipped). The work must not touch the display tree or any other object of the main thread: it
// holds only what it owns (copies, shared or weak pointers), as it may outlive the run.
//
//   runInBackground(alive_, [file] { return readImageFile(file); },
//                   [this](ReadImage image) { ... },  // on the main thread, a later frame
//                   {.first = true});
//
// Work marked first (what the player waits for) starts before any other that waits, and has a
// worker of its own, so it never waits behind a queue of other work; a folder's listing has one
// of its own too, so no picture read holds it back.
//
// A worker whose work has made no progress (under a millisecond of CPU time, or waited outside the
// game) for kStalledWorkMs of the run's clock is stuck outside the game (a file system that
// stopped answering, or picture memory held by such work): it leaves the pool, a new worker takes
// its place, and what its work holds of the picture memory is given back or set aside (see
// PictureMemory.h), so the work behind it goes on, whatever the stuck work holds. A stuck worker
// costs a thread waiting in the kernel, so at most kMostStuckWorkers are set aside at once, the
// last kStuckKeptForThePlayer of them only for work the player waits for now (first, or a
// listing, whose owner is still there) and for the workers kept for such work; past that a stuck
// worker stays in the pool, and the work behind it waits, until one set aside ends. The stuck
// work still answers if it ever ends while the run lasts. Work that waits for other work (see
// WaitForOtherWork) is never set aside: it ends with that work, or once its owner has gone.
//
// A worker thread the system refuses (a process limit) is traced and asked for again on a later
// frame, kThreadRetryMs later at the soonest, while work is out; meanwhile the work goes on with
// the workers there are (the first one made takes work of any kind). With none, it waits for one:
// it never runs on the main thread, which a read of a share that stopped answering would freeze.
// Under a per-user process limit no worker thread is made that would leave the user fewer than
// kThreadsLeftToLibraries threads to start (see ThreadsLeft.h): the libraries make threads of
// their own as they go (the text library ends the process when one is refused); such a thread is
// told and asked for as a refused one.
//
// When the run ends, work not started is dropped, work under way is asked to stop (it checks
// backgroundWorkStopping() as it goes: a picture read between rows), and the run waits up to
// kEndWaitMs for its workers; one still stuck then is left to end on its own, holding only what
// its work owns, and touches nothing of the game again. So the end never waits on a file system
// (a worker in a system call on a share that stopped answering stays in the kernel's wait, and
// with it the process, until the share answers or the system gives up on it).
//
// Headless runs stay exact: settleBackgroundWork() waits until all started work is done (that of
// workers set aside too, while they are at work), so that work started in one frame answers in
// the next; the test driver and the headless backend call it before each frame.
// holdBackgroundWork(true) keeps work from starting, and settling from waiting for it, until it
// is released (tests see the frames go on while work waits). Work waiting outside the game (see
// WaitOutsideTheGame) is not waited for either.
#include <functional>
#include <memory>

namespace platform {

inline constexpr double kStalledWorkMs = 2000;
inline constexpr int kEndWaitMs = 500;
inline constexpr int kMostStuckWorkers = 20;
inline constexpr int kStuckKeptForThePlayer = 14;
inline constexpr int kThreadsLeftToLibraries = 4;
inline constexpr double kThreadRetryMs = 250;

// The main thread's part of a finished piece of work.
using BackgroundAnswer = std::function<void()>;

struct BackgroundOrder {
    bool first = false;    // the player waits for it
    bool listing = false;  // a folder's listing: also on a worker kept for listings
};

// Starts `work` on a worker thread of the current run; nothing runs without a runtime.
void startBackgroundWork(std::weak_ptr<const void> owner, std::function<BackgroundAnswer()> work,
                         BackgroundOrder order = {});

template <class Work, class Answer>
void runInBackground(std::weak_ptr<const void> owner, Work work, Answer answer,
                     BackgroundOrder order = {}) {
    startBackgroundWork(
        std::move(owner),
        [work = std::move(work), answer = std::move(answer)]() mutable {
            return BackgroundAnswer([result = work(), answer = std::move(answer)]() mutable {
                answer(std::move(result));
            });
        },
        std::move(order));
}

// Asked by work as it runs (false on any other thread): whether its run is ending, so that it
// should give up; whether the player waits for it (it was started first); whether its owner has
// gone, so that no one waits for its answer.
bool backgroundWorkStopping();
bool backgroundWorkFirst();
bool backgroundWorkGivenUp();
// Asked by work as it runs: whether the work with this tag, of the same run, was found stalled
// (see above) at the last look, set aside or not.
bool backgroundWorkStuck(const void* tag);
// The piece of work the calling thread runs (null off a worker): what it holds is set aside by
// this tag when its worker is stuck.
const void* backgroundWorkTag();

// Waits until every piece of work of the run that is not held has finished.
void settleBackgroundWork();
// Holds work of the current run back from starting (true) or lets it go (false).
void holdBackgroundWork(bool held);

// Marks the calling worker, for its lifetime, as waiting on something outside the game (a test's
// stalled file): settling does not wait for it. With `inVain`, only while it says so (room held
// by work stuck outside); it is asked under the workers' lock, and may take no lock of theirs.
class WaitOutsideTheGame {
public:
    WaitOutsideTheGame();
    explicit WaitOutsideTheGame(std::function<bool()> inVain);
    ~WaitOutsideTheGame();
    WaitOutsideTheGame(const WaitOutsideTheGame&) = delete;
    WaitOutsideTheGame& operator=(const WaitOutsideTheGame&) = delete;
};

// Marks the calling work, for its lifetime, as waiting for another piece of work under way (by
// its tag): settling waits for it as for that one. Once the calling work's owner has gone, `wake`
// is called on the main thread (it must wake the wait, which then heeds backgroundWorkGivenUp)
// and settling waits for the calling work to end.
class WaitForOtherWork {
public:
    WaitForOtherWork(const void* tag, std::function<void()> wake);
    ~WaitForOtherWork();
    WaitForOtherWork(const WaitForOtherWork&) = delete;
    WaitForOtherWork& operator=(const WaitForOtherWork&) = delete;
};

// Workers of the current run set aside as stuck and not yet ended (tests).
int stuckBackgroundWorkers();
// Threads of the current run's workers, in its pool or set aside and not yet ended (tests).
int backgroundWorkerThreads();
// A test hook of the current run on its worker threads: called before each is made; a nonzero
// return is the system's error number the thread is refused with, as when a process limit is
// reached (EAGAIN). An empty function removes it.
void setWorkerThreadHook(std::function<int()> hook);
// Workers left stuck at the end of a run, of any run, not yet ended (tests).
int workersLeftAtTheEnd();

}  // namespace platform
