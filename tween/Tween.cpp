/*
 * Creates tweens, applies their eased values to display objects and ends them. to() registers a
 * record in the engine's list, and the first _render() reads the start values and builds one node
 * per object and property; later renders write s + c * ratio through those nodes. The tween finds
 * its record by _index and keeps itself alive through _self until unlink() gives both up. Property
 * setters and callbacks may kill or create tweens in mid-render, which is why the order of steps
 * matters throughout.
 */
#include "tween/Tween.h"

#include "platform/Platform.h"

#include "tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

namespace tween {

// Quadratic ease-out from 0 to 1: half the duration gives 0.75. The start and change arguments are
// ignored, and start() recognizes this function by its address.
double Tween::defaultEase(double t, double, double, double d) { return -(t / d) * (t / d - 2); }

// ---- creation ----

Tween::Tween(Target what, double duration, Properties properties, Options options)
    : _duration(duration), _properties(std::move(properties)), vars(std::move(options)),
      target(std::move(what)) {
    const auto& list = target.list();
    // _targets stays unset for an empty list or one whose first element is null; such a tween
    // still runs its time but moves nothing.
    if (target.isList() && !list.empty() && list.front()) _targets = list;
    _rawEase = vars.ease.empty() ? EaseRef(&Tween::defaultEase) : vars.ease;
    _updates = bool(vars.onUpdate);
}

std::shared_ptr<Tween> Tween::to(Target target, double duration, Properties properties,
                                 Options options) {
    startEngine();
    std::shared_ptr<Tween> tween(
        new Tween(std::move(target), duration, std::move(properties), std::move(options)));
    tween->start(tween);
    return tween;
}

void Tween::start(std::shared_ptr<Tween> self) {
    auto& e = engine();
    TweenRecord r{.tween = this, .duration = _duration, .useFrames = vars.useFrames};
    const double delay = vars.delay.value_or(0);
    // Start times count in frames or in engine time, depending on useFrames, and a NaN delay
    // counts as 0.
    r.startTime = (r.useFrames ? double(e.frame) : e.time) + (std::isnan(delay) ? 0 : delay);
    if (const Ease* ease = _rawEase.ease()) {
        if (ease->isPowerCurve()) r.setPowerCurve(ease->type(), ease->power());
        else r.curve = Curve::EaseObject;
    } else if (_rawEase.function() == &Tween::defaultEase) {
        r.curve = Curve::DefaultEase;
    }
    if (vars.overwrite) overwriteTweensOf(target);  // this tween is not in the list yet
    _self = std::move(self);
    // Must be the position the record is about to take, since record() finds it by this index.
    _index = e.list.size();
    e.list.push_back(r);
    const auto& given = vars.delay;
    // Renders at once when asked to, or when a zero-duration tween was explicitly given delay 0.
    // Leaving the delay out does not count as 0 here.
    if (vars.immediateRender == true ||
        (_duration == 0 && given && *given == 0 && vars.immediateRender != false))
        _render(0);
}

std::shared_ptr<Tween> Tween::from(Target target, double duration, Properties properties,
                                   Options options) {
    options.runBackwards = true;
    // Puts the object at its starting values immediately instead of after the delay; an explicit
    // false is respected.
    if (!options.immediateRender) options.immediateRender = true;
    return to(std::move(target), duration, std::move(properties), std::move(options));
}

std::shared_ptr<Tween> Tween::delayedCall(double delay, std::function<void()> callback,
                                          bool useFrames) {
    // A zero-duration tween with no target, whose completion is the callback. With delay 0 the
    // immediate render in start() runs the callback before this returns.
    return to(nullptr, 0, {},
              {.delay = delay, .useFrames = useFrames, .onComplete = std::move(callback)});
}

// ---- property nodes ----

TweenRecord& Tween::record() const { return engine().list[_index]; }

std::span<PropertyNode> Tween::nodes() const {
    TweenRecord& r = record();
    if (r.spilled) return {const_cast<std::vector<PropertyNode>&>(_spilledNodes)};
    return {r.nodes, r.nodeCount};
}

void Tween::setNodes(std::vector<PropertyNode> nodes) {
    TweenRecord& r = record();
    const bool plain = std::all_of(nodes.begin(), nodes.end(),
                                   [](const PropertyNode& n) { return n.p->field != nullptr; });
    // Few nodes live inside the record itself; larger sets go to _spilledNodes, and nodes() picks
    // the right place by this flag.
    r.spilled = nodes.size() > TweenRecord::kInlineNodes;
    if (r.spilled) {
        r.nodeCount = 0;
        _spilledNodes = std::move(nodes);
    } else {
        r.nodeCount = std::uint8_t(nodes.size());
        std::copy(nodes.begin(), nodes.end(), r.nodes);
        _spilledNodes.clear();
    }
    // Set only when nothing but field writes and an inline curve is involved. It depends on the
    // nodes, so each change to them has to go through setNodes().
    r.direct = _initted && plain && !r.spilled && !_updates &&
               (r.curve == Curve::Power || r.curve == Curve::DefaultEase);
}

// ---- start values and rendering ----

void Tween::_init() {
    // Runs to completion right here, so the start values read below already include startAt.
    if (!vars.startAt.empty()) to(target, 0, vars.startAt, {.immediateRender = true});
    std::vector<PropertyNode> built;
    if (_targets) {
        for (auto it = _targets->rbegin(); it != _targets->rend(); ++it) _initProps(it->get(), built);
    } else if (!target.isList()) {
        _initProps(target.object().get(), built);
    }
    // For targets A, B and properties x, y the nodes end up as A.y, A.x, B.y, B.x.
    std::reverse(built.begin(), built.end());  // nodes were made in prepend order
    if (vars.runBackwards) {
        for (auto& n : built) {
            // Swaps the ends: s = 10, c = -6 becomes s = 4, c = 6, so the tween runs from 4 back
            // to 10.
            n.s += n.c;
            n.c = -n.c;
        }
    }
    // Has to come before setNodes(), which leaves the direct flag off while this is false.
    _initted = true;
    setNodes(std::move(built));
}

void Tween::_initProps(DisplayObject* object, std::vector<PropertyNode>& built) const {
    if (!object) return;
    for (size_t i = 0; i < _properties.size(); ++i) {
        const Property& entry = _properties[i];
        // A property given twice: the later value wins, as in a map.
        bool givenAgain = std::any_of(_properties.begin() + i + 1, _properties.end(),
                                      [&](const Property& p) { return p.property == entry.property; });
        if (givenAgain) continue;
        double s = entry.property->get(*object);
        built.push_back({object, entry.property, s, entry.value.changeFrom(s)});
    }
}

double Tween::curveRatio(double time) const {
    const TweenRecord& r = record();
    switch (r.curve) {
        case Curve::Power:
        case Curve::DefaultEase: return r.inlineRatio(time);
        // _render() calls this only for times strictly between 0 and the duration, so the division
        // is never by zero.
        case Curve::EaseObject: return _rawEase.ease()->getRatio(time / _duration);
        case Curve::Function: break;
    }
    return _rawEase.function()(time, 0, 1, _duration);
}

void Tween::_render(double time) {
    if (!_initted) _init();
    // Exactly 0 and 1 at the ends, unless the ease asks to be asked.
    auto endRatio = [this](double p) {
        const Ease* ease = _rawEase.ease();
        return ease && ease->calcEnd() ? ease->getRatio(p) : p;
    };
    double ratio;
    // Tested before the start case, so a zero-duration tween goes straight to its end values.
    if (time >= _duration) {
        time = _duration;
        ratio = endRatio(1);
    } else if (time <= 0) {
        ratio = endRatio(0);
    } else {
        ratio = curveRatio(time);
    }
    // By index, the nodes looked up again for each: a property write may take an element out of
    // the tween or add tweens to the list.
    for (size_t i = 0; i < nodes().size(); ++i) {
        const PropertyNode n = nodes()[i];
        n.p->set(*n.t, n.c * ratio + n.s);
    }
    if (_updates) vars.onUpdate();
    // A setter or onUpdate may already have killed the tween, and then onComplete is not called.
    // Killing first lets onComplete start a new tween on the same target without meeting this one
    // in the list.
    if (time == _duration && !_gc) {
        kill();
        if (vars.onComplete) vars.onComplete();
    }
}

// ---- killing ----

void Tween::kill(const DisplayObject* object) {
    // Without an object the whole tween ends. With one, a list tween loses just that element and
    // ends when none are left; a single-target tween ends whatever object is passed, so
    // killTweensOf() compares the target first.
    if (_gc) return;  // already out of the list
    if (_targets) {
        if (object) {
            removeTarget(object);
            if (!_targets->empty()) return;
        } else {
            _targets->clear();  // every element leaves
            // Emptying the nodes also stops a render in progress, which checks their count before
            // each write.
            setNodes({});
        }
    }
    _gc = true;
    // Stays last, because the tween may be destroyed when unlink() returns.
    unlink();
}

void Tween::removeTarget(const DisplayObject* object) {
    std::erase_if(*_targets, [&](const DisplayObjectPtr& o) { return o.get() == object; });
    // Works on a copy because setNodes() overwrites the storage that nodes() points into.
    std::vector<PropertyNode> kept(nodes().begin(), nodes().end());
    std::erase_if(kept, [&](const PropertyNode& n) { return n.t == object; });
    setNodes(std::move(kept));
}

void Tween::unlink() {
    auto keep = std::move(_self);  // released last: may end this object's life
    auto& e = engine();
    // The slot is emptied rather than erased, so the indexes held by other tweens stay valid and
    // scans by index can go on.
    e.list[_index].tween = nullptr;  // its nodes stay for a render under way
    ++e.left;
    // During a walk the engine takes over the last reference, so the tween outlives the render
    // that ended it.
    if (e.walking) e.ended.push_back(std::move(keep));
}

void Tween::killTweensOf(const DisplayObject* object) {
    if (!object) return;
    auto& e = engine();
    for (std::size_t i = e.nextLive(0); i != Engine::npos; i = e.nextLive(i + 1)) {
        // This copy keeps the tween alive while kill() gives up _self.
        std::shared_ptr<Tween> t = e.list[i].tween->_self;
        if (!t->target.isList() && t->target.object().get() == object) t->kill();
        else if (t->_targets) t->kill(object);
    }
}

void Tween::overwriteTweensOf(const Target& target) {
    if (!target.isList()) {
        killTweensOf(target.object().get());
        return;
    }
    const auto& list = target.list();
    if (list.empty() || !list.front()) return;
    auto& e = engine();
    for (std::size_t i = e.nextLive(0); i != Engine::npos; i = e.nextLive(i + 1)) {
        std::shared_ptr<Tween> t = e.list[i].tween->_self;
        // Repeated kills on one tween are harmless: once it has ended, kill() returns at its first
        // check.
        if (t->_targets)
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (*it) t->kill(it->get());
    }
}

}  // namespace tween
