#include "platform/media/BackgroundWork.h"

#include "platform/Runtime.h"
#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr int kWorkers = 2;  // for any work, besides the one kept for work marked first

// The worker a thread is, for the work it runs: the run's end, and whether the player waits.
thread_local const std::atomic<bool>* tStopping = nullptr;
thread_local bool tFirst = false;

struct Job {
    std::weak_ptr<const void> owner;
    std::function<BackgroundAnswer()> work;
    BackgroundOrder order;
    BackgroundAnswer answer;  // written by the worker
    bool done = false;        // guarded by the workers' mutex
};

// What the workers share; it outlives the run while a worker is still at work.
struct Workers {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::shared_ptr<Job>> waiting;  // started, not yet taken by a worker
    std::vector<std::string> runningKeys;
    int running = 0;
    bool held = false;
    std::atomic<bool> stopping = false;  // written under the mutex; work reads it as it runs

    // The next job a worker may take, or waiting.end().
    auto next(bool firstOnly) {
        return std::find_if(waiting.begin(), waiting.end(), [&](const auto& job) {
            if (firstOnly && !job->order.first) return false;
            const std::string& key = job->order.key;
            return key.empty() || std::find(runningKeys.begin(), runningKeys.end(), key) ==
                                      runningKeys.end();
        });
    }

    // A worker thread: runs waiting jobs until the run ends.
    static void work(const std::shared_ptr<Workers>& self, bool firstOnly) {
        Workers& w = *self;
        tStopping = &w.stopping;
        std::unique_lock lock(w.mutex);
        for (;;) {
            w.wake.wait(lock, [&] {
                return w.stopping || (!w.held && w.next(firstOnly) != w.waiting.end());
            });
            if (w.stopping) return;
            auto found = w.next(firstOnly);
            std::shared_ptr<Job> job = std::move(*found);
            w.waiting.erase(found);
            ++w.running;
            if (!job->order.key.empty()) w.runningKeys.push_back(job->order.key);
            lock.unlock();
            tFirst = job->order.first;
            BackgroundAnswer answer;
            if (!job->owner.expired()) {
                try {
                    answer = job->work();
                } catch (...) {
                    // Rethrown on the main thread, which traces it.
                    answer = [error = std::current_exception()] { std::rethrow_exception(error); };
                }
            }
            lock.lock();
            job->answer = std::move(answer);
            job->done = true;
            --w.running;
            if (const auto& key = job->order.key; !key.empty())
                w.runningKeys.erase(std::find(w.runningKeys.begin(), w.runningKeys.end(), key));
            w.idle.notify_all();
            w.wake.notify_all();  // work of the same key may go now
        }
    }
};

// The workers and the answers of one run.
class BackgroundRun {
public:
    // Work under way sees the end at its next check (a picture read between two rows) and
    // gives up; every worker is joined, so none outlives the run.
    ~BackgroundRun() {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stopping = true;
            shared_->waiting.clear();
        }
        shared_->wake.notify_all();
        for (auto& thread : threads_) thread.join();
    }

    void start(std::shared_ptr<Job> job, Runtime& runtime) {
        {
            std::lock_guard lock(shared_->mutex);
            for (std::size_t i = threads_.size(); i <= std::size_t(kWorkers); ++i)
                threads_.emplace_back(Workers::work, shared_, i == std::size_t(kWorkers));
            auto& waiting = shared_->waiting;
            auto place = waiting.end();
            if (job->order.first)
                place = std::find_if(waiting.begin(), waiting.end(),
                                     [](const auto& other) { return !other->order.first; });
            waiting.insert(place, job);
        }
        shared_->wake.notify_all();
        answers_.push_back(std::move(job));
        if (!polling_) {
            polling_ = true;
            runtime.post([this] { answer(); });
        }
    }

    void settle() {
        Workers& w = *shared_;
        std::unique_lock lock(w.mutex);
        w.idle.wait(lock, [&] { return w.held || (w.waiting.empty() && w.running == 0); });
    }

    void hold(bool held) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->held = held;
        }
        shared_->wake.notify_all();
        shared_->idle.notify_all();
    }

private:
    // On the main thread, once a frame while work is out: hands over the finished answers in the
    // order their work was started.
    void answer() {
        std::vector<std::shared_ptr<Job>> ready;
        {
            std::lock_guard lock(shared_->mutex);
            std::erase_if(answers_, [&](auto& job) {
                if (!job->done) return false;
                ready.push_back(std::move(job));
                return true;
            });
        }
        polling_ = !answers_.empty();
        if (polling_)
            if (Runtime* runtime = Runtime::current()) runtime->post([this] { answer(); });
        for (const auto& job : ready)
            if (job->answer && !job->owner.expired()) runGuarded("background answer", job->answer);
    }

    std::shared_ptr<Workers> shared_ = std::make_shared<Workers>();
    std::vector<std::thread> threads_;
    // Main thread only: every job whose answer has not been handed over, oldest first.
    std::deque<std::shared_ptr<Job>> answers_;
    bool polling_ = false;
};

BackgroundRun* existingRun() {
    RunContext* context = RunContext::current();
    return context ? context->peek<BackgroundRun>() : nullptr;
}

}  // namespace

bool backgroundWorkStopping() { return tStopping && tStopping->load(); }
bool backgroundWorkFirst() { return tStopping && tFirst; }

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

}  // namespace platform
