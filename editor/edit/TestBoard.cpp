#include "editor/edit/TestBoard.h"

#include "editor/edit/LevelEditor.h"
#include "levels/Isometric.h"
#include "shell/MainTimeline.h"
#include "tween/Tween.h"

#include <cmath>
#include <numbers>
#include <random>

namespace editor {

using levels::Cell;
using levels::Direction;
using platform::MovieClip;
using platform::MovieClipPtr;
using platform::TouchEvent;
using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {

constexpr double kReklamPayi = 50;  // the boards' top margin
constexpr int kConfettiPieces = 28;
constexpr const char* kConfettiTag = "confettiEksin";

std::string codeText(Cell c) { return std::to_string(c.x) + std::to_string(c.y) + std::to_string(c.z); }

// Cells in creation (and drawing) order: x, then z, then y.
int cellIndex(Cell c) { return ((c.x - 1) * 9 + (c.z - 1)) * 8 + (c.y - 1); }

std::minstd_rand& randomSource() {
    static std::minstd_rand source(20261217);
    return source;
}
double random01() { return std::uniform_real_distribution<double>(0, 1)(randomSource()); }

void playChild(const MovieClipPtr& clip, const std::string& path, int frame) {
    platform::DisplayObjectContainer* at = clip.get();
    std::shared_ptr<MovieClip> found;
    size_t start = 0;
    while (at) {
        const size_t dot = path.find('.', start);
        found = at->child<MovieClip>(path.substr(start, dot - start));
        if (!found || dot == std::string::npos) break;
        at = found.get();
        start = dot + 1;
    }
    if (found) found->gotoAndPlay(frame);
}

}  // namespace

TestBoard::TestBoard(Symbol34cciis_216& editor) : editor_(editor) {}
TestBoard::~TestBoard() = default;

MovieClipPtr TestBoard::makeMasterCube() {
    auto master = platform::Symbols::create("ustaKupp")->as<MovieClip>();
    if (auto colour = master->child<MovieClip>("icerde")) colour->gotoAndStop(6);
    return master;
}

void TestBoard::newContainer() {
    _kupContainer = platform::make<MovieClip>();
    editor_.addChild(_kupContainer);
    _kupContainer->setScaleX(0.8);
    _kupContainer->setScaleY(0.8);
    _kupContainer->setX(60);
    _kupContainer->setY(71);
}

void TestBoard::start(const SharedLevel& level) {
    level_ = level;
    newContainer();
    _kupContainer->setAlpha(0);
    loadLevel();
    Tween::to(_kupContainer, 0.5, {{prop::alpha, 1}}, {.ease = Strong::easeOut});
}

void TestBoard::leave() {
    killMasterTweens();
    if (_kupContainer && _kupContainer->parent() == &editor_) editor_.removeChild(_kupContainer.get());
}

void TestBoard::loadLevel() {
    won_ = false;
    oncekiUstaPos.reset();
    startX = startY = 0;
    _startpointX = level_.startX;
    _startpointY = level_.startY - kReklamPayi;
    static const std::vector<int> none;
    model_ = levels::BoardModel::fromLevel(level_.levels ? *level_.levels : none,
                                           level_.levels_2 ? *level_.levels_2 : none,
                                           level_.cubePos.value_or(0));
    if (editor_.efektkup) _kupContainer->addChild(editor_.efektkup);
    cells_.clear();
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= 9; ++z)
            for (int y = 1; y <= 8; ++y) {
                auto c = platform::Symbols::create("griKup")->as<MovieClip>();
                const Cell at{x, y, z};
                c->setName("kup_" + codeText(at));
                c->setWidth(levels::kCubeWidth);
                c->setHeight(levels::kCubeHeight);
                const auto p = levels::isoOffset(at, levels::kBoardSteps);
                c->setX(_startpointX + p.x);
                c->setY(_startpointY + p.y);
                c->setVisible(false);
                _kupContainer->addChild(c);
                cells_.push_back(c);
            }
    showCells();
    ustaKup.reset();
    if (model_) {
        ustaKup = makeMasterCube();
        ustaKup->setName("ustaKup");
        const auto p = levels::masterOffset(model_->support(), levels::kBoardSteps);
        ustaKup->setX(_startpointX + p.x);
        ustaKup->setY(_startpointY + p.y);
        _kupContainer->addChild(ustaKup);
        setDepthOfMasterCube();
    }
    if (editor_.pressArea) editor_.pressArea->setVisible(true);
}

