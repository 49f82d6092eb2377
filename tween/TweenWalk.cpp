// The engine of a run and its frame walk.
#include "tween/TweenEngine.h"

#include "platform/Platform.h"

namespace tween {

namespace {
double clockSeconds() { return platform::getTimer() / 1000.0; }
}  // namespace

Tween::Engine::Engine() : time(clockSeconds()) {}

Tween::Engine::~Engine() {
    // The run is over: its tweens end without callbacks and release what they hold.
    for (TweenRecord& r : list) {
        Tween* t = r.tween;
        if (!t) continue;
        r.tween = nullptr;
        t->_gc = true;
        auto keep = std::move(t->_self);
    }
}

void Tween::Engine::compact() {
    if (!left) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].tween) continue;
        if (kept != i) list[kept] = list[i];
        list[kept].tween->_index = kept;
        ++kept;
    }
    list.erase(list.begin() + std::ptrdiff_t(kept), list.end());
    left = 0;
}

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

void Tween::startEngine() { engine(); }

void Tween::reset() {
    auto& e = engine();
    for (std::size_t i = e.nextLive(0); i != Engine::npos; i = e.nextLive(i + 1)) {
        auto keep = e.list[i].tween->_self;
        keep->_gc = true;
        keep->unlink();
    }
    if (!e.walking) e.compact();
    e.time = clockSeconds();
    e.frame = 0;
}

void Tween::_updateRoot() {
    auto& e = engine();
    ++e.frame;
    e.time = platform::getTimer() * 0.001;
    if (!e.walking) e.compact();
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
        // Plain pointers while only direct renders run (they leave the list as it is), looked up
        // again after any other render, which may add to the list or take tweens out.
        TweenRecord* base = e.list.data();
        TweenRecord* end = base + e.list.size();
        double seconds = e.time, frames = double(e.frame);
        for (TweenRecord* r = Engine::firstLive(base, end); r != end;) {
            // The next one is taken before rendering: tweens appended by the last one's
            // callbacks wait for the next frame, and a next one killed meanwhile ends the walk.
            TweenRecord* next = Engine::firstLive(r + 1, end);
            const double now = r->useFrames ? frames : seconds;
            if (now >= r->startTime) {
                const double elapsed = now - r->startTime;
                if (r->direct && elapsed > 0 && elapsed < r->duration) {
                    r->renderDirect(elapsed);
                } else {
                    const bool wasLast = next == end;
                    const std::size_t nextIndex = std::size_t(next - base);
                    r->tween->_render(elapsed);
                    if (wasLast) break;
                    base = e.list.data();
                    end = base + e.list.size();
                    next = base + nextIndex;
                    if (!next->tween) break;
                    seconds = e.time, frames = double(e.frame);
                }
            }
            r = next;
        }
    }
    e.ticker->dispatchEvent(e.tickEvent);
}

}  // namespace tween
