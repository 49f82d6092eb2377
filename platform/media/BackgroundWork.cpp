#include "platform/media/BackgroundWork.h"

#include "platform/Runtime.h"
#include "platform/Trace.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/PictureMemory.h"
#include "platform/media/ThreadsLeft.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

// CPU time that shows work going on, over kStalledWorkMs (a stuck worker may still wake now and
// then; any honest work spends far more).
constexpr double kProgressCpuSeconds = 0.001;

// Workers left stuck at the end of a run and not yet ended, of every run of the process.
std::atomic<int> gLeftAtTheEnd = 0;

struct Job {
    std::weak_ptr<const void> owner;
    std::function<BackgroundAnswer()> work;
    BackgroundOrder order;
    BackgroundAnswer answer;  // written by the worker
    bool done = false;        // guarded by the workers' mutex
};

// Whether the player waits for the work now: a pick or a listing whose owner is still there (one
// given up is no longer waited for).
bool waitedFor(const Job& job) {
    return (job.order.first || job.order.listing) && !job.owner.expired();
}

struct Workers;

// The work a worker takes.
enum class Lane { any, first, listing };

bool takes(Lane lane, const BackgroundOrder& order) {
    return lane == Lane::any || (lane == Lane::first ? order.first : order.listing);
}

// The workers of a full pool, in the order they are made: with fewer threads to be had, one for
// any work comes first, then those kept for the picture picked and for listings.
constexpr Lane kPoolLanes[] = {Lane::any, Lane::first, Lane::listing, Lane::any};

// One worker thread. Its fields are guarded by the workers' mutex, unless told otherwise.
struct Worker {
    explicit Worker(Lane kind) : lane(kind) {}
    const Lane lane;
    std::shared_ptr<Job> job;  // the work it runs; null while idle
    bool outside = false;      // the work waits outside the game
    std::function<bool()> outsideInVain;  // ...while this says so; empty: for as long as it waits
    const void* waitsFor = nullptr;  // the work waits for this other work
    std::function<void()> wake;      // ...and wakes with this once given up
    bool woken = false;              // it was woken so, and is ending its work
    bool stalledNow = false;         // found stalled at the last look, set aside or not
    bool stuck = false;        // left the pool: ends once its work is done
    bool ended = false;
    bool leftAtTheEnd = false;
    clockid_t cpuClock{};
    bool hasClock = false;
    // Main thread only.
    std::thread thread;
    const Job* watched = nullptr;  // the work whose progress is watched
    double lastCpu = -1, sinceMs = 0;
};

// The worker a thread is, for the work it runs: the run's end, and whether the player waits.
thread_local Workers* tWorkers = nullptr;
thread_local Worker* tWorker = nullptr;
thread_local const Job* tJob = nullptr;

// What the workers share; it outlives the run while a worker is still at work.
struct Workers {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::shared_ptr<Job>> waiting;  // started, not yet taken by a worker
    std::vector<std::shared_ptr<Worker>> pool;   // not stuck
    std::vector<std::shared_ptr<Worker>> aside;  // stuck
    int stuck = 0;                               // set aside and not yet ended
    bool held = false;
    std::atomic<bool> stopping = false;  // written under the mutex; work reads it as it runs

    // The next job a worker may take, or waiting.end().
    auto next(Lane lane) {
        return std::find_if(waiting.begin(), waiting.end(),
                            [&](const auto& job) { return takes(lane, job->order); });
    }

    // The worker that runs a piece of work, in the pool or set aside; null when none does.
    const Worker* runnerOf(const void* job) const {
        for (const auto* list : {&pool, &aside})
            for (const auto& worker : *list)
                if (worker->job.get() == job) return worker.get();
        return nullptr;
    }
    // Whether a worker's own work waits outside the game now.
    static bool outsideNow(const Worker& worker) {
        return worker.outside && (!worker.outsideInVain || worker.outsideInVain());
    }
    // Whether a worker waits outside the game, itself or through the work it waits for (not once
    // woken because its work was given up).
    bool waitsOutside(const Worker& worker) const {
        if (outsideNow(worker)) return true;
        if (worker.woken) return false;
        const Worker* other = worker.waitsFor ? runnerOf(worker.waitsFor) : nullptr;
        return other && other != &worker && outsideNow(*other);
    }
    // Whether no work can go on: every worker of the pool is idle with nothing it may take, and
    // every worker at work, in the pool or set aside (it may have woken), waits outside.
    bool settled() {
        const auto atWork = [&](const auto& worker) {
            return worker->job && !worker->ended && !waitsOutside(*worker);
        };
        return std::none_of(aside.begin(), aside.end(), atWork) &&
               std::none_of(pool.begin(), pool.end(), [&](const auto& worker) {
                   return worker->job ? atWork(worker)
                                      : !held && next(worker->lane) != waiting.end();
               });
    }