MovieClipPtr TestBoard::cell(Cell c) const {
    if (c.x < 1 || c.x > 8 || c.y < 1 || c.y > 8 || c.z < 1 || c.z > 9) return nullptr;
    return cells_[size_t(cellIndex(c))];
}

void TestBoard::showCells() {
    if (!model_) return;
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= 9; ++z)
            for (int y = 1; y <= 8; ++y) {
                const Cell at{x, y, z};
                auto c = cell(at);
                const bool cube = model_->occupied(at);
                c->setVisible(cube);
                c->setAlpha(1);
                if (cube) c->gotoAndStop(model_->special(at) ? 2 : 1);
            }
}

void TestBoard::setDepthOfMasterCube() {
    if (!ustaKup || !model_) return;
    const Cell s = model_->support();
    auto above = cell({s.x, s.y, s.z + 1});
    if (!above) return;
    _kupContainer->setChildIndex(ustaKup, _kupContainer->getChildIndex(above.get()));
}

// --- Input ---------------------------------------------------------------------------------

void TestBoard::setEvents4() {
    auto& e = editor_;
    if (e.pressArea) {
        e.pressArea->addEventListener(TouchEvent::TOUCH_BEGIN, this, &TestBoard::movestart);
        e.pressArea->addEventListener(TouchEvent::TOUCH_MOVE, this, &TestBoard::moveon);
        e.pressArea->addEventListener(TouchEvent::TOUCH_END, this, &TestBoard::moveup);
    }
    if (e.refresh_mc) e.refresh_mc->addEventListener(TouchEvent::TOUCH_BEGIN, this, &TestBoard::refreshDown);
}

void TestBoard::removeEvents4() {
    auto& e = editor_;
    if (e.pressArea) {
        e.pressArea->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &TestBoard::movestart);
        e.pressArea->removeEventListener(TouchEvent::TOUCH_MOVE, this, &TestBoard::moveon);
        e.pressArea->removeEventListener(TouchEvent::TOUCH_END, this, &TestBoard::moveup);
    }
    if (e.refresh_mc) e.refresh_mc->removeEventListener(TouchEvent::TOUCH_BEGIN, this, &TestBoard::refreshDown);
}

void TestBoard::movestart(TouchEvent& e) {
    startX = e.localX;
    startY = e.localY;
    kaymayaBasladi = true;
}

void TestBoard::moveon(TouchEvent& e) {
    const double fx = startX - e.localX, fy = startY - e.localY;
    const auto* root = dynamic_cast<const shell::MainTimeline*>(editor_.root());
    const double threshold = root ? root->globaldistance : 13;
    if (std::sqrt(fx * fx + fy * fy) < threshold || !kaymayaBasladi) return;
    kaymayaBasladi = false;
    const double a = std::atan2(e.localY - startY, e.localX - startX) * 180 / std::numbers::pi;
    if (a > -90 && a < 0) gotoPosition2(Direction::UpRight);
    else if (a < -90) gotoPosition2(Direction::UpLeft);
    else if (a > 0 && a < 90) gotoPosition2(Direction::DownRight);
    else if (a > 90) gotoPosition2(Direction::DownLeft);
}

void TestBoard::moveup(TouchEvent&) { startX = startY = 0; }

void TestBoard::refreshDown(TouchEvent&) {
    if (editor_.refresh_mc)
        if (auto effect = editor_.refresh_mc->child<MovieClip>("arkaEfekt")) effect->gotoAndPlay(1);
    killMasterTweens();
    level_ = editor_.mapinfo;
    if (_kupContainer && _kupContainer->parent() == &editor_) editor_.removeChild(_kupContainer.get());
    newContainer();
    loadLevel();
    if (editor_.pressArea) editor_.addChild(editor_.pressArea);
}

// --- Moves ---------------------------------------------------------------------------------

bool TestBoard::gotoPosition2(Direction direction) {
    if (!model_ || won_) return false;
    const levels::Move m = model_->probe(direction);
    if (m.kind == levels::MoveKind::Blocked) return false;
    // The column left sinks from its bottom, unless its top cube was special.
    const Cell left = m.from;
    const bool sinks = !model_->special(left);
    int bottom = left.z;
    while (bottom > 1 && model_->occupied({left.x, left.y, bottom - 1})) --bottom;
    model_->move(direction);
    ustaKupMove(m.to, direction);
    if (sinks) sinkEffectAt({left.x, left.y, bottom});
    showCells();
    setDepthOfMasterCube();
    if (model_->solved()) {
        removeEvents4();
        if (editor_.pressArea) editor_.pressArea->setVisible(false);
    }
    return true;
}

