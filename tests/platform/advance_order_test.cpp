// Which clips the frame loop advances, and in what order, while frame scripts change the tree.
// Every case runs twice: through Runtime::step, and through a plain walk of the whole tree (the
// order the loop must keep); both must run the same scripts in the same order.
#include "platform/Runtime.h"
#include "platform/display/MovieClip.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

void defineSymbols() {
    Symbols::define(SymbolDef("advLoop").frames(4));                    // loops 1..4
    Symbols::define(SymbolDef("advOnce").frames(3).stopAt({3}));        // comes to rest on 3
    // Reaching frame 4 sends the clip on to 2 within the same step, so the log shows 2, 3, 2, 3
    // and no 4.
    Symbols::define(SymbolDef("advBounce").frames(4).gotoAndPlayAt(4, 2));
    Symbols::define(SymbolDef("advStill").frames(1));                   // never advances
}

// The whole tree walked in display order, every clip that plays more than one frame taken first,
// then advanced unless a script stopped it meanwhile.
void referenceStep() {
    // The list is complete before any script runs, so a clip added by a script waits a frame.
    // Shared pointers keep a clip alive if a script removes it before its turn.
    std::vector<MovieClipPtr> playing;
    std::function<void(DisplayObject*)> collect = [&](DisplayObject* o) {
        if (auto* clip = dynamic_cast<MovieClip*>(o))
            if (clip->isPlaying() && clip->totalFrames() > 1)
                playing.push_back(std::static_pointer_cast<MovieClip>(clip->shared_from_this()));
        // Children are visited whether or not their parent plays, and after the parent itself has
        // been listed: parent first, then children by index.
        if (auto* c = dynamic_cast<DisplayObjectContainer*>(o))
            for (auto& child : c->children()) collect(child.get());
    };
    collect(&Runtime::current()->stage());
    // Asks again at the clip's turn, since an earlier script may have stopped it. Whether it is
    // still in the tree is not asked, so a removed clip takes its last step.
    for (auto& clip : playing)
        if (clip->isPlaying()) clip->advance();
    Event e(Event::ENTER_FRAME);
    EventDispatcher::broadcast(e);
}

// Recounts the advancing clips of a subtree and checks every count on the way.
int checkCounts(const DisplayObject& o) {
    int n = 0;
    if (auto* clip = dynamic_cast<const MovieClip*>(&o)) {
        const bool advances = clip->isPlaying() && clip->totalFrames() > 1;
        EXPECT_EQ(clip->advances(), advances) << clip->name();
        n += advances;
    } else {
        // An object that is no clip never advances itself, though its count may include clips
        // below it.
        EXPECT_FALSE(o.advances()) << o.name();
    }
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) n += checkCounts(*child);
    // The count kept by the object covers itself and its whole subtree, and must equal the sum
    // found by walking.
    EXPECT_EQ(o.advancingClips(), n) << o.name();
    return n;
}

// A tree of named clips whose frame scripts write "name+frame" to the log, then run the actions
// given for that frame.
class Scene {
public:
    MovieClipPtr clip(const std::string& name, const std::string& symbol = "advLoop",
                      DisplayObjectContainer* parent = nullptr) {
        auto c = make<MovieClip>(symbol);
        c->setName(name);
        // Frames count from 1 in names and logs, while addFrameScript takes an index from 0, hence
        // f - 1.
        for (int f = 1; f <= c->totalFrames(); ++f)
            c->addFrameScript(f - 1, [this, name, f] {
                log += name + std::to_string(f) + " ";
                // nested_ counts the scripts whose actions are now running. Four may be open
                // inside each other; a fifth is still logged but runs no actions.
                if (nested_ > 3) return;  // scripts that send each other to frames end somewhere
                ++nested_;
                // Its destructor lowers the count on every way out of the script, an exception
                // included.
                struct Leave { int& n; ~Leave() { --n; } } leave{nested_};
                // The lookup may insert an empty entry while an outer script loops over its own
                // actions. That is harmless, because std::map does not move existing entries.
                for (auto& action : actions_[{name, f}]) action();
            });
        // Without a parent the clip stays off the stage until a script adds it.
        if (parent) parent->addChild(c);
        all[name] = c;
        return c;
    }
    std::shared_ptr<Sprite> sprite(const std::string& name, DisplayObjectContainer* parent) {
        auto s = make<Sprite>();
        s->setName(name);
        parent->addChild(s);
        return s;
    }
    // Runs `action` each time the clip enters the frame, after logging it.
    void on(const std::string& name, int frame, std::function<void()> action) {
        // Several actions for one frame run in the order they were given.
        actions_[{name, frame}].push_back(std::move(action));
    }
    // Runs frames, each logged as "| ..." of the scripts it ran.
    void run(int frames, const std::function<void()>& step) {
        for (int i = 0; i < frames; ++i) {
            log += "| ";
            step();
            checkCounts(Runtime::current()->stage());
            // The walk from the stage misses clips outside it, so each clip without a parent is
            // checked as the root of its own tree.
            for (auto& [name, c] : all)
                if (!c->parent()) checkCounts(*c);
        }
    }

