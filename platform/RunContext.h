#pragma once
// The state of one run of the runtime: everything that would otherwise be process-wide (the
// broadcast list, the tween list, the mixer, the store's open records, the stand-ins, the trace
// sink...) lives here, made at first use and destroyed with the context. The Runtime owns one;
// tests of lower layers may make one alone. One context exists at a time. Its state belongs to the
// thread that made it: reaching it from another thread throws std::logic_error (a worker is handed
// what it needs instead).
//
//   struct MixerState { ... };
//   MixerState& s = RunContext::require().get<MixerState>();
#include <memory>
#include <thread>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

class RunContext {
public:
    // Throws std::logic_error when another context is alive.
    RunContext();
    // Destroys the run's state, last made first.
    ~RunContext();
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // The live context, or null.
    static RunContext* current();
    // The live context; throws std::logic_error naming `user` when there is none.
    static RunContext& require(const char* user = "the runtime");

    // The run's T, default-constructed at first use.
    template <class T>
    T& get() {
        if (void* found = find(typeid(T))) return *static_cast<T*>(found);
        auto holder = std::make_unique<Holder<T>>();
        T& value = holder->value;
        slots_.emplace_back(typeid(T), std::move(holder));
        return value;
    }
    // The run's T if it has been made, else null.
    template <class T>
    T* peek() {
        return static_cast<T*>(find(typeid(T)));
    }
    // Whether the calling thread is the one the run's state belongs to.
    bool onItsThread() const { return std::this_thread::get_id() == thread_; }

private:
    struct Slot {
        virtual ~Slot() = default;
        virtual void* address() = 0;
    };
    template <class T>
    struct Holder : Slot {
        T value{};
        void* address() override { return &value; }
    };
    void* find(const std::type_index& type);

    std::vector<std::pair<std::type_index, std::unique_ptr<Slot>>> slots_;
    std::thread::id thread_ = std::this_thread::get_id();
};

// The current run's T; throws std::logic_error naming `user` when no run is live.
template <class T>
T& runState(const char* user) {
    return RunContext::require(user).get<T>();
}

}  // namespace platform