void TestBoard::ustaKupMove(Cell to, Direction direction) {
    Tween::killTweensOf(ustaKup);
    if (oncekiUstaPos) {
        ustaKup->setX(oncekiUstaPos->x);
        ustaKup->setY(oncekiUstaPos->y);
    }
    const auto p = levels::masterOffset(to, levels::kBoardSteps);
    const platform::Point target{std::trunc(_startpointX + p.x), std::trunc(_startpointY + p.y)};
    oncekiUstaPos = target;
    Tween::to(ustaKup, 0.6, {{prop::x, target.x}, {prop::y, target.y}},
              {.ease = Strong::easeOut, .onComplete = [this, alive = std::weak_ptr(editor_.self())] {
                   if (alive.lock() && model_ && model_->solved() && !won_) win();
               }});
    switch (direction) {
        case Direction::DownRight: playChild(ustaKup, "sagalt", 1), playChild(ustaKup, "icerde.ickup", 17); break;
        case Direction::UpLeft: playChild(ustaKup, "solust", 1), playChild(ustaKup, "icerde.ickup", 25); break;
        case Direction::UpRight: playChild(ustaKup, "sagust", 1), playChild(ustaKup, "icerde.ickup", 9); break;
        case Direction::DownLeft: playChild(ustaKup, "solalt", 1), playChild(ustaKup, "icerde.ickup", 2); break;
    }
}

void TestBoard::sinkEffectAt(Cell bottom) {
    auto effect = editor_.efektkup;
    auto at = cell(bottom);
    if (!effect || !at) return;
    effect->setX(at->x());
    effect->setY(at->y());
    _kupContainer->setChildIndex(effect, _kupContainer->getChildIndex(at.get()));
    effect->gotoAndStop(1);
    effect->gotoAndPlay(2);
}

void TestBoard::killMasterTweens() {
    if (ustaKup) Tween::killTweensOf(ustaKup);
}

// --- The win -------------------------------------------------------------------------------

void TestBoard::win() {
    won_ = true;
    removeEvents4();
    loadConfetti();
    std::weak_ptr<MovieClip> master = ustaKup;
    Tween::to(ustaKup, 1, {{prop::y, ustaKup->y() - 28}},
              {.ease = Strong::easeOut, .onComplete = [master] {
                   if (auto m = master.lock())
                       Tween::to(m, 2, {{prop::y, m->y() + 56}}, {.ease = Strong::easeOut});
               }});
}

void TestBoard::loadConfetti() {
    for (int i = 0; i < kConfettiPieces; ++i) {
        const int n = int(std::lround(random01() * 12));
        auto piece = platform::Symbols::create("con" + std::to_string(n + 1))->as<MovieClip>();
        editor_.addChild(piece);
        _cons.push_back(piece);
    }
    pieces_.resize(_cons.size());
    for (size_t i = 0; i < _cons.size(); ++i) {
        _cons[i]->setX(random01() * 480);
        _cons[i]->setY(double(std::lround(random01() * -200)));
        pieces_[i].fall = random01() * 1.5 + 2;
        pieces_[i].drift = random01() * (random01() < 0.5 ? -1 : 1);
    }
    const auto key = platform::ListenerKey::tagged(this, kConfettiTag);
    editor_.removeEventListener(platform::Event::ENTER_FRAME, key);
    editor_.addEventListener(platform::Event::ENTER_FRAME, key, [this](platform::Event& e) { confettiEksin(e); });
}

void TestBoard::confettiEksin(platform::Event&) {
    for (size_t i = 0; i < _cons.size();) {
        auto& piece = _cons[i];
        piece->setX(piece->x() + pieces_[i].drift);
        piece->setY(piece->y() + pieces_[i].fall);
        if (piece->y() > 600 && piece->alpha() > 0) piece->setAlpha(piece->alpha() - 0.02);
        if (piece->y() > 800) {
            if (piece->parent()) piece->parent()->removeChild(piece.get());
            _cons.erase(_cons.begin() + std::ptrdiff_t(i));
            pieces_.erase(pieces_.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
    }
    if (_cons.empty())
        editor_.removeEventListener(platform::Event::ENTER_FRAME, platform::ListenerKey::tagged(this, kConfettiTag));
}

void TestBoard::clearConfetti() {
    for (auto& piece : _cons)
        if (piece->parent()) piece->parent()->removeChild(piece.get());
    _cons.clear();
    pieces_.clear();
    editor_.removeEventListener(platform::Event::ENTER_FRAME, platform::ListenerKey::tagged(this, kConfettiTag));
}

}  // namespace editor