    std::string log;
    // Holds clips by name and keeps them alive while they are out of the tree, so that scripts can
    // put them back.
    std::map<std::string, MovieClipPtr> all;

private:
    std::map<std::pair<std::string, int>, std::vector<std::function<void()>>> actions_;
    int nested_ = 0;
};

struct Case {
    const char* what;
    // Builds the tree and its actions, then clears the log, so that the expected text starts with
    // the first frame run.
    std::function<void(Scene&, Stage&)> build;
    int frames;
    const char* expected;  // the log of `frames` frames after building
};

const Case kCases[] = {
    {"nested clips advance parent first, children by index",
     [](Scene& s, Stage& st) {
         // The tree is a(b(c), d). Going depth first, c comes before d although d is nearer to the
         // root.
         auto a = s.clip("a", "advLoop", &st);
         auto b = s.clip("b", "advLoop", a.get());
         s.clip("c", "advLoop", b.get());
         s.clip("d", "advLoop", a.get());
         s.log.clear();
     },
     2, "| a2 b2 c2 d2 | a3 b3 c3 d3 "},
    {"a stopped or single-frame parent still lets its children advance",
     [](Scene& s, Stage& st) {
         auto a = s.clip("a", "advLoop", &st);
         // Neither the stopped a nor the single-frame s is logged, but b below them and c inside a
         // plain sprite advance.
         a->stop();
         auto still = s.clip("s", "advStill", a.get());
         s.clip("b", "advLoop", still.get());
         auto box = s.sprite("box", &st);
         s.clip("c", "advLoop", box.get());
         s.log.clear();
     },
     1, "| b2 c2 "},
    {"a clip off the stage does not advance until it is added",
     [](Scene& s, Stage& st) {
         s.clip("a", "advLoop", &st);
         auto off = s.clip("off");
         // a enters frame 3 in the second frame, when the list of clips is already taken, so "off"
         // first moves in the third, after a4.
         s.on("a", 3, [&st, off] { st.addChild(off); });
         s.log.clear();
     },
     3, "| a2 | a3 | a4 off2 "},
    {"a script stops a later clip: it stays this frame",
     [](Scene& s, Stage& st) {
         s.clip("a", "advLoop", &st);
         auto b = s.clip("b", "advLoop", &st);
         // b was listed as playing, but it is stopped before its turn and never gets to log b2.
         s.on("a", 2, [b] { b->stop(); });
         s.log.clear();
     },
     2, "| a2 | a3 "},
    {"a script plays a stopped clip: it starts on the next frame",
     [](Scene& s, Stage& st) {
         auto a = s.clip("a", "advLoop", &st);
         auto b = s.clip("b", "advLoop", &st);
         b->stop();
         // b was stopped when the list was taken, so play() comes too late for this frame and b2
         // follows in the next.
         s.on("a", 2, [b] { b->play(); });
         s.log.clear();
     },
     2, "| a2 | a3 b2 "},
    {"a later clip stops an earlier one after it advanced",
     [](Scene& s, Stage& st) {
         auto a = s.clip("a", "advLoop", &st);
         s.clip("b", "advLoop", &st);
         // a has had its turn, so a2 stays in the log and the stop shows from the next frame on.
         s.on("b", 2, [a] { a->stop(); });
         s.log.clear();
     },
     2, "| a2 b2 | b3 "},
    {"a clip added by a script waits for the next frame",
     [](Scene& s, Stage& st) {
         auto a = s.clip("a", "advLoop", &st);
         s.on("a", 2, [&s, a] { s.clip("n", "advLoop", a.get()); });
         s.log.clear();
     },
     2, "| a2 | a3 n2 "},
    {"a clip removed by a script still advances this frame, not after",
     [](Scene& s, Stage& st) {
         s.clip("a", "advLoop", &st);
         auto b = s.clip("b", "advLoop", &st);
         // b is off the stage by its turn but still listed and playing, so it logs b2 once more.
         s.on("a", 2, [&st, b] { st.removeChild(b); });
         s.log.clear();
     },
     2, "| a2 b2 | a3 "},
    {"clips inside a removed parent leave with it",
     [](Scene& s, Stage& st) {
         s.clip("a", "advLoop", &st);
         auto box = s.sprite("box", &st);
         auto b = s.clip("b", "advLoop", box.get());
         s.clip("c", "advLoop", b.get());
         s.on("a", 2, [&st, box] { st.removeChild(box); });
         // Off the stage, b and c rest at frame 2. Put back at index 0, the box comes before a,
         // which gives b3 c3 a4.
         s.on("a", 3, [&st, box] { st.addChildAt(box, 0); });
         s.log.clear();
     },
     3, "| a2 b2 c2 | a3 | b3 c3 a4 "},
    {"a clip moved under another parent advances in its new place",
     [](Scene& s, Stage& st) {
         auto a = s.clip("a", "advLoop", &st);
         auto b = s.clip("b", "advLoop", &st);
         auto c = s.clip("c", "advLoop", &st);
         // c keeps its old turn in this frame and follows a in the next. There c3 moves b to the
         // front, too late for b3 but in time for b4 a4 c4.
         s.on("b", 2, [a, c] { a->addChild(c); });
         s.on("c", 3, [&st] { st.setChildIndex(st.getChildByName("b"), 0); });
         s.log.clear();
     },
     3, "| a2 b2 c2 | a3 c3 b3 | b4 a4 c4 "},
    {"a script sends a later clip to a frame and stops it",
     [](Scene& s, Stage& st) {
         s.clip("a", "advLoop", &st);
         auto b = s.clip("b", "advLoop", &st);
         // gotoAndStop runs the script of frame 4 at once, inside a's turn, which logs b4. b is
         // then stopped and skips its own turn.
         s.on("a", 2, [b] { b->gotoAndStop(4); });
         s.log.clear();
     },
     2, "| a2 b4 | a3 "},
    {"a script sends a later clip to a frame and plays it: it advances too",
     [](Scene& s, Stage& st) {
         s.clip("a", "advLoop", &st);
         auto b = s.clip("b", "advLoop", &st);
         // b3 is logged by the jump itself and b4 by b's turn in the same frame; the next step
         // wraps round to b1.
         s.on("a", 2, [b] { b->gotoAndPlay(3); });
         s.log.clear();
     },
     2, "| a2 b3 b4 | a3 b1 "},
    {"a script plays a stopped earlier clip from a frame: it advances next frame",
     [](Scene& s, Stage& st) {
         auto a = s.clip("a", "advLoop", &st);
         a->stop();
         s.clip("b", "advLoop", &st);
         // The jump logs a3 at once, but a was stopped when the list was taken, so its own advance
         // to a4 waits a frame.
         s.on("b", 2, [a] { a->gotoAndPlay(3); });
         s.log.clear();
     },
     2, "| b2 a3 | a4 b3 "},
    {"a clip's own script stops it, and its art's actions steer it",
     [](Scene& s, Stage& st) {
         s.clip("a", "advOnce", &st);
         s.clip("b", "advBounce", &st);
         auto c = s.clip("c", "advLoop", &st);
         // c stops itself on 3 and a rests there by its symbol, so from the third frame on b is
         // alone, going back to 2.
         s.on("c", 3, [c] { c->stop(); });
         s.log.clear();
     },
     4, "| a2 b2 c2 | a3 b3 c3 | b2 | b3 "},
    {"a clip removes its parent's clip and re-adds it higher up",
     [](Scene& s, Stage& st) {
         auto a = s.clip("a", "advLoop", &st);
         auto b = s.clip("b", "advLoop", a.get());
         auto c = s.clip("c", "advLoop", &st);
         s.on("c", 2, [&st, a] { st.removeChild(a); });
         // Removing a takes b off the stage with it. Adding b to the stage itself places it after
         // c, and it goes on from frame 2 to 3.
         s.on("c", 3, [&st, b] { st.addChild(b); });
         s.log.clear();
     },
     3, "| a2 b2 c2 | c3 | c4 b3 "},
};

