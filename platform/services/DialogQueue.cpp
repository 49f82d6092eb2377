/*
 * Shows dialogs one at a time within a run. presentDialog puts a dialog on the stage at once, or
 * queues it and adds a frame listener. On each frame nextWhenFree checks whether the last dialog
 * has gone, waits out the pause and brings up the next; a free frame that finds the line empty
 * removes the listener.
 */
#include "platform/services/DialogQueue.h"

#include "platform/Runtime.h"

#include <algorithm>
#include <deque>

namespace platform {

namespace {

struct DialogLine {
    std::weak_ptr<Sprite> up;
    std::deque<SpritePtr> waiting;
    std::weak_ptr<DisplayObject> stage;
    double freeSinceMs = -1;
    long long upInFrame = -1;  // the frame the dialog up came up in
    EventDispatcher pump;
};
DialogLine& line() { return runState<DialogLine>("the dialogs"); }

// A dialog taken off its parent or destroyed no longer counts, so nothing has to report a close.
bool anyUp(const DialogLine& l) {
    auto up = l.up.lock();
    return up && up->parent();
}

void bringUp(DialogLine& l, Stage& stage, const SpritePtr& dialog) {
    stage.addChild(dialog);
    l.up = dialog;
    l.upInFrame = Runtime::current() ? Runtime::current()->frameCount() : -1;
}

const ListenerKey& pumpKey() {
    static const ListenerKey key = ListenerKey::tagged(nullptr, "next dialog");
    return key;
}

void nextWhenFree() {
    DialogLine& l = line();
    if (anyUp(l)) {
        l.freeSinceMs = -1;
        return;
    }
    auto stage = std::dynamic_pointer_cast<Stage>(l.stage.lock());
    if (l.waiting.empty() || !stage) {
        l.pump.removeEventListener(Event::ENTER_FRAME, pumpKey());
        return;
    }
    const double now = getTimer();
    // The pause runs from the first frame found free: if that is at 1000 ms, the next dialog comes
    // on the first frame at 1400 ms or later.
    if (l.freeSinceMs < 0) l.freeSinceMs = now;
    if (now - l.freeSinceMs < kDialogPauseMs) return;
    l.freeSinceMs = -1;
    SpritePtr next = l.waiting.front();
    l.waiting.pop_front();
    bringUp(l, *stage, next);
}

}  // namespace

void presentDialog(Stage& stage, const SpritePtr& dialog) {
    DialogLine& l = line();
    // During the pause nothing is up, yet a newcomer must still queue behind those waiting.
    if (!anyUp(l) && l.waiting.empty()) {
        bringUp(l, stage, dialog);
        return;
    }
    l.stage = stage.self();
    l.waiting.push_back(dialog);
    l.pump.addEventListener(Event::ENTER_FRAME, pumpKey(), [](Event&) { nextWhenFree(); });
}

bool withdrawDialog(const SpritePtr& dialog) {
    DialogLine& l = line();
    auto found = std::find(l.waiting.begin(), l.waiting.end(), dialog);
    if (found == l.waiting.end()) return false;
    l.waiting.erase(found);
    return true;
}

bool dialogSeen(const Sprite& dialog) {
    const DialogLine& l = line();
    const Runtime* rt = Runtime::current();
    // Only the dialog brought up last can be unseen: up in frame 7, it counts as seen from frame
    // 8. Without a runtime there are no frames to compare, so the answer is true.
    return l.up.lock().get() != &dialog || !rt || rt->frameCount() > l.upInFrame;
}

bool dialogUpOrWaiting(const Stage& stage, const std::string& name) {
    if (stage.getChildByName(name)) return true;
    const DialogLine& l = line();
    return std::any_of(l.waiting.begin(), l.waiting.end(),
                       [&](const SpritePtr& d) { return d->name() == name; });
}

}  // namespace platform
