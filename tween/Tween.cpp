#include "tween/Tween.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace tween {

namespace {
double clockSeconds() { return platform::getTimer() / 1000.0; }
}  // namespace

Tween::Slot Tween::slotOf(const platform::NumericProperty* p) {
    namespace prop = platform::prop;
    if (p == &prop::x) return Slot::X;
    if (p == &prop::y) return Slot::Y;
    if (p == &prop::scaleX) return Slot::ScaleX;
    if (p == &prop::scaleY) return Slot::ScaleY;
    if (p == &prop::alpha) return Slot::Alpha;
    return Slot::Other;
}

struct Tween::Engine {
    double time = clockSeconds();
    std::uint32_t frame = 0;
    Tween* first = nullptr;
    Tween* last = nullptr;
    // While a walk runs, tweens that leave the list are kept here until it ends, so that the
    // walk can hold plain pointers.
    int walking = 0;
    std::vector<std::shared_ptr<Tween>> ended;
    std::shared_ptr<platform::Shape> ticker;
    platform::Event tickEvent{"tick"};

    ~Engine() {
        // The run is over: its tweens end without callbacks and release what they hold.
        while (first) {
            Tween* t = first;
            first = t->_next;
            t->_next = t->_prev = nullptr;
            t->_gc = true;
            auto keep = std::move(t->_self);
        }
        last = nullptr;
    }
};

Tween::Engine& Tween::engine() {
    auto& e = platform::runState<Engine>("a tween");
    if (!e.ticker) {
        e.ticker = platform::make<platform::Shape>();
        auto& shape = *e.ticker;
        shape.addEventListener(platform::Event::ENTER_FRAME,
                               platform::ListenerKey::tagged(&shape, "tween"),
                               [](platform::Event&) { _updateRoot(); });
    }
    return e;
}

platform::Shape& Tween::ticker() { return *engine().ticker; }

double Tween::time() { return engine().time; }
std::uint32_t Tween::frame() { return engine().frame; }

double Tween::defaultEase(double t, double, double, double d) { return -(t / d) * (t / d - 2); }

void Tween::startEngine() { engine(); }

void Tween::reset() {
    auto& e = engine();
    while (e.first) {
        auto keep = owner(e.first);
        keep->_gc = true;
        keep->unlink();
    }
    e.time = clockSeconds();
    e.frame = 0;
}

// ---- creation ----

Tween::Tween(Target what, double duration, Properties properties, Options options)
    : _duration(duration), _properties(std::move(properties)), vars(std::move(options)),
      target(std::move(what)) {
    const auto& list = target.list();
    if (target.isList() && !list.empty() && list.front()) _targets = list;
    _rawEase = vars.ease.empty() ? EaseRef(&Tween::defaultEase) : vars.ease;
    if (const Ease* ease = _rawEase.ease()) {
        _curve = ease->isPowerCurve() ? Curve::Power : Curve::EaseObject;
        _curveType = ease->type();
        _curvePower = ease->power();
    }
    _useFrames = vars.useFrames;
    _updates = bool(vars.onUpdate);
    double delay = vars.delay.value_or(0);
    _startTime = (_useFrames ? double(engine().frame) : engine().time) + (std::isnan(delay) ? 0 : delay);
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
    if (vars.overwrite) overwriteTweensOf(target);  // this tween is not in the list yet
    _self = std::move(self);
    auto& e = engine();
    _prev = e.last;
    if (e.last) e.last->_next = this;
    else e.first = this;
    e.last = this;
    const auto& delay = vars.delay;
    if (vars.immediateRender == true ||
        (_duration == 0 && delay && *delay == 0 && vars.immediateRender != false))
        _render(0);
}

std::shared_ptr<Tween> Tween::from(Target target, double duration, Properties properties,
                                   Options options) {
    options.runBackwards = true;
    if (!options.immediateRender) options.immediateRender = true;
    return to(std::move(target), duration, std::move(properties), std::move(options));
}

std::shared_ptr<Tween> Tween::delayedCall(double delay, std::function<void()> callback,
                                          bool useFrames) {
    return to(nullptr, 0, {},
              {.delay = delay, .useFrames = useFrames, .onComplete = std::move(callback)});
}

// ---- start values and rendering ----

void Tween::_init() {
    _nodes.clear();  // a start that failed half-way is made again from scratch
    if (!vars.startAt.empty()) to(target, 0, vars.startAt, {.immediateRender = true});
    if (_targets) {
        for (auto it = _targets->rbegin(); it != _targets->rend(); ++it) _initProps(it->get());
    } else if (!target.isList()) {
        _initProps(target.object().get());
    }
    std::reverse(_nodes.begin(), _nodes.end());  // nodes were made in prepend order
    if (vars.runBackwards) {
        for (auto& n : _nodes) {
            n.s += n.c;
            n.c = -n.c;
        }
    }
    _initted = true;
}