class AdvanceOrder : public ::testing::Test {
protected:
    void SetUp() override { defineSymbols(); }

    // The log of a scene through one of the two steps; each run has a runtime of its own.
    static std::string play(const std::function<void(Scene&, Stage&)>& build, int frames,
                            bool reference) {
        Runtime rt;
        Scene scene;
        build(scene, rt.stage());
        scene.run(frames, [&] { reference ? referenceStep() : rt.step(); });
        return scene.log;
    }
};

}  // namespace

TEST_F(AdvanceOrder, ScriptsRunInTheOrderOfAWholeTreeWalk) {
    for (const Case& c : kCases) {
        const std::string got = play(c.build, c.frames, false);
        EXPECT_EQ(got, play(c.build, c.frames, true)) << c.what;
        // Comparing the two walks alone would miss a mistake they share; the written log catches
        // it.
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// Random trees whose scripts add, remove, move, stop, play and send clips to frames.
TEST_F(AdvanceOrder, RandomScriptsKeepTheOrderOfAWholeTreeWalk) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        auto build = [seed](Scene& s, Stage& st) {
            // Seeded inside build, so both runs of a seed draw the same tree and the same scripts.
            // With the plain modulo below, a seed reported by a failure can be replayed.
            std::mt19937 rng(seed);
            auto pick = [&](int n) { return int(rng() % unsigned(n)); };
            const char* symbols[] = {"advLoop", "advOnce", "advBounce", "advStill"};
            std::vector<std::string> names;
            for (int i = 0; i < 14; ++i) {
                const std::string name = "k" + std::to_string(i);
                DisplayObjectContainer* parent = &st;
                // A parent is drawn from the clips made so far, so no cycle can arise. The test
                // for i > 0 also keeps pick from dividing by zero.
                if (i > 0 && pick(4) != 0) parent = s.all[names[size_t(pick(i))]].get();
                if (pick(6) == 0) parent = nullptr;  // off the stage for now
                auto c = s.clip(name, symbols[pick(4)], parent);
                if (pick(6) == 0) c->stop();
                names.push_back(name);
            }
            auto play = [](MovieClip&, MovieClip& t, int) { t.play(); };
            auto playFrom = [](MovieClip&, MovieClip& t, int f) { t.gotoAndPlay(f); };
            // play and playFrom stand twice to be drawn twice as often: four of the ten entries
            // set a clip playing, against two that stop it.
            std::vector<std::function<void(MovieClip&, MovieClip&, int)>> actions = {
                [](MovieClip&, MovieClip& t, int) { t.stop(); },
                play, play, playFrom, playFrom,
                [](MovieClip&, MovieClip& t, int f) { t.gotoAndStop(f); },
                [](MovieClip&, MovieClip& t, int) {
                    // The target may already be out of the tree and have no parent to be removed
                    // from.
                    if (t.parent()) t.parent()->removeChild(&t);
                },
                [](MovieClip& self, MovieClip& t, int f) {
                    // t under self (refused when self lies inside t)
                    if (!t.contains(&self)) self.addChildAt(t.self(), f % 3);
                },
                [&st](MovieClip&, MovieClip& t, int f) {
                    // t is itself a child of the stage here, so the count is at least 1 and the
                    // modulo is defined.
                    if (t.parent() == &st) st.setChildIndex(t.self(), f % st.numChildren());
                },
                [&st](MovieClip&, MovieClip& t, int f) {
                    // The added 1 keeps the divisor above zero for an empty stage and lets the
                    // position after the last child be drawn.
                    if (!t.contains(&st)) st.addChildAt(t.self(), f % (st.numChildren() + 1));
                },
            };
            for (int n = 0; n < 60; ++n) {
                const std::string self = names[size_t(pick(14))], target = names[size_t(pick(14))];
                // A clip with fewer frames has no script at the higher ones, so an action drawn
                // for its frame 4 never runs.
                const int frame = 1 + pick(4), to = 1 + pick(4);
                auto act = actions[size_t(pick(int(actions.size())))];
                // Clips are looked up by name when the action runs, in the scene of that run; self
                // and target may be the same clip.
                s.on(self, frame, [&s, act, self, target, to] {
                    act(*s.all[self], *s.all[target], to);
                });
            }
            s.log.clear();
        };
        const std::string got = play(build, 60, false);
        ASSERT_EQ(got, play(build, 60, true)) << "seed " << seed;
    }
}

