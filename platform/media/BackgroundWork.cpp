#include "platform/media/BackgroundWork.h"

#include "platform/Runtime.h"
#include "platform/events/EventDispatcher.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr int kWorkers = 2;

struct Job {
    std::weak_ptr<const void> owner;
    std::function<BackgroundAnswer()> work;
    BackgroundAnswer answer;  // written by the worker
    bool done = false;        // guarded by the run's mutex
};

// The workers and the answers of one run.
class BackgroundRun {
public:
    ~BackgroundRun() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            waiting_.clear();
        }
        wake_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

    void start(std::shared_ptr<Job> job, Runtime& runtime) {
        {
            std::lock_guard lock(mutex_);
            while (threads_.size() < std::size_t(kWorkers)) threads_.emplace_back([this] { work(); });
            waiting_.push_back(job.get());
        }
        wake_.notify_one();
        answers_.push_back(std::move(job));
        if (!polling_) {
            polling_ = true;
            runtime.post([this] { answer(); });
        }
    }

    void settle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return held_ || (waiting_.empty() && running_ == 0); });
    }

    void hold(bool held) {
        {
            std::lock_guard lock(mutex_);
            held_ = held;
        }
        wake_.notify_all();
        idle_.notify_all();
    }

private:
    // A worker thread: runs waiting jobs until the run ends.
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || (!held_ && !waiting_.empty()); });
            if (stopping_) return;
            Job* job = waiting_.front();
            waiting_.pop_front();
            ++running_;
            lock.unlock();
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
            --running_;
            idle_.notify_all();
        }
    }

    // On the main thread, once a frame while work is out: hands over the finished answers in the
    // order their work was started.
    void answer() {
        std::vector<std::shared_ptr<Job>> ready;
        {
            std::lock_guard lock(mutex_);
            while (!answers_.empty() && answers_.front()->done) {
                ready.push_back(std::move(answers_.front()));
                answers_.pop_front();
            }
        }
        polling_ = !answers_.empty();
        if (polling_)
            if (Runtime* runtime = Runtime::current()) runtime->post([this] { answer(); });
        for (const auto& job : ready)
            if (job->answer && !job->owner.expired()) runGuarded("background answer", job->answer);
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job*> waiting_;  // started, not yet taken by a worker; kept alive by answers_
    int running_ = 0;
    bool held_ = false, stopping_ = false;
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

void startBackgroundWork(std::weak_ptr<const void> owner, std::function<BackgroundAnswer()> work) {
    Runtime* runtime = Runtime::current();
    if (!runtime) return;
    auto job = std::make_shared<Job>();
    job->owner = std::move(owner);
    job->work = std::move(work);
    runtime->context().get<BackgroundRun>().start(std::move(job), *runtime);
}

void settleBackgroundWork() {
    if (BackgroundRun* run = existingRun()) run->settle();
}

void holdBackgroundWork(bool held) { RunContext::require("background work").get<BackgroundRun>().hold(held); }

}  // namespace platform
