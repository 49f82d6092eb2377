// A call made by whileAlive (of any listener owner) or whileHeld (of a display object held by
// shared_ptr) runs only while its owner lives: alive, destroyed before the call, destroyed
// during it, called twice.
#include "platform/Runtime.h"
#include "platform/display/MovieClip.h"
#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform;

namespace {

struct PlainOwner : ListenerOwner {
    bool* destroyed;
    explicit PlainOwner(bool* d) : destroyed(d) {}
    ~PlainOwner() { *destroyed = true; }
};

struct HeldSprite : Sprite {
    bool* destroyed = nullptr;
    ~HeldSprite() override { *destroyed = true; }
};

// One owner under test: made, wrapped, dropped.
struct Owner {
    std::function<std::function<void()>(std::function<void()>)> wrap;
    std::function<void()> drop;
};

Owner plainOwner(bool* destroyed) {
    auto owner =
        std::make_shared<std::unique_ptr<PlainOwner>>(std::make_unique<PlainOwner>(destroyed));
    return {[owner](std::function<void()> fn) { return (*owner)->whileAlive(std::move(fn)); },
            [owner] { owner->reset(); }};
}

Owner displayOwner(bool* destroyed) {
    auto held = std::make_shared<std::shared_ptr<HeldSprite>>(make<HeldSprite>());
    (*held)->destroyed = destroyed;
    return {[held](std::function<void()> fn) { return (*held)->whileHeld(std::move(fn)); },
            [held] { held->reset(); }};
}

enum class When { Never, BeforeFirstCall, DuringFirstCall };

struct Case {
    const char* name;
    Owner (*makeOwner)(bool*);
    When destroyed;
    int callsRun;                   // of two calls
    bool aliveToTheEndOfTheCall;    // destroyed during the call: still there when it ends
};

}  // namespace

TEST(WhileAlive, RunsOnlyWhileTheOwnerLives) {
    const Case cases[] = {
        {"plain, alive", plainOwner, When::Never, 2, true},
        {"plain, destroyed before", plainOwner, When::BeforeFirstCall, 0, true},
        {"plain, destroyed during", plainOwner, When::DuringFirstCall, 1, false},
        {"display, alive", displayOwner, When::Never, 2, true},
        {"display, destroyed before", displayOwner, When::BeforeFirstCall, 0, true},
        {"display, destroyed during", displayOwner, When::DuringFirstCall, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunContext run;
        bool destroyed = false;
        Owner owner = c.makeOwner(&destroyed);
        int runs = 0;
        bool destroyedAtEndOfCall = false;
        auto call = owner.wrap([&] {
            ++runs;
            if (c.destroyed == When::DuringFirstCall && runs == 1) owner.drop();
            destroyedAtEndOfCall = destroyed;
        });
        if (c.destroyed == When::BeforeFirstCall) owner.drop();
        call();
        call();
        EXPECT_EQ(runs, c.callsRun);
        EXPECT_EQ(!destroyedAtEndOfCall, c.aliveToTheEndOfTheCall);
        EXPECT_EQ(destroyed, c.destroyed != When::Never);
    }
}