    // A worker thread: runs waiting jobs until the run ends or the worker is set aside.
    static void work(const std::shared_ptr<Workers>& self, const std::shared_ptr<Worker>& me) {
        Workers& w = *self;
        tWorkers = &w;
        tWorker = me.get();
        std::unique_lock lock(w.mutex);
        me->hasClock = ::pthread_getcpuclockid(::pthread_self(), &me->cpuClock) == 0;
        for (;;) {
            w.wake.wait(lock, [&] {
                return w.stopping || me->stuck ||
                       (!w.held && w.next(me->lane) != w.waiting.end());
            });
            if (w.stopping || me->stuck) break;
            auto found = w.next(me->lane);
            std::shared_ptr<Job> job = std::move(*found);
            w.waiting.erase(found);
            me->job = job;
            lock.unlock();
            tJob = job.get();
            BackgroundAnswer answer;
            if (!job->owner.expired()) {
                try {
                    answer = job->work();
                } catch (...) {
                    // Rethrown on the main thread, which traces it.
                    answer = [error = std::current_exception()] { std::rethrow_exception(error); };
                }
            }
            tJob = nullptr;
            lock.lock();
            job->answer = std::move(answer);
            job->done = true;
            me->job = nullptr;
            me->woken = false;
            w.idle.notify_all();
        }
        me->ended = true;
        if (me->stuck) --w.stuck;
        if (me->leftAtTheEnd) --gLeftAtTheEnd;
        w.idle.notify_all();
    }
};

double cpuSeconds(clockid_t clock) {
    timespec now{};
    if (::clock_gettime(clock, &now) != 0) return -1;
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The workers and the answers of one run.
class BackgroundRun {
public:
    // Work under way sees the end at its next check (a picture read between two rows) and gives
    // up; the workers that end within kEndWaitMs are joined, the others left to end on their own.
    ~BackgroundRun() {
        std::vector<std::shared_ptr<Worker>> pool;
        {
            std::unique_lock lock(shared_->mutex);
            shared_->stopping = true;
            shared_->waiting.clear();
            shared_->wake.notify_all();
            shared_->idle.wait_for(lock, std::chrono::milliseconds(kEndWaitMs), [&] {
                return std::all_of(shared_->pool.begin(), shared_->pool.end(),
                                   [](const auto& worker) { return worker->ended; });
            });
            for (const auto& list : {shared_->pool, shared_->aside})
                for (const auto& worker : list)
                    if (!worker->ended) {
                        worker->leftAtTheEnd = true;
                        ++gLeftAtTheEnd;
                    }
            pool = std::move(shared_->pool);
        }
        for (const auto& worker : pool) {
            if (worker->leftAtTheEnd)
                worker->thread.detach();
            else
                worker->thread.join();
        }
    }

    void start(std::shared_ptr<Job> job, Runtime& runtime) {
        {
            std::lock_guard lock(shared_->mutex);
            fillPool(runtime.timeMs());
            auto& waiting = shared_->waiting;
            auto place = waiting.end();
            if (job->order.first)
                place = std::find_if(waiting.begin(), waiting.end(),
                                     [](const auto& other) { return !other->order.first; });
            waiting.insert(place, job);
        }
        shared_->wake.notify_all();
        answers_.push_back(std::move(job));
        if (!polling_) poll(runtime);
    }

    void settle() {
        Workers& w = *shared_;
        std::unique_lock lock(w.mutex);
        w.idle.wait(lock, [&] { return w.held || w.settled(); });
    }

    void hold(bool held) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->held = held;
        }
        shared_->wake.notify_all();
        shared_->idle.notify_all();
    }

    int stuck() {
        std::lock_guard lock(shared_->mutex);
        return shared_->stuck;
    }

    int threads() {
        std::lock_guard lock(shared_->mutex);
        return int(shared_->pool.size()) + shared_->stuck;
    }

    void setThreadHook(std::function<int()> hook) { threadHook_ = std::move(hook); }

