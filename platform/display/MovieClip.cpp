/*
 * Moves a playhead over the frames of a shared symbol definition and keeps the child instances in
 * line with it. Natural advances and jumps both end in enterFrame, which syncs the instances, then
 * applies the frame's built-in action, then runs its script. Actions and scripts may jump again,
 * so enterFrame can be re-entered before it returns.
 */
#include "platform/display/MovieClip.h"

#include "platform/Trace.h"

#include <algorithm>

namespace platform {

MovieClip::MovieClip() : Sprite(Kind::MovieClip) {}

MovieClip::MovieClip(const std::string& symbolName)
    : Sprite(Kind::MovieClip), def_(Symbols::share(symbolName)) {
    // The frame count comes from def_, so this must follow its initialisation. A clip with a
    // single frame has nothing to advance.
    setAdvances(playing_ && totalFrames() > 1);
}

int MovieClip::totalFrames() const { return def_ ? def_->totalFrames() : 1; }

void MovieClip::constructed() {
    // Frame 0 means that no frame has been entered yet. Fields bound and scripts added before this
    // call take part in frame 1.
    if (currentFrame_ == 0) enterFrame(1);
}

void MovieClip::addFrameScript(int index, std::function<void()> script) {
    if (script) scripts_[index] = std::move(script);
    else scripts_.erase(index);
}

void MovieClip::setPlaying(bool on) {
    playing_ = on;
    setAdvances(on && totalFrames() > 1);
}

void MovieClip::gotoAndStop(int frame) {
    // Stopping comes before entering, so a script on the target frame can call play() and have it
    // last.
    setPlaying(false);
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != currentFrame_) enterFrame(frame);
}

void MovieClip::gotoAndPlay(int frame) {
    setPlaying(true);
    frame = std::clamp(frame, 1, totalFrames());
    // Playing from the current frame runs its script again, so a clip told to play from a
    // frame that stops comes to rest there at once.
    enterFrame(frame);
}

// On the last frame the target equals the current one, so the clip just stops.
void MovieClip::nextFrame() { gotoAndStop(std::min(currentFrame_ + 1, totalFrames())); }
void MovieClip::prevFrame() { gotoAndStop(std::max(currentFrame_ - 1, 1)); }

void MovieClip::advance() {
    if (!playing_ || totalFrames() <= 1) return;
    int next = currentFrame_ >= totalFrames() ? 1 : currentFrame_ + 1;
    enterFrame(next);
}

void MovieClip::enterFrame(int frame) {
    // Frames 1 and 2 that jump to each other would recurse until the stack ran out. The depth
    // counts nested calls, and entry is refused once 65 are active.
    if (gotoDepth_ > 64) {
        trace("Error: frame scripts jump between frames without end in", name());
        return;
    }
    ++gotoDepth_;
    // Running the current frame again leaves its instances as code has set them.
    if (frame != currentFrame_) {
        // syncTimeline reads currentFrame_, so it has to be set first.
        currentFrame_ = frame;
        syncTimeline();
    }
    if (def_) {
        if (const FrameAction* a = def_->actionAt(frame)) {
            switch (a->kind) {
                case FrameAction::Kind::Stop: stop(); break;
                case FrameAction::Kind::Play: play(); break;
                case FrameAction::Kind::GotoAndPlay: gotoAndPlay(a->target); break;
                case FrameAction::Kind::GotoAndStop: gotoAndStop(a->target); break;
            }
        }
    }
    auto it = scripts_.find(frame - 1);
    // Scripts are keyed from 0 and frames from 1. If the action on frame 5 jumped to 2, the nested
    // call has already run frame 2's script, and the one for frame 5 is skipped.
    if (it != scripts_.end() && currentFrame_ == frame) {
        auto script = it->second;  // the script may replace itself
        runGuarded("frame script", script);
    }
    --gotoDepth_;
}

