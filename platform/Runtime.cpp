#include "platform/Runtime.h"

#include "platform/Trace.h"
#include "platform/display/MovieClip.h"

namespace platform {

namespace {
Runtime* g_current = nullptr;
}  // namespace

Runtime::Runtime() : stage_(make<Stage>(kStageWidth, kStageHeight, kFrameRate)) {
    g_current = this;
}

Runtime::~Runtime() {
    // The game's objects go before the run's state: their handlers may still reach it.
    queue_.clear();
    root_.reset();
    stage_.reset();
    g_current = nullptr;
}

Runtime* Runtime::current() { return g_current; }

int getTimer() { return g_current ? int(g_current->timeMs()) : 0; }

void Runtime::setRoot(const DisplayObjectPtr& root) {
    if (root_ && root_->parent()) stage_->removeChild(root_.get());
    root_ = root;
    stage_->addChildAt(root_, 0);
}

double Runtime::timeMs() const {
    if (realClock_) return realClock_();
    return double(frames_) * 1000.0 / kFrameRate;
}

void Runtime::post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }

void Runtime::touch(TouchPhase phase, double x, double y, int pointId) {
    post([=, this] {
        // Only the primary touch point is delivered: the first one down until it lifts.
        if (phase == TouchPhase::Begin) {
            if (primaryTouch_ != -1 && primaryTouch_ != pointId) return;
            primaryTouch_ = pointId;
            // A touch that begins in the window's border reaches nothing on the stage, wherever
            // it goes: only the stage hears it.
            beganOutside_ = !stage_->holds({x, y});
        } else {
            if (primaryTouch_ != pointId) return;  // moves only while pressed
            if (phase == TouchPhase::End) primaryTouch_ = -1;
        }
        dispatchTouch(phase, x, y, pointId);
    });
}

void Runtime::dispatchTouch(TouchPhase phase, double x, double y, int pointId) {
    static const char* types[] = {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_MOVE,
                                  TouchEvent::TOUCH_END};
    DisplayObject* target = beganOutside_ ? stage_.get() : stage_->hitTarget({x, y});
    TouchEvent e(types[int(phase)], x, y, pointId, true);
    if (const std::optional<Point> local = target->globalToLocal({x, y})) {
        e.localX = local->x;
        e.localY = local->y;
    }
    auto keep = target->shared_from_this();  // the target may leave the tree in a handler
    target->dispatchEvent(e);
}

void Runtime::key(int keyCode, const std::string& text) {
    post([=, this] {
        DisplayObject* target = stage_->focus();
        KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, text);
        if (target) {
            auto keep = target->shared_from_this();
            target->dispatchEvent(e);
        } else {
            stage_->dispatchEvent(e);
        }
    });
}

void Runtime::activate(bool active) {
    post([active] {
        Event e(active ? Event::ACTIVATE : Event::DEACTIVATE);
        EventDispatcher::broadcast(e);
    });
}

void Runtime::deliverInput() {
    // Answers posted while delivering wait for the next frame.
    std::deque<std::function<void()>> now;
    now.swap(queue_);
    for (auto& fn : now) runGuarded("queued call", fn);
}

namespace {
// Clips that advance, in display order (a parent before its children, children by index); only
// subtrees that hold some are entered.
void collectAdvancing(DisplayObject& o, std::vector<std::shared_ptr<MovieClip>>& out) {
    if (o.advances())  // only clips advance
        out.push_back(std::static_pointer_cast<MovieClip>(o.shared_from_this()));
    int below = o.advancingClips() - int(o.advances());
    if (below == 0) return;
    // Advancing clips below: a container.
    for (const auto& child : static_cast<DisplayObjectContainer&>(o).children()) {
        if (!child->advancingClips()) continue;
        collectAdvancing(*child, out);
        below -= child->advancingClips();
        if (below == 0) return;
    }
}
}  // namespace

void Runtime::advanceClips() {
    // Which clips advance is fixed before any of them does: clips that scripts start, add or
    // remove meanwhile change nothing for this frame, except that stopped ones stay put.
    std::vector<std::shared_ptr<MovieClip>> advancing;
    collectAdvancing(*stage_, advancing);
    for (auto& clip : advancing)
        if (clip->isPlaying()) clip->advance();
}

void Runtime::step() {
    ++frames_;
    deliverInput();
    advanceClips();
    Event e(Event::ENTER_FRAME);
    EventDispatcher::broadcast(e);
}

}  // namespace platform