private:
    // Under the mutex: a new worker in the pool, or null when its thread could not be made (traced
    // at the first refusal of a row; none is asked for again before kThreadRetryMs have passed).
    std::shared_ptr<Worker> addWorker(Lane lane, double nowMs) {
        if (nowMs < retryAtMs_) return nullptr;
        std::shared_ptr<Worker> worker;
        try {
            worker = std::make_shared<Worker>(lane);
            shared_->pool.reserve(shared_->pool.size() + 1);  // no throw once the thread runs
            if (const int error = threadHook_ ? threadHook_() : 0)
                throw std::system_error(error, std::generic_category(), "thread refused");
            if (threadsLeftToUser() <= kThreadsLeftToLibraries)
                throw std::runtime_error("the last " + std::to_string(kThreadsLeftToLibraries) +
                                         " threads the user may start are left to the libraries");
            worker->thread = std::thread(Workers::work, shared_, worker);
        } catch (const std::exception& e) {
            if (refused_++ == 0)
                trace("background work: a worker thread could not be made (" +
                      std::string(e.what()) + "); the work goes on with " +
                      std::to_string(shared_->pool.size()) + " workers");
            retryAtMs_ = nowMs + kThreadRetryMs;
            return nullptr;
        }
        if (refused_ > 0)
            trace("background work: a worker thread made after " + std::to_string(refused_) +
                  " refusals");
        refused_ = 0;
        shared_->pool.push_back(worker);
        return worker;
    }

    // Under the mutex: makes the workers missing from the pool (none at first, or those whose
    // threads were refused), as far as threads can be had.
    void fillPool(double nowMs) {
        int wanted[3] = {};
        for (const Lane lane : kPoolLanes) {
            ++wanted[int(lane)];
            const auto has = std::count_if(shared_->pool.begin(), shared_->pool.end(),
                                           [&](const auto& worker) { return worker->lane == lane; });
            if (has < wanted[int(lane)] && !addWorker(lane, nowMs)) return;
        }
    }

    // Under the mutex: whether a stuck worker may be set aside now (see kMostStuckWorkers). Work
    // the player waits for may take the room kept for the player, and so may a worker kept for
    // picks or listings whatever its work, so that the next one finds its worker free.
    bool roomAsideFor(const Worker& worker) const {
        const bool forThePlayer = worker.lane != Lane::any || waitedFor(*worker.job);
        return shared_->stuck < kMostStuckWorkers - (forThePlayer ? 0 : kStuckKeptForThePlayer);
    }

    // Under the mutex: whether the worker's work has spent no CPU time for kStalledWorkMs (work
    // waiting for other work progresses as that one does; work waiting outside the game makes
    // no progress, whatever its wait spends).
    bool stalled(Worker& worker, double nowMs) const {
        if (!worker.job || !worker.hasClock) {
            worker.watched = nullptr;
            return false;
        }
        const Worker* other = worker.waitsFor ? shared_->runnerOf(worker.waitsFor) : nullptr;
        const double cpu = cpuSeconds(worker.cpuClock);
        const bool progressed =
            worker.watched != worker.job.get() ||
            (other ? !other->stuck
                   : !Workers::outsideNow(worker) && cpu - worker.lastCpu >= kProgressCpuSeconds);
        if (progressed) {
            worker.watched = worker.job.get();
            worker.lastCpu = cpu;
            worker.sinceMs = nowMs;
        }
        return !progressed && nowMs - worker.sinceMs >= kStalledWorkMs;
    }

    // On the main thread, once a frame: sets aside the workers whose work has stalled outside the
    // game, as far as there is room (work the player waits for first) and a new worker can take
    // each one's place (work waiting for other work is not: it ends with that work, or once given
    // up).
    // The picture memory of stalled work, in the pool or set aside (it may have woken, taken
    // room and stalled again), is given back or set aside. All are found stalled before any
    // memory goes back (a read waiting for it would go on at once). Then the workers missing
    // from the pool are made.
    void setAsideStuckWorkers(double nowMs) {
        Workers& w = *shared_;
        std::lock_guard lock(w.mutex);
        std::erase_if(w.aside, [](const auto& left) { return left->ended; });
        std::vector<std::shared_ptr<Worker>> stalledNow;
        for (const auto* list : {&w.aside, &w.pool})
            for (const auto& worker : *list) {
                worker->stalledNow = stalled(*worker, nowMs);
                if (worker->stalledNow) stalledNow.push_back(worker);
            }
        for (const auto& worker : stalledNow) pictureMemory().setAside(worker->job.get());
        std::stable_partition(stalledNow.begin(), stalledNow.end(),
                              [](const auto& worker) { return waitedFor(*worker->job); });
        for (const auto& worker : stalledNow) {
            if (worker->stuck || worker->waitsFor || !roomAsideFor(*worker) ||
                !addWorker(worker->lane, nowMs))
                continue;
            worker->stuck = true;
            ++w.stuck;
            worker->thread.detach();
            std::erase(w.pool, worker);
            w.aside.push_back(worker);
        }
        fillPool(nowMs);
        w.wake.notify_all();
        w.idle.notify_all();
    }

    // On the main thread: wakes the work whose owner has gone (a pick the player gave up on) that
    // waits for other work, so that it ends.
    void wakeGivenUpWork() {
        std::vector<std::function<void()>> wakes;
        {
            std::lock_guard lock(shared_->mutex);
            for (const auto* list : {&shared_->pool, &shared_->aside})
                for (const auto& worker : *list)
                    if (worker->job && worker->waitsFor && worker->wake && !worker->woken &&
                        worker->job->owner.expired()) {
                        worker->woken = true;
                        wakes.push_back(worker->wake);
                    }
        }
        // Outside the workers' lock: a wake takes the lock of what the work waits on.
        for (const auto& wake : wakes) wake();
    }

    // Asks for answer() on the next frame; polling_ tells whether it was asked for.
    void poll(Runtime& runtime) {
        polling_ = false;
        runtime.post([this] { answer(); });
        polling_ = true;
    }

    // On the main thread, once a frame while work is out: hands over the finished answers in the
    // order their work was started. It asks for the next frame's call first, so that nothing
    // that fails here stops the answers.
    void answer() {
        Runtime* runtime = Runtime::current();
        polling_ = false;
        if (!runtime) return;
        wakeGivenUpWork();
        if (!answers_.empty()) poll(*runtime);
        setAsideStuckWorkers(runtime->timeMs());
        std::vector<std::shared_ptr<Job>> ready;
        {
            std::lock_guard lock(shared_->mutex);
            std::erase_if(answers_, [&](auto& job) {
                if (!job->done) return false;
                ready.push_back(std::move(job));
                return true;
            });
        }
        for (const auto& job : ready)
            if (job->answer && !job->owner.expired()) runGuarded("background answer", job->answer);
    }

    std::shared_ptr<Workers> shared_ = std::make_shared<Workers>();
    // Main thread only: every job whose answer has not been handed over, oldest first.
    std::deque<std::shared_ptr<Job>> answers_;
    bool polling_ = false;
    // Main thread only: the workers' threads refused in a row, and when to ask again.
    std::function<int()> threadHook_;
    int refused_ = 0;
    double retryAtMs_ = 0;
};