void MovieClip::applyProps(DisplayObject& o, const Props& p) {
    if (p.x) o.setX(*p.x);
    if (p.y) o.setY(*p.y);
    if (p.scaleX) o.setScaleX(*p.scaleX);
    if (p.scaleY) o.setScaleY(*p.scaleY);
    if (p.rotation) o.setRotation(*p.rotation);
    if (p.alpha) o.setAlpha(*p.alpha);
    if (p.visible) o.setVisible(*p.visible);
    if (p.frame)
        if (auto* clip = dynamic_cast<MovieClip*>(&o)) clip->gotoAndStop(*p.frame);
}

void MovieClip::insertByDepth(const std::shared_ptr<DisplayObject>& o, int depth) {
    // Below the first timeline instance that is deeper; otherwise above the last shallower one.
    int index = -1, afterShallower = 0;
    // Children added by code have no depth and are passed over. With depths 1, none, 5, a new
    // depth 3 goes to index 2, just below the 5, and a new depth 7 goes to index 3.
    for (int i = 0; i < numChildren(); ++i) {
        auto it = instanceDepth_.find(children()[size_t(i)].get());
        if (it == instanceDepth_.end()) continue;
        if (it->second > depth) {
            index = i;
            break;
        }
        afterShallower = i + 1;
    }
    addChildAt(o, index >= 0 ? index : afterShallower);
}

void MovieClip::unbind(const std::string& name, const DisplayObject* o) {
    auto b = bindings_.find(name);
    if (b == bindings_.end()) return;
    // Clear the field only when it still holds this instance.
    if (b->second.get() == o) b->second.set(nullptr);
}

void MovieClip::syncTimeline() {
    if (!def_) return;
    const auto& placements = def_->placements();
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        // Both ends are inclusive: a placement from 3 to 5 is created on entering frame 3, kept
        // through 5 and removed on 6.
        bool active = currentFrame_ >= p.from && currentFrame_ <= p.to;
        auto it = instances_.find(i);
        if (!active) {
            if (it == instances_.end()) continue;
            auto obj = it->second;
            instances_.erase(it);
            instanceDepth_.erase(obj.get());
            // Code may have moved the instance to another parent, where it stays. The test also
            // keeps removeChild from throwing.
            if (obj->parent() == this) removeChild(obj.get());
            if (bindings_.count(p.name)) unbind(p.name, obj.get());
            continue;
        }
        if (it != instances_.end()) {
            // On frames that don't animate the placement, values set by code are left alone.
            if (p.animatesAt(currentFrame_)) applyProps(*it->second, p.at(currentFrame_));
            continue;
        }
        std::shared_ptr<DisplayObject> obj;
        try {
            obj = Symbols::create(p.symbol);
        } catch (const std::exception& e) {
            trace("Error:", e.what());
            // Nothing is recorded for a failed creation, so the next frame entered within the
            // range tries again.
            continue;
        }
        // The name is set before insertion so that addChildAt indexes the child under it. A new
        // instance takes its full properties, animated or not.
        obj->setName(p.name);
        applyProps(*obj, p.at(currentFrame_));
        instances_[i] = obj;
        instanceDepth_[obj.get()] = p.depth;
        insertByDepth(obj, p.depth);
        auto b = bindings_.find(p.name);
        if (b != bindings_.end()) b->second.set(obj);
    }
}

const Graphics* MovieClip::frameDrawing() const {
    return def_ ? def_->drawingAt(currentFrame_) : nullptr;
}

Rectangle MovieClip::localBounds() const {
    Rectangle r = Sprite::localBounds();
    // The frame's art belongs to the symbol and is not a child, so it must be added to the bounds
    // here and tested separately in hitsOwnContent.
    if (const Graphics* g = frameDrawing()) r = r.united(g->bounds());
    return r;
}

bool MovieClip::hitsOwnContent(Point p) const {
    if (Sprite::hitsOwnContent(p)) return true;
    const Graphics* g = frameDrawing();
    return g && g->hits(p);
}

}  // namespace platform
