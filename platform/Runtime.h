#pragma once
// The frame loop of the runtime. Each step: deliver queued input and service answers, advance
// playing clips on the stage (running the scripts of the frames they enter), then send the frame
// event to every listener. Backends render after the step. The clock is virtual (exactly
// 1000/frameRate ms per step) unless a backend installs a real one.
#include "platform/RunContext.h"
#include "platform/display/Stage.h"

#include <deque>
#include <functional>
#include <memory>

namespace platform {

enum class TouchPhase { Begin, Move, End };

class Runtime {
public:
    static constexpr int kStageWidth = 480;
    static constexpr int kStageHeight = 800;
    static constexpr double kFrameRate = 60;

    // Starts a run with fresh state (see RunContext); throws std::logic_error while another
    // runtime exists.
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this process (one at a time); null when none exists.
    static Runtime* current();
    // The state of this run.
    RunContext& context() { return context_; }

    Stage& stage() { return *stage_; }
    std::shared_ptr<Stage> stagePtr() { return stage_; }

    // Places the game's root object on the stage.
    void setRoot(const DisplayObjectPtr& root);
    DisplayObjectPtr root() const { return root_; }

    // Milliseconds since start: virtual unless a real clock is installed.
    double timeMs() const;
    void useRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }
    long long frameCount() const { return frames_; }

    // Runs one frame.
    void step();

    // Input from backends and drivers, delivered at the start of the next step.
    void touch(TouchPhase phase, double stageX, double stageY, int pointId = 0);
    void key(int keyCode, const std::string& text);
    void activate(bool active);
    // Work to run at the start of a later step (service answers never arrive inside the call).
    void post(std::function<void()> fn);

private:
    void deliverInput();
    void dispatchTouch(TouchPhase phase, double x, double y, int pointId);
    void advanceClips();

    RunContext context_;  // first made, last destroyed
    std::shared_ptr<Stage> stage_;
    DisplayObjectPtr root_;
    long long frames_ = 0;
    std::function<double()> realClock_;
    std::deque<std::function<void()>> queue_;
    int primaryTouch_ = -1;
    bool beganOutside_ = false;  // the primary touch began off the stage
};

// The millisecond clock of the current runtime (0 when there is none).
int getTimer();

}  // namespace platform