BackgroundRun* existingRun() {
    RunContext* context = RunContext::current();
    return context ? context->peek<BackgroundRun>() : nullptr;
}

}  // namespace

bool backgroundWorkStopping() { return tWorkers && tWorkers->stopping.load(); }
bool backgroundWorkFirst() { return tJob && tJob->order.first; }
bool backgroundWorkGivenUp() { return tJob && tJob->owner.expired(); }

bool backgroundWorkStuck(const void* tag) {
    if (!tWorkers || !tag) return false;
    std::lock_guard lock(tWorkers->mutex);
    const Worker* runner = tWorkers->runnerOf(tag);
    return runner && runner->stalledNow;
}
const void* backgroundWorkTag() { return tJob; }

void startBackgroundWork(std::weak_ptr<const void> owner, std::function<BackgroundAnswer()> work,
                         BackgroundOrder order) {
    Runtime* runtime = Runtime::current();
    if (!runtime) return;
    auto job = std::make_shared<Job>();
    job->owner = std::move(owner);
    job->work = std::move(work);
    job->order = std::move(order);
    runtime->context().get<BackgroundRun>().start(std::move(job), *runtime);
}

void settleBackgroundWork() {
    if (BackgroundRun* run = existingRun()) run->settle();
}

void holdBackgroundWork(bool held) {
    RunContext::require("background work").get<BackgroundRun>().hold(held);
}

WaitOutsideTheGame::WaitOutsideTheGame() : WaitOutsideTheGame(std::function<bool()>()) {}

WaitOutsideTheGame::WaitOutsideTheGame(std::function<bool()> inVain) {
    if (!tWorkers) return;
    std::lock_guard lock(tWorkers->mutex);
    tWorker->outside = true;
    tWorker->outsideInVain = std::move(inVain);
    tWorkers->idle.notify_all();
}

WaitOutsideTheGame::~WaitOutsideTheGame() {
    if (!tWorkers) return;
    std::lock_guard lock(tWorkers->mutex);
    tWorker->outside = false;
    tWorker->outsideInVain = nullptr;
}

WaitForOtherWork::WaitForOtherWork(const void* tag, std::function<void()> wake) {
    if (!tWorkers) return;
    std::lock_guard lock(tWorkers->mutex);
    tWorker->waitsFor = tag;
    tWorker->wake = std::move(wake);
    tWorkers->idle.notify_all();
}

WaitForOtherWork::~WaitForOtherWork() {
    if (!tWorkers) return;
    std::lock_guard lock(tWorkers->mutex);
    tWorker->waitsFor = nullptr;
    tWorker->wake = nullptr;
}

int stuckBackgroundWorkers() {
    BackgroundRun* run = existingRun();
    return run ? run->stuck() : 0;
}

int backgroundWorkerThreads() {
    BackgroundRun* run = existingRun();
    return run ? run->threads() : 0;
}

void setWorkerThreadHook(std::function<int()> hook) {
    RunContext::require("the worker thread hook").get<BackgroundRun>().setThreadHook(std::move(hook));
}

int workersLeftAtTheEnd() { return gLeftAtTheEnd; }

}  // namespace platform
