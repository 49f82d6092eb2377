#include "shell/MainTimeline.h"

#include "shell/Shell.h"
#include "shell/art/RootTimelineArt.h"
#include "shell/symbols/TimelineSymbols.h"
#include "tween/Tween.h"

#include <stdexcept>

namespace shell {

namespace {
const char* rootSymbol() {
    registerShellSymbols();
    return art::kRootSymbol;
}
}  // namespace

MainTimeline::MainTimeline() : MovieClip(rootSymbol()) {
    bind("logo", logo);
    bind("rateButton", rateButton);
    bind("centerPlayButton", centerPlayButton);
    bind("playButton", playButton);
    bind("gameButton", gameButton);
    bind("shareButton", shareButton);
    bind("colorButton", colorButton);
    bind("soundButton", soundButton);
    bind("fastplaytutorial", fastplaytutorial);
    bind("levelView", levelView);
    bind("levelPlay", levelPlay);
    bind("pressArea", pressArea);
    bind("hammerSwipe", hammerSwipe);
    bind("hammermaske2", hammermaske2);
    bind("packagePlay", packagePlay);
    bind("warningefekt", warningefekt);
    bind("createPlay", createPlay);
    bind("create1Play", create1Play);
    addFrameScript(0, [this] { frame1(); });
    addFrameScript(1, [this] { frame2(); });
    addFrameScript(2, [this] { frame3(); });
    addFrameScript(3, [this] { frame4(); });
    addFrameScript(4, [this] { frame5(); });
    addFrameScript(5, [this] { frame6(); });
    addFrameScript(6, [this] { frame7(); });
    addFrameScript(7, [this] { frame8(); });
}

MainTimeline::~MainTimeline() = default;

void MainTimeline::setScreen(int frame, std::unique_ptr<Screen> screen) {
    if (frame < 2 || frame > 8) throw std::out_of_range("screens are frames 2 to 8");
    screens_[size_t(frame)] = std::move(screen);
}

Screen* MainTimeline::screen(int frame) const {
    return frame >= 0 && frame <= 8 ? screens_[size_t(frame)].get() : nullptr;
}

void MainTimeline::runScreen(int frame) {
    if (Screen* s = screen(frame)) s->enter(*this);
}

// Frames 2 to 8 stop and hand over to their screens; the menu first sets up the rate prompt.
void MainTimeline::frame2() {
    stop();
    setUpRatePrompt();
    runScreen(2);
}
void MainTimeline::frame3() {
    stop();
    runScreen(3);
}
void MainTimeline::frame4() {
    stop();
    quickPlayHintDone();
    runScreen(4);
}
void MainTimeline::frame5() {
    stop();
    runScreen(5);
}
void MainTimeline::frame6() {
    stop();
    runScreen(6);
}
void MainTimeline::frame7() {
    stop();
    runScreen(7);
}
void MainTimeline::frame8() {
    stop();
    runScreen(8);
}

void MainTimeline::quickPlayHintDone() {
    if (!savedFile) return;
    platform::Value& data = savedFile->data();
    if (data["fastplaytutorial"].asBool()) return;
    data["fastplaytutorial"] = true;
    savedFile->flush();
}

void MainTimeline::leaveScreen(const ScreenExit& exit) {
    if (!exit.panel) throw std::runtime_error("the screen has no panel to slide out");
    clickEffect();
    if (exit.pressEffect) exit.pressEffect->gotoAndPlay(exit.pressEffectFrame);
    if (exit.fromWhere) fromWhere = *exit.fromWhere;
    if (exit.removeEvents) exit.removeEvents();
    std::weak_ptr<MainTimeline> self = as<MainTimeline>();
    tween::Tween::to(exit.panel, globalTrans, {{platform::prop::x, exit.panelX}},
                     {.ease = tween::Strong::easeIn,
                      .onComplete = [self, before = exit.beforeFrameChange, to = exit.toFrame] {
                          auto root = self.lock();
                          if (!root) return;
                          if (before) before();
                          root->gotoAndStop(to);
                      }});
}

void MainTimeline::enterScreen(const ScreenEntry& entry) {
    if (!entry.panel) throw std::runtime_error("the screen has no panel to slide in");
    if (auto start = entry.startX.find(fromWhere); start != entry.startX.end())
        entry.panel->setX(start->second);
    tween::Tween::to(entry.panel, globalTrans, {{platform::prop::x, 0}},
                     {.ease = tween::Strong::easeOut, .onComplete = entry.setEvents});
}

}  // namespace shell
