#include "shell/MainTimeline.h"

#include "shell/Shell.h"
#include "shell/art/RootTimelineArt.h"
#include "shell/symbols/TimelineSymbols.h"

namespace shell {

namespace {
const char* rootSymbol() {
    registerShellSymbols();
    return art::kRootSymbol;
}
}  // namespace

MainTimeline::MainTimeline()
    : MovieClip(rootSymbol()), Game(static_cast<platform::MovieClip&>(*this)) {
    bind("logo", clips.logo);
    bind("rateButton", clips.rateButton);
    bind("centerPlayButton", clips.centerPlayButton);
    bind("playButton", clips.playButton);
    bind("gameButton", clips.gameButton);
    bind("shareButton", clips.shareButton);
    bind("colorButton", clips.colorButton);
    bind("soundButton", clips.soundButton);
    bind("fastplaytutorial", clips.fastplaytutorial);
    bind("levelView", clips.levelView);
    bind("levelPlay", clips.levelPlay);
    bind("pressArea", clips.pressArea);
    bind("hammerSwipe", clips.hammerSwipe);
    bind("hammermaske2", clips.hammermaske2);
    bind("packagePlay", clips.packagePlay);
    bind("warningefekt", clips.warningefekt);
    bind("createPlay", clips.createPlay);
    bind("create1Play", clips.create1Play);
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

// Frames 2 to 8 stop and hand over to their screens; the menu first sets up the rate prompt.
void MainTimeline::frame2() {
    stop();
    setUpRatePrompt();
    screens.run(2, *this);
}
void MainTimeline::frame3() {
    stop();
    screens.run(3, *this);
}
void MainTimeline::frame4() {
    stop();
    screens.run(4, *this);
}
void MainTimeline::frame5() {
    stop();
    screens.run(5, *this);
}
void MainTimeline::frame6() {
    stop();
    screens.run(6, *this);
}
void MainTimeline::frame7() {
    stop();
    screens.run(7, *this);
}
void MainTimeline::frame8() {
    stop();
    screens.run(8, *this);
}

void MainTimeline::aktif(platform::Event&) {
    // Only the play screen of a pack brings its music back; everywhere else, the shared-level
    // play screen included, it stays off until a play screen is opened again.
    if (progress.soundMusic() == 1 && currentFrame() == 4) {
        sound.startMusicWithFadeIn();
    } else {
        platform::SoundMixer::stopAll();
    }
}

void MainTimeline::deaktif(platform::Event&) {
    if (progress.soundMusic() == 1) sound.fadeMusicOut();
}

}  // namespace shell
