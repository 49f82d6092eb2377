// Entering the play screen and building a level: every board field gets its starting value and
// the layer its controls' first state; the board is drawn by its cubes, and the level intro
// brings the board and the controls in while the layer slides in.
#include "board/PlayBoard.h"
#include "board/SharedTitle.h"
#include "levels/SharedLevel.h"
#include "tween/Tween.h"

#include <stdexcept>

namespace board {

using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

// The cube board gets functions instead of references, so state, effect clip and colour are looked
// up at the moment of use. The hooks capture this, so they are valid only while this object stays
// at its address.
PlayBoard::PlayBoard(game::Game& root, BoardRules rules)
    : root_(root),
      rules_(rules),
      cubes_({.state = [this]() -> BoardState& { return state(); },
              .effect = [this] { return layer().efektkup; },
              .masterColour = [this] {
                  return game::readInt(root_.saved.savedFile->data(), game::keys::selectedColor);
              }}) {}

// Creates the state on first use, so callers can rely on a reference that is never null.
BoardState& PlayBoard::state() {
    if (!root_.board) root_.board = std::make_shared<BoardState>();
    return *root_.board;
}

// Looked up anew on each call, so a replaced layer is picked up; a missing clip or one of another
// class throws instead of giving null.
PlayLayer& PlayBoard::layer() {
    auto l = std::dynamic_pointer_cast<PlayLayer>(root_.clips.levelPlay);
    if (!l) throw std::runtime_error("the play layer is not on the stage");
    return *l;
}

std::shared_ptr<platform::DisplayObject> PlayBoard::pressArea() {
    if (!root_.clips.pressArea) throw std::runtime_error("the swipe area is not on the stage");
    return root_.clips.pressArea;
}

// Finds a named child as a clip. A parent that is null or no container, or a child of another
// type, throws with the name in the message, so callers use the result unchecked.
platform::MovieClipPtr childClip(const platform::DisplayObjectPtr& parent,
                                 const std::string& name) {
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(parent);
    if (!container) throw std::runtime_error("no container to find \"" + name + "\" in");
    auto clip = std::dynamic_pointer_cast<platform::MovieClip>(container->requireChild(name));
    if (!clip) throw std::runtime_error("\"" + name + "\" is not a clip");
    return clip;
}

// The counterpart of childClip for text fields, with the same failures.
std::shared_ptr<platform::TextField> childText(const platform::DisplayObjectPtr& parent,
                                               const std::string& name) {
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(parent);
    if (!container) throw std::runtime_error("no container to find \"" + name + "\" in");
    auto field = std::dynamic_pointer_cast<platform::TextField>(container->requireChild(name));
    if (!field) throw std::runtime_error("\"" + name + "\" is not a text field");
    return field;
}

platform::MovieClipPtr PlayBoard::cubeClip(const std::string& name) const {
    return cubes_.cubeClip(name);
}

// Copies the level into the state for cubes_.build to use. It must run after the state is reset,
// which would wipe these fields, and it takes reklamPayi off the start y so the board moves up
// with the controls.
void PlayBoard::loadLevelData() {
    BoardState& s = state();
    if (rules_.sharedRecord) {
        const levels::SharedLevel& shared = sharedLevel();
        // Fields absent from the shared level become 0 or an empty list here; whether they make a
        // board is decided later, in CubeBoard::build.
        s.kupPos = shared.cubePos.value_or(0);
        s.level = shared.levels.value_or(std::vector<int>{});
        s.level_2 = shared.levels_2.value_or(std::vector<int>{});
        s.startings = {int(shared.startX), int(shared.startY)};
        s.startpointX = shared.startX;
        s.startpointY = shared.startY - s.reklamPayi;
        return;
    }
    const levels::LevelPack& pack = *root_.progress.selectedPack();
    // curr() counts from 1: level 1 reads index 0. A curr() of 0 wraps to a huge index, and at()
    // throws instead of reading outside the pack.
    const size_t i = size_t(root_.progress.curr() - 1);
    s.kupPos = pack.cubePos.at(i);
    s.level = pack.levels.at(i);
    s.level_2 = pack.levels_2.at(i);
    s.startings = pack.startPoints.at(i);
    s.startpointX = s.startings[0];
    s.startpointY = s.startings[1] - s.reklamPayi;
}

// The load screen hands over a checked level; without one there is nothing to play.
const levels::SharedLevel& PlayBoard::sharedLevel() const {
    const auto& level = root_.screens.sharedLevel();
    if (!level) throw std::runtime_error("no shared level to play");
    return *level;
}

void PlayBoard::setTitle() { showTitle(*layer().isim, kSharedTitlePrefix, sharedLevel().name); }

// Order matters here: progress is entered first, then the state is reset, the level data read and
// the controls hidden, and only then does loadLevel start the intro that reveals them. The layer
// slides in meanwhile.
void PlayBoard::enterScreen() {
    PlayLayer& l = layer();
    BoardState& s = state();
    l.tutorial->setVisible(false);
    root_.timeline.stop();
    root_.sound.startMusicWithFadeIn();

    if (rules_.sharedRecord) {
        setTitle();
        root_.progress.enterSharedLevel();
    } else {
        root_.progress.enterPackLevel();
    }

    // Assigns into the existing object instead of replacing it, so s and other holders of the
    // pointer keep seeing the same state.
    s = BoardState{};  // every field to its entry value, kupContainer new and empty
    // Comes after the reset, which would otherwise overwrite the phase.
    enter(game::BoardPhase::FirstIntro);
    s.kupContainer = platform::make<platform::Sprite>();
    s.kupContainer->setName("kupContainer");
    loadLevelData();
    l.addChild(s.kupContainer);

    l.levelGecis->setX(240);
    l.levelGecis->setY(400);
    // Double size is the intro's starting point; its last tween shrinks the banner to 1 while
    // fading it out.
    l.levelGecis->setScaleX(2);
    l.levelGecis->setScaleY(2);
    childClip(l.levelGecis, "maske")->setAlpha(1);
    childText(l.levelGecis, "levelTxt")
        ->setText(rules_.bannerShowsLevel ? std::to_string(root_.progress.curr()) : std::string());

    childText(l.directions, "levelTxt")->setVisible(false);
    childClip(l.directions, "maske")->setAlpha(1);
    l.directions->setAlpha(0);
    childClip(l.directions, "yesil")->gotoAndStop(1);
    childClip(l.directions, "kirmizi")->gotoAndStop(1);

    childClip(l.refresh_mc, "pulse")->gotoAndStop(1);
    // Alpha 0 lets introEnd fade the board in; the controls below are made invisible as well until
    // controlsAtRest turns them on.
    s.kupContainer->setAlpha(0);
    // The hammer button is hidden under all rules, since controlsAtRest shows it again only where
    // hammers are allowed.
    for (auto& control : {l.refresh_mc, l.close_mc, l.hammer_mc}) {
        control->setAlpha(0);
        control->setVisible(false);
    }
    if (rules_.hammer) {
        showHammerCount();
        if (root_.clips.hammerSwipe) {
            if (auto tutorial = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(
                    root_.clips.hammerSwipe)) {
                if (auto t = tutorial->getChildByName("hammertutorial")) t->setVisible(false);
            }
            root_.clips.hammerSwipe->setVisible(false);
        }
        if (root_.clips.hammermaske2) root_.clips.hammermaske2->setVisible(false);
    }
    l.hammermaske->setVisible(false);
    if (rules_.hammer) s.myBlur = platform::BlurFilter{6, 6, 3};

    l.undo_mc->setAlpha(0);
    l.undo_mc->setVisible(false);
    childClip(l.close_mc, "cross")->gotoAndStop(2);
    l.axis_mc->setAlpha(0);
    l.axis_mc->setVisible(false);
    // Frame 2 is the one used while the axis view is closed, as in swipeAreaFollowsView.
    if (auto area = std::dynamic_pointer_cast<platform::MovieClip>(pressArea()))
        area->gotoAndStop(2);

    loadLevel(s.level);

    // Added in this order, the swipe area lies below the hammer mask, and the hammer panel lies
    // above both.
    root_.timeline.addChild(pressArea());
    if (rules_.hammer) {
        if (root_.clips.hammermaske2) root_.timeline.addChild(root_.clips.hammermaske2);
        if (root_.clips.hammerSwipe) root_.timeline.addChild(root_.clips.hammerSwipe);
    }
    // Runs alongside the intro; neither waits for the other.
    Tween::to(root_.clips.levelPlay, root_.screens.globalTrans, {{prop::x, 0}},
              {.ease = Strong::easeOut, .onComplete = [] {}});
}

// Draws the board, then either jumps to the finished state or plays a chain of tweens on the
// banner and its mask, each started by the end of the one before. The level becomes playable in
// boardReady, which both ways reach.
void PlayBoard::loadLevel(const std::vector<int>& arr, Intro intro) {
    PlayLayer& l = layer();
    if (rules_.sharedRecord) l.isim->setVisible(false);
    cubes_.build(arr);

    auto banner = childText(l.levelGecis, "levelTxt");
    banner->setText(rules_.bannerShowsLevel ? std::to_string(root_.progress.curr())
                                            : kSharedBanner);
    l.levelGecis->setVisible(true);
    banner->setVisible(true);

    if (intro == Intro::Skipped) {
        showLevelAtOnce();
        return;
    }
    auto maske = childClip(l.levelGecis, "maske");
    auto gecis = l.levelGecis;
    // Defined last to first, because each step captures the next by value. Callbacks that use this
    // are wrapped in life_.whileAlive, as the board may be gone before the tween ends; the other
    // steps hold only shared pointers to clips.
    auto step5 = life_.whileAlive([this, gecis, banner] {
        banner->setVisible(false);
        Tween::to(gecis, 1.0, {{prop::scaleX, 1}, {prop::scaleY, 1}, {prop::alpha, 0}},
                  {.ease = Strong::easeIn, .onComplete = life_.whileAlive([this] { introEnd(); })});
    });
    auto step4 = [maske, step5] {
        Tween::to(maske, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut, .onComplete = step5});
    };
    // Nothing is animated here: the tween is a pause of 1 s delay plus 0.1 s with the mask
    // transparent.
    auto step3 = [maske, step4] {
        Tween::to(maske, 0.1, {}, {.ease = Strong::easeOut, .delay = 1, .onComplete = step4});
    };
    auto step2 = [maske, step3] {
        Tween::to(maske, 0.5, {{prop::alpha, 0}}, {.ease = Strong::easeOut, .onComplete = step3});
    };
    // The steps add up to 0.5 + 0.5 + 1.1 + 0.5 + 1.0 = 3.6 seconds until introEnd.
    Tween::to(gecis, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut, .onComplete = step2});
}

