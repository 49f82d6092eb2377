/*
 * Builds timeline art through chained calls, works out an instance's properties on a given frame,
 * and keeps the process-wide table that makes display objects by class name. Calls that give a
 * span or an action frame raise the frame count to cover it. Once define() takes a definition it
 * is const and shared, and create() prefers a registered factory over a plain clip.
 */
#include "platform/display/Symbol.h"

#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace platform {

namespace {
double lerp(double a, double b, double t) { return a + (b - a) * t; }
// A property moves only when both sides set it; without an end value it holds, without a start it
// stays unset.
std::optional<double> mix(const std::optional<double>& a, const std::optional<double>& b, double t) {
    if (a && b) return lerp(*a, *b, t);
    return a;
}
}  // namespace

// Relies on keys being sorted by frame. Before the first key, every property stays unset.
Props Placement::at(int frame) const {
    Props out;
    const Keyframe* cur = nullptr;
    const Keyframe* next = nullptr;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].frame <= frame) {
            cur = &keys[i];
            next = i + 1 < keys.size() ? &keys[i + 1] : nullptr;
        }
    }
    // Unset values carry over from earlier keys.
    for (const auto& k : keys) {
        if (k.frame > frame) break;
        const Props& p = k.props;
        if (p.x) out.x = p.x;
        if (p.y) out.y = p.y;
        if (p.scaleX) out.scaleX = p.scaleX;
        if (p.scaleY) out.scaleY = p.scaleY;
        if (p.rotation) out.rotation = p.rotation;
        if (p.alpha) out.alpha = p.alpha;
        if (p.visible) out.visible = p.visible;
        if (p.frame) out.frame = p.frame;
    }
    if (cur && next && cur->tweenToNext && frame > cur->frame) {
        // Key frames are unique and sorted, so the divisor is never zero: keys at 1 and 25 give t
        // = 12 / 24 = 0.5 on frame 13.
        double t = double(frame - cur->frame) / double(next->frame - cur->frame);
        // At t = 0.5, easing 1 gives 0.75 (fast start), easing -1 gives 0.25 (slow start), and 0
        // leaves t linear.
        if (cur->easing > 0) t = 1 - std::pow(1 - t, 1 + cur->easing);
        else if (cur->easing < 0) t = std::pow(t, 1 - cur->easing);
        const Props& b = next->props;
        // The start may be carried over from an older key, but the end must be set on the next key
        // itself. Visibility and child frame switch at keys, unblended.
        out.x = mix(out.x, b.x, t);
        out.y = mix(out.y, b.y, t);
        out.scaleX = mix(out.scaleX, b.scaleX, t);
        out.scaleY = mix(out.scaleY, b.scaleY, t);
        out.rotation = mix(out.rotation, b.rotation, t);
        out.alpha = mix(out.alpha, b.alpha, t);
    }
    return out;
}

bool Placement::animatesAt(int frame) const {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].frame == frame) return true;
        if (keys[i].tweenToNext && keys[i].frame < frame && i + 1 < keys.size() &&
            keys[i + 1].frame > frame)
            return true;
    }
    return false;
}

SymbolDef& SymbolDef::frames(int n) {
    // Sets the count outright, even below what earlier calls reached.
    totalFrames_ = std::max(1, n);
    return *this;
}

SymbolDef& SymbolDef::drawing(int from, int to, const std::function<void(Graphics&)>& draw) {
    auto g = std::make_shared<Graphics>();
    // Runs once, now; the frames of the span share the result.
    draw(*g);
    drawings_.push_back({from, to, std::move(g)});
    totalFrames_ = std::max(totalFrames_, to);
    return *this;
}

SymbolDef& SymbolDef::place(const std::string& name, const std::string& symbol, int from, int to,
                            Props props) {
    Placement p;
    p.name = name;
    p.symbol = symbol;
    p.from = from;
    p.to = to;
    p.depth = int(placements_.size());
    // Gives later keys a base to carry values over from.
    p.keys.push_back({from, props});
    placements_.push_back(std::move(p));
    totalFrames_ = std::max(totalFrames_, to);
    return *this;
}

SymbolDef& SymbolDef::key(int frame, Props props, bool tween, double easing) {
    if (placements_.empty()) throw std::logic_error("key() before place()");
    auto& keys = placements_.back().keys;
    auto it = std::find_if(keys.begin(), keys.end(), [&](const Keyframe& k) { return k.frame == frame; });
    if (it != keys.end()) {
        // Replaces the whole key, even the one place() made, so properties left unset here lose
        // the value this key gave them.
        it->props = props;
        it->tweenToNext = tween;
        it->easing = easing;
    } else {
        keys.push_back({frame, props, tween, easing});
        std::sort(keys.begin(), keys.end(),
                  [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
    }
    return *this;
}

SymbolDef& SymbolDef::stopAt(std::initializer_list<int> frames) {
    for (int f : frames) {
        actions_[f] = {FrameAction::Kind::Stop, 0};
        totalFrames_ = std::max(totalFrames_, f);
    }
    return *this;
}

SymbolDef& SymbolDef::gotoAndPlayAt(int frame, int target) {
    actions_[frame] = {FrameAction::Kind::GotoAndPlay, target};
    totalFrames_ = std::max(totalFrames_, frame);
    return *this;
}

SymbolDef& SymbolDef::gotoAndStopAt(int frame, int target) {
    actions_[frame] = {FrameAction::Kind::GotoAndStop, target};
    totalFrames_ = std::max(totalFrames_, frame);
    return *this;
}

const Graphics* SymbolDef::drawingAt(int frame) const {
    // Both ends are inclusive, and the span declared first wins an overlap.
    for (const auto& d : drawings_)
        if (frame >= d.from && frame <= d.to) return d.graphics.get();
    return nullptr;
}

const FrameAction* SymbolDef::actionAt(int frame) const {
    auto it = actions_.find(frame);
    return it == actions_.end() ? nullptr : &it->second;
}

namespace {
// Either half may be empty, since art and factory are registered separately and in either order.
struct Entry {
    std::shared_ptr<const SymbolDef> def;
    Symbols::Factory factory;
};
// Class definitions, like code, are registered once per process and not run state; clips share
// their art, so replacing a definition never pulls it from under a live clip.
std::unordered_map<std::string, Entry>& table() {
    static std::unordered_map<std::string, Entry> t;
    return t;
}
}  // namespace

void Symbols::define(SymbolDef def) {
    auto& e = table()[def.className()];
    e.def = std::make_shared<const SymbolDef>(std::move(def));
}

void Symbols::defineClass(const std::string& className, Factory factory) {
    table()[className].factory = std::move(factory);
}

std::shared_ptr<const SymbolDef> Symbols::share(const std::string& className) {
    auto it = table().find(className);
    return it == table().end() ? nullptr : it->second.def;
}

// The bare pointer holds nothing: it lasts while the table or another holder keeps this art.
const SymbolDef* Symbols::find(const std::string& className) { return share(className).get(); }

// Also true for a class with only a factory, where find() gives null.
bool Symbols::has(const std::string& className) { return table().count(className) > 0; }

std::shared_ptr<DisplayObject> Symbols::create(const std::string& className) {
    auto it = table().find(className);
    if (it == table().end()) throw std::runtime_error("unknown symbol class \"" + className + "\"");
    if (it->second.factory) return it->second.factory();
    return make<MovieClip>(className);
}

}  // namespace platform
