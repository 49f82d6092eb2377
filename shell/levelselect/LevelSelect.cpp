// The level select's entrance, preview, stepping, progress bar and its two ways out.
#include "shell/levelselect/LevelSelect.h"

#include "levels/Isometric.h"
#include "game/Game.h"
#include "shell/ScreenHelpers.h"
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace shell {

using platform::TouchEvent;
using tween::Tween;
namespace prop = platform::prop;

namespace {
constexpr int kPlayFrame = 4, kPackChoiceFrame = 5, kThisFrame = 3;
constexpr double kBarLength = 400;  // from the first level's place to the last one's
constexpr double kCubeTime = 0.5, kBarTime = 2;
// Panel x positions: the panel enters from the left when play was the screen before, leaves to the
// left for play and to the right for the pack choice.
constexpr double kFromPlayX = -600, kPlayExitX = -500, kCloseExitX = 660;

bool holds(const std::vector<levels::CellCode>& codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The key by which openScale finds a cube again: cell (1, 2, 3) is "kup_123". The digits run
// together without a separator, so names stay distinct only while each coordinate has one digit.
std::string cellName(int x, int y, int z) {
    return "kup_" + std::to_string(x) + std::to_string(y) + std::to_string(z);
}

// Animates the scale only. A cube that closeScale has faded needs its alpha raised too, which
// openScale does.
void grow(const platform::DisplayObjectPtr& cube) {
    Tween::to(cube, kCubeTime, {{prop::scaleX, 1}, {prop::scaleY, 1}},
              {.ease = tween::Strong::easeOut});
}

}  // namespace

platform::MovieClipPtr LevelSelect::part(const char* name) const {
    return screen::clip(root_->clips.levelView, name);
}
platform::MovieClipPtr LevelSelect::progressPart(const char* name) const {
    return screen::clip(part("progress"), name);
}

int LevelSelect::levelCount() const {
    return int(screen::need(root_->progress.selectedPack(), "selected pack").size());
}

void LevelSelect::enter(game::Game& root) {
    // Set before anything else, because part(), levelCount() and the other helpers reach the game
    // through it.
    root_ = &root;
    auto view = screen::need(root.clips.levelView, "levelView").as<platform::MovieClip>();
    auto cursor = part("levelCursor");
    cursor->setVisible(false);
    if (game::readInt(screen::saved(root), game::keys::levelCursor) == 0) cursor->setVisible(true);
    // Progress from an edited save may point past the pack.
    root.progress.openPackPlace();
    // Has to follow openPackPlace, since the fields are read at the current level's index.
    loadLevelFields();
    xArtis3 = levels::kBoardSteps.dx;
    yArtis3 = levels::kBoardSteps.dy;
    gecis = false;
    // Each entry builds a new container; leave() takes the old one off the panel before the frame
    // changes.
    kupContainer3 = platform::make<platform::MovieClip>();
    view->addChild(kupContainer3);
    screen::clip(part("close_mc"), "cross")->gotoAndStop(2);
    showLevelText();
    setProgress();
    loadLevel3(level3, level_3);
    if (root.screens.fromWhere == 4) root.sound.fadeMusicOut();
    root.screens.enterScreen({.panel = view,
                      .startX = {{4, kFromPlayX}},
                      .setEvents = root.timeline.whileHeld([this] {
                          removeEvents3();
                          setEvents3();
                      })});
}

// Levels count from 1 and the pack's lists from 0, so level 1 reads index 0. The three lists run
// in parallel, and at() throws if one has no entry for the level.
void LevelSelect::loadLevelFields() {
    const levels::LevelPack& pack = *root_->progress.selectedPack();
    const size_t index = size_t(root_->progress.curr() - 1);
    level3 = pack.levels.at(index);
    level_3 = pack.levels_2.at(index);
    startings3 = pack.startPoints.at(index);
    startpointX3 = startings3[0];
    startpointY3 = startings3[1];
}

void LevelSelect::showLevelText() {
    auto text = std::dynamic_pointer_cast<platform::TextField>(
        screen::clip(root_->clips.levelView, "progress")->requireChild("levelTxt"));
    screen::need(text, "levelTxt").setText(std::to_string(root_->progress.curr()) + "/" +
                                          std::to_string(levelCount()));
}

// Creates a cube for every cell of the grid, hidden and at scale 0, and reveals the ones this
// level uses. Later levels create nothing: openScale finds the cubes by name and shows those it
// needs.
void LevelSelect::loadLevel3(const std::vector<levels::CellCode>& normal,
                             const std::vector<levels::CellCode>& special) {
    platform::trace("arr:", normal.size(), " arr2:", special.size());
    // The cubes are laid out around the fixed grid origin, so the level's own start point is
    // overwritten here; placeContainer at the end loads it back.
    startpointX3 = kGridOriginX;
    startpointY3 = kGridOriginY;
    auto& container = screen::need(kupContainer3, "preview");
    // The nesting fixes the order of the children in the container, and with it which cubes
    // overlap which. z runs one layer further than x and y.
    for (int x = 1; x <= levels::kGridSize; ++x)
        for (int z = 1; z <= levels::kGridSize + 1; ++z)
            for (int y = 1; y <= levels::kGridSize; ++y) {
                auto cube = std::dynamic_pointer_cast<platform::MovieClip>(
                    platform::Symbols::create("griKup"));
                if (!cube) throw std::runtime_error("griKup is not a clip");
                cube->setName(cellName(x, y, z));
                cube->setWidth(levels::kCubeWidth);
                cube->setHeight(levels::kCubeHeight);
                cube->setVisible(false);
                const levels::IsoPoint at = levels::isoOffset({x, y, z}, levels::kBoardSteps);
                cube->setX(startpointX3 + at.x);
                cube->setY(startpointY3 + at.y);
                cube->setScaleX(0);
                cube->setScaleY(0);
                container.addChild(cube);
                const int code = levels::toCode({x, y, z});
                if (holds(normal, code)) {
                    cube->setVisible(true);
                    cube->gotoAndStop(1);
                    grow(cube);
                }
                // Checked after the normal list, so a code found in both ends on frame 2.
                if (holds(special, code)) {
                    cube->setVisible(true);
                    cube->gotoAndStop(2);
                    grow(cube);
                }
            }
    placeContainer();
    auto view = root_->clips.levelView;
    // The container was added to the panel last and would cover these two. Adding them again puts
    // them above it, the button on top.
    view->addChild(part("levelCursor"));
    view->addChild(part("levelSelect"));
}

// Moves the whole preview instead of each cube. The cubes stand around (240, 400), so a level that
// starts at (200, 380) puts the container at (-40, -20).
void LevelSelect::placeContainer() {
    loadLevelFields();
    kupContainer3->setX(startpointX3 - kGridOriginX);
    kupContainer3->setY(startpointY3 - kGridOriginY);
}

// Shrinks and fades every cube, then lets the last one's completion open the level now loaded. All
// the tweens last equally long, so one completion is enough for the whole grid.
void LevelSelect::closeScale() {
    setProgress();
    auto& cells = kupContainer3->children();
    for (size_t i = 0; i < cells.size(); ++i) {
        // This also drops a completion still pending from an earlier step, so several quick steps
        // lead to one rebuild, for the latest level.
        Tween::killTweensOf(cells[i]);
        tween::Options options{.ease = tween::Strong::easeOut};
        if (i + 1 == cells.size())
            options.onComplete = root_->timeline.whileHeld([this] {
                // The fields are read when the tween ends, not when it is set up. After play was
                // pressed the preview stays closed.
                if (!gecis) openScale(level3, level_3);
            });
        Tween::to(cells[i], kCubeTime, {{prop::scaleX, 0}, {prop::scaleY, 0}, {prop::alpha, 0}},
                  options);
    }
}

void LevelSelect::openScale(const std::vector<levels::CellCode>& normal,
                            const std::vector<levels::CellCode>& special) {
    // Fades in and grows one cube by its cell name; a code without a cube is passed over. The kill
    // matters for a code in both lists, where the second call replaces the first call's tween.
    auto show = [this](int code, int frame) {
        const levels::Cell c = levels::fromCode(code);
        auto cube = std::dynamic_pointer_cast<platform::MovieClip>(
            kupContainer3->getChildByName(cellName(c.x, c.y, c.z)));
        if (!cube) return;
        cube->setAlpha(0);
        cube->setVisible(true);
        cube->gotoAndStop(frame);
        Tween::killTweensOf(cube);
        Tween::to(cube, kCubeTime, {{prop::alpha, 1}, {prop::scaleX, 1}, {prop::scaleY, 1}},
                  {.ease = tween::Strong::easeOut});
    };
    // Walks the grid rather than the lists, so a code that matches no cell of the grid has no
    // effect.
    for (int x = 1; x <= levels::kGridSize; ++x)
        for (int z = 1; z <= levels::kGridSize + 1; ++z)
            for (int y = 1; y <= levels::kGridSize; ++y) {
                const int code = levels::toCode({x, y, z});
                if (holds(normal, code)) show(code, 1);
                if (holds(special, code)) show(code, 2);
            }
    // The container moves only now, while the cubes are still at scale 0, so the old level is not
    // seen to jump. It also has to come after the loop: the call reassigns level3 and level_3,
    // which the arguments may refer to.
    placeContainer();
}

void LevelSelect::setProgress() {
    const int count = levelCount();
    // Spreads the levels over the bar: 5 levels stand 100 apart. The lower bound of 1 keeps a pack
    // with one level from dividing by zero.
    const double step = kBarLength / double(std::max(1, count - 1));
    auto text = screen::clip(root_->clips.levelView, "progress")->requireChild("levelTxt");
    auto pointer = progressPart("freeIbre");
    const double w = pointer->width(), t = text->width();
    const int curr = root_->progress.curr(), lastt = root_->progress.lastt();
    Tween::killTweensOf(text);
    // The text's middle is kept half a pointer width left of the pointer's x. With step 100, w 20
    // and t 60, level 2 of 5 puts the pointer at 120 and the text at 80, middle 110. At the last
    // level the pointer gets no offset: it stands at 400 and the text at 360, middle 390.
    double textX = 0, offset = 0;
    if (curr == count) {
        textX = step * (curr - 1) - t / 2 - w / 2;
    } else {
        textX = step * (curr - 1) - t / 2 + w / 2;
        offset = w;
    }
    Tween::to(text, kBarTime, {{prop::x, textX}}, {.ease = tween::Strong::easeOut});
    // Marks the furthest level open to the player. It is set at once, while the pointer and the
    // text glide.
    progressPart("stickIbre")->setX(step * (lastt - 1) + (lastt == count ? 0 : w));
    Tween::killTweensOf(pointer);
    Tween::to(pointer, kBarTime, {{prop::x, step * (curr - 1) + offset}},
              {.ease = tween::Strong::easeOut});
}

void LevelSelect::step(int to, const char* buttonName) {
    part(buttonName)->gotoAndPlay(1);
    // The order matters: showLevel changes the current level, the fields and the text are then
    // read from it, and closeScale starts the change of preview.
    root_->progress.showLevel(to);
    loadLevelFields();
    showLevelText();
    closeScale();
}

void LevelSelect::preDown(TouchEvent&) {
    const int curr = root_->progress.curr();
    if (curr > 1) step(curr - 1, "preLevel");
    platform::System::gc();
}

void LevelSelect::nextDown(TouchEvent&) {
    const int curr = root_->progress.curr();
    if (curr < root_->progress.lastt()) step(curr + 1, "nextLevel");
    platform::System::gc();
}

void LevelSelect::preBigDown(TouchEvent&) {
    const int curr = root_->progress.curr();
    // Stops at level 1: from 12 it goes to 2, from 11 or 7 to 1.
    if (curr > 1) step(curr - 10 > 1 ? curr - 10 : 1, "preLevel_big");
    platform::System::gc();
}

void LevelSelect::nextBigDown(TouchEvent&) {
    const int curr = root_->progress.curr(), lastt = root_->progress.lastt();
    // Stops at the last open level: with lastt 25, level 14 goes to 24 and level 20 to 25.
    if (curr < lastt) step(curr + 10 >= lastt ? lastt : curr + 10, "nextLevel_big");
    platform::System::gc();
}

int LevelSelect::levelAtBar(double localX, double width, int count, int lastt) {
    if (width <= 0 || count <= 0) return 1;
    // Rounds to the nearest level mark. On a bar 400 wide with 5 levels each takes 80: a tap at
    // 100 gives 1 + floor(1.75) = 2, and one at 395 gives 6, which the clamp brings down to lastt.
    const double n = 1 + std::floor(localX / (width / count) + 0.5);
    // Clamped while still a double, so the conversion to int stays in range. The inner max keeps
    // the upper bound from falling below the lower one when lastt is 0.
    return int(std::clamp(n, 1.0, double(std::max(1, lastt))));
}

void LevelSelect::levelArea(TouchEvent& e) {
    // The touch and the bar's width, both in the tap area's own space.
    auto area = progressPart("levelArea");
    const std::optional<platform::Point> at = area->globalToLocal({e.stageX, e.stageY});
    if (!at) return;  // a collapsed bar shows no level to pick
    const platform::Rectangle own = area->localBounds();
    // Subtracting own.x makes the bar's left edge read as 0 wherever its drawing starts.
    gotoLevel(levelAtBar(at->x - own.x, own.width, levelCount(), root_->progress.lastt()));
}

// Follows the order of step() without a button to animate. The upper limit is applied here again
// because the method is public; there is no lower one, so callers pass 1 or more.
void LevelSelect::gotoLevel(int n) {
    root_->progress.showLevel(std::min(n, root_->progress.lastt()));
    loadLevelFields();
    showLevelText();
    closeScale();
    platform::System::gc();
}

void LevelSelect::selectDown(TouchEvent&) {
    game::Game& r = *root_;
    auto cursor = part("levelCursor");
    if (cursor->visible()) {
        cursor->setVisible(false);
        r.progress.levelSelectHintDone();
    }
    // Set before leaving, so that a closeScale still running does not open the preview again
    // during the exit.
    gecis = true;
    r.progress.playShownLevel();
    leave(kPlayExitX, kPlayFrame);
}

void LevelSelect::closeDown3(TouchEvent&) { leave(kCloseExitX, kPackChoiceFrame); }

void LevelSelect::leave(double panelX, int frame) {
    game::Game& r = *root_;
    const bool toPlay = frame == kPlayFrame;
    // To play, fromWhere stays as this screen found it: the play screen closes to the menu
    // only after a quick play.
    r.screens.leaveScreen({.fromWhere = toPlay ? std::nullopt : std::optional<int>(kThisFrame),
                   .removeEvents = [this] { removeEvents3(); },
                   .panel = r.clips.levelView,
                   .panelX = panelX,
                   .toFrame = frame,
                   .pressEffect = toPlay ? part("basildi")
                                         : screen::clip(part("close_mc"), "arkaEfekt"),
                   .beforeFrameChange = [this] {
                       // Only detaches the container from its parent; the member keeps it alive
                       // until the next enter replaces it.
                       if (kupContainer3 && kupContainer3->parent())
                           kupContainer3->parent()->removeChild(kupContainer3.get());
                   }});
}

// Each registration needs its twin in removeEvents3 with the same part, event and method, or a
// listener outlives the screen's exit.
void LevelSelect::setEvents3() {
    using L = LevelSelect;
    part("nextLevel")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &L::nextDown);
    part("preLevel")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &L::preDown);
    part("nextLevel_big")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &L::nextBigDown);
    part("preLevel_big")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &L::preBigDown);
    part("levelSelect")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &L::selectDown);
    part("close_mc")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &L::closeDown3);
    progressPart("levelArea")->addEventListener(TouchEvent::TOUCH_BEGIN, this, &L::levelArea);
}

void LevelSelect::removeEvents3() {
    using L = LevelSelect;
    part("nextLevel")->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &L::nextDown);
    part("preLevel")->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &L::preDown);
    part("nextLevel_big")->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &L::nextBigDown);
    part("preLevel_big")->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &L::preBigDown);
    part("levelSelect")->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &L::selectDown);
    part("close_mc")->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &L::closeDown3);
    progressPart("levelArea")->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &L::levelArea);
}

}  // namespace shell