TEST_F(AdvanceOrder, CountsFollowClipsThatLeaveAndJoinTheTree) {
    Runtime rt;
    auto box = make<Sprite>();
    auto a = make<MovieClip>("advLoop");
    auto still = make<MovieClip>("advStill");
    box->addChild(a);
    box->addChild(still);
    // The count is kept off the stage as well: a counts as 1, and the single-frame clip adds
    // nothing.
    EXPECT_EQ(box->advancingClips(), 1);
    EXPECT_FALSE(still->advances());
    rt.stage().addChild(box);
    EXPECT_EQ(rt.stage().advancingClips(), 1);
    a->stop();
    EXPECT_EQ(rt.stage().advancingClips(), 0);
    a->gotoAndPlay(2);
    EXPECT_EQ(rt.stage().advancingClips(), 1);
    box->removeChild(a);
    EXPECT_EQ(rt.stage().advancingClips(), 0);
    // The removed clip takes its own count along, ready for whichever parent it joins next.
    EXPECT_EQ(a->advancingClips(), 1);
    rt.stage().addChild(a);
    // The stage must give up a when the box takes it. If a were counted both directly and through
    // the box, the stage would show 2.
    box->addChild(a);  // from one parent to another
    EXPECT_EQ(box->advancingClips(), 1);
    EXPECT_EQ(rt.stage().advancingClips(), 1);
    rt.stage().removeChildren();
    EXPECT_EQ(rt.stage().advancingClips(), 0);
}