void Tween::_initProps(DisplayObject* object) {
    if (!object) return;
    for (size_t i = 0; i < _properties.size(); ++i) {
        const Property& entry = _properties[i];
        // A property given twice: the later value wins, as in a map.
        bool givenAgain = std::any_of(_properties.begin() + i + 1, _properties.end(),
                                      [&](const Property& p) { return p.property == entry.property; });
        if (givenAgain) continue;
        double s = entry.property->get(*object);
        _nodes.push_back({object, entry.property, s, entry.value.changeFrom(s), slotOf(entry.property)});
    }
}

[[gnu::always_inline]] inline double Tween::curveRatio(double time) const {
    switch (_curve) {
        case Curve::Power: return powerRatio(_curveType, _curvePower, time / _duration);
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
    if (time >= _duration) {
        time = _duration;
        ratio = endRatio(1);
    } else if (time <= 0) {
        ratio = endRatio(0);
    } else {
        ratio = curveRatio(time);
    }
    // By index: a property write may take an element out of the tween.
    const double r = ratio;  // a local: the writes below cannot change it
    for (size_t i = 0; i < _nodes.size(); ++i) {
        const PropertyNode& n = _nodes[i];
        const double v = n.c * r + n.s;
        switch (n.slot) {
            case Slot::X: n.t->setX(v); break;
            case Slot::Y: n.t->setY(v); break;
            case Slot::ScaleX: n.t->setScaleX(v); break;
            case Slot::ScaleY: n.t->setScaleY(v); break;
            case Slot::Alpha: n.t->setAlpha(v); break;
            case Slot::Other: n.p->set(*n.t, v); break;
        }
    }
    if (_updates) vars.onUpdate();
    if (time == _duration && !_gc) {
        kill();
        if (vars.onComplete) vars.onComplete();
    }
}

// ---- the frame walk ----

void Tween::_updateRoot() {
    auto& e = engine();
    ++e.frame;
    e.time = platform::getTimer() * 0.001;
    {
        struct Walk {
            Engine& e;
            explicit Walk(Engine& engine) : e(engine) { ++e.walking; }
            ~Walk() {
                if (--e.walking > 0) return;
                for (auto& t : e.ended) t.reset();  // in the order they left
                e.ended.clear();
            }
        } walk(e);
        for (Tween* t = e.first; t;) {
            // The next one is taken before rendering: tweens appended by the last one's
            // callbacks wait for the next frame, and a next one killed meanwhile ends the walk.
            Tween* next = t->_next;
            double now = t->_useFrames ? double(e.frame) : e.time;
            if (now >= t->_startTime && !t->_gc) t->_render(now - t->_startTime);
            t = next;
        }
    }
    e.ticker->dispatchEvent(e.tickEvent);
}

// ---- killing ----

void Tween::kill(const DisplayObject* object) {
    if (_gc) return;  // already out of the list
    if (_targets) {
        if (object) {
            removeTarget(object);
            if (!_targets->empty()) return;
        } else {
            _targets->clear();  // every element leaves
            _nodes.clear();
        }
    }
    _gc = true;
    unlink();
}

void Tween::removeTarget(const DisplayObject* object) {
    std::erase_if(*_targets, [&](const DisplayObjectPtr& o) { return o.get() == object; });
    std::erase_if(_nodes, [&](const PropertyNode& n) { return n.t == object; });
}

void Tween::unlink() {
    auto keep = std::move(_self);  // released last: may end this object's life
    auto& e = engine();
    if (_prev) _prev->_next = _next;
    else e.first = _next;
    if (_next) _next->_prev = _prev;
    else e.last = _prev;
    _next = _prev = nullptr;
    if (e.walking) e.ended.push_back(std::move(keep));
}

void Tween::killTweensOf(const DisplayObject* object) {
    if (!object) return;
    std::shared_ptr<Tween> t = owner(engine().first);
    while (t) {
        std::shared_ptr<Tween> next = owner(t->_next);
        if (!t->target.isList() && t->target.object().get() == object) t->kill();
        else if (t->_targets) t->kill(object);
        t = std::move(next);
    }
}

void Tween::overwriteTweensOf(const Target& target) {
    if (!target.isList()) {
        killTweensOf(target.object().get());
        return;
    }
    const auto& list = target.list();
    if (list.empty() || !list.front()) return;
    std::shared_ptr<Tween> t = owner(engine().first);
    while (t) {
        std::shared_ptr<Tween> next = owner(t->_next);
        if (t->_targets)
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (*it) t->kill(it->get());
        t = std::move(next);
    }
}

}  // namespace tween