// Needs all three: rules with a tutorial, level 1, and a level type other than 2.
void PlayBoard::showTutorialByLevel() {
    layer().tutorial->setVisible(rules_.tutorial && root_.progress.curr() == 1 &&
                                 root_.progress.levelType() != 2);
}

// Shared by introEnd and showLevelAtOnce. It changes visibility and closes the axis view without a
// slide, while alpha is the caller's task. The shared title, hidden by loadLevel, comes back here.
void PlayBoard::controlsAtRest() {
    PlayLayer& l = layer();
    l.refresh_mc->setVisible(true);
    l.close_mc->setVisible(true);
    if (rules_.hammer) l.hammer_mc->setVisible(true);
    l.axis_mc->setVisible(true);
    axisViewClosedAtOnce();
    l.levelGecis->setVisible(false);
    if (rules_.sharedRecord) l.isim->setVisible(true);
    showTutorialByLevel();
    childClip(l.directions, "maske")->setAlpha(1);
}

void PlayBoard::boardReady() {
    pressArea()->setVisible(true);
    setDirection();
    updateAxis();
    // Entered last, once arrows and axis view match the new board; until then hammerDown ignores
    // the button.
    enter(game::BoardPhase::Playing);
}

// Makes the controls visible while their alpha is still 0, then fades them in. Play is open at
// once, during the half second of fading.
void PlayBoard::introEnd() {
    BoardState& s = state();
    PlayLayer& l = layer();
    Tween::to(s.kupContainer, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut});
    controlsAtRest();
    std::vector<platform::DisplayObjectPtr> controls{l.refresh_mc, l.close_mc};
    if (rules_.hammer) controls.push_back(l.hammer_mc);
    // The undo button is not in the list, so its alpha stays as it was.
    controls.insert(controls.end(), {l.axis_mc, l.directions, l.axisView});
    Tween::to(controls, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut});
    boardReady();
}

// Sets directly what the intro would reach by tweens, so both ways end with the same board and
// controls at full alpha.
void PlayBoard::showLevelAtOnce() {
    BoardState& s = state();
    PlayLayer& l = layer();
    for (auto& c : {l.refresh_mc, l.undo_mc, l.close_mc, l.hammer_mc, l.axis_mc, l.directions,
                    l.axisView})
        c->setAlpha(1);
    childText(l.levelGecis, "levelTxt")->setVisible(false);
    s.kupContainer->setAlpha(1);
    controlsAtRest();
    boardReady();
    // Leaves the banner as the intro's last tween does: normal size and transparent.
    l.levelGecis->setScaleX(1);
    l.levelGecis->setScaleY(1);
    l.levelGecis->setAlpha(0);
}

}  // namespace board
