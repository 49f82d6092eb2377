#include "board/CubeBoard.h"

#include "levels/Isometric.h"
#include "tween/Tween.h"

#include <algorithm>
#include <stdexcept>

namespace board {

using tween::Strong;
using tween::Tween;
namespace prop = platform::prop;

namespace {
constexpr int kHeights = 9;  // the grid has one height above the level data for the master cube

bool contains(const std::vector<int>& list, int code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

platform::MovieClipPtr child(const platform::MovieClipPtr& parent, const std::string& name) {
    auto clip = std::dynamic_pointer_cast<platform::MovieClip>(parent->requireChild(name));
    if (!clip) throw std::runtime_error("\"" + name + "\" is not a clip");
    return clip;
}

struct Face {
    const char* direction;
    const char* clip;
    int ickupFrame;
};
constexpr Face kFaces[] = {{"++", "sagalt", 17}, {"--", "solust", 25}, {"+-", "sagust", 9},
                           {"-+", "solalt", 2}};
}  // namespace

CubeBoard::CubeBoard(Parts parts) : parts_(std::move(parts)) {}

platform::MovieClipPtr CubeBoard::cubeClip(const std::string& name) const {
    BoardState& s = parts_.state();
    auto clip =
        std::dynamic_pointer_cast<platform::MovieClip>(s.kupContainer->getChildByName(name));
    if (!clip) throw std::runtime_error("the board has no cell \"" + name + "\"");
    return clip;
}

void CubeBoard::build(const std::vector<int>& arr) {
    BoardState& s = parts_.state();
    auto model = levels::BoardModel::fromLevel(arr, s.level_2, s.kupPos);
    if (!model) throw std::runtime_error("the level data does not make a board");

    s.kalanKutular.clear();
    s.kalanKutular_2.clear();
    s.oncekiUstaPosX = -1;
    s.oncekiUstaPosY = -1;
    size_t count = 0;
    const size_t total = arr.size() + s.level_2.size();

    s.kupContainer->removeChildren();
    if (auto effect = parts_.effect()) s.kupContainer->addChild(effect);

    auto makeMasterCube = [&] {
        s.ustaKup = std::dynamic_pointer_cast<platform::MovieClip>(
            platform::Symbols::create("ustaKupp"));
        if (!s.ustaKup) throw std::runtime_error("the master cube is not a clip");
        child(s.ustaKup, "icerde")->gotoAndStop(parts_.masterColour());
        auto start = cubeClip("kup_" + std::to_string(s.kupPos));
        s.ustaKup->setX(start->x());
        s.ustaKup->setY(start->y() - 2 * s.yArtis);
        const std::string digits = std::to_string(s.kupPos);
        s.masterKonum = {digits[0] - '0', digits[1] - '0', digits[2] - '0'};
        s.oncekiX = s.masterKonum[0];
        s.oncekiY = s.masterKonum[1];
        s.oncekiZ = s.masterKonum[2];
        s.undoMasterKonum = s.masterKonum;
        s.undoKalanKutular = s.kalanKutular;
        s.undoKalanKutular_2 = s.kalanKutular_2;
        s.undoKutu = "kup_" + std::to_string(s.kupPos);
        s.undoKutu_2 = "";
    };

    const levels::IsoSteps steps{s.xArtis, double(s.yArtis)};
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= kHeights; ++z)
            for (int y = 1; y <= 8; ++y) {
                const std::string code = cellText(x, y, z);
                auto cell = std::dynamic_pointer_cast<platform::MovieClip>(
                    platform::Symbols::create("griKup"));
                if (!cell) throw std::runtime_error("a grid cell is not a clip");
                cell->setName("kup_" + code);
                cell->setWidth(levels::kCubeWidth);
                cell->setHeight(levels::kCubeHeight);
                cell->setVisible(false);
                const levels::IsoPoint at = levels::isoOffset({x, y, z}, steps);
                cell->setX(s.startpointX + at.x);
                cell->setY(s.startpointY + at.y);
                s.kupContainer->addChild(cell);
                const int number = std::stoi(code);
                if (contains(s.level_2, number)) {
                    cell->setVisible(true);
                    cell->gotoAndStop(2);
                    s.kalanKutular.push_back(code);
                    s.kalanKutular_2.push_back(code);
                    if (++count == total) makeMasterCube();
                }
                if (contains(arr, number)) {
                    cell->setVisible(true);
                    s.kalanKutular.push_back(code);
                    if (++count == total) makeMasterCube();
                }
            }
    s.model = *model;

    s.kupContainer->addChild(s.ustaKup);
    setDepthOfMasterCube();
}

void CubeBoard::setDepthOfMasterCube() {
    BoardState& s = parts_.state();
    const Konum& k = s.masterKonum;
    auto above = cubeClip(clipName(k[0], k[1], k[2] + 1));
    s.kupContainer->setChildIndex(s.ustaKup, s.kupContainer->getChildIndex(above.get()));
}

void CubeBoard::setAllDepth() {
    BoardState& s = parts_.state();
    std::vector<platform::DisplayObjectPtr> painterOrder;
    painterOrder.reserve(8 * 8 * kHeights);
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= kHeights; ++z)
            for (int y = 1; y <= 8; ++y) painterOrder.push_back(cubeClip(clipName(x, y, z)));
    s.kupContainer->moveToBottom(painterOrder);
    setDepthOfMasterCube();
    if (auto effect = parts_.effect()) s.kupContainer->setChildIndex(effect, s.specialDepth);
}

levels::Move CubeBoard::move(const std::string& direction, const Slide& slide) {
    BoardState& s = parts_.state();
    const auto d = levels::directionFromString(direction);
    const levels::Move move = d ? s.model.move(*d) : levels::Move{};
    if (move.kind == levels::MoveKind::Blocked) return move;
    s.masterKonum = {move.to.x, move.to.y, move.to.z};
    auto target = cubeClip(clipName(move.to.x, move.to.y, move.to.z));
    slide(int(target->x()), int(target->y() - 2 * s.yArtis),
          std::string(levels::toString(move.kind)), direction);
    if (s.masterKonum == Konum{s.oncekiX, s.oncekiY, s.oncekiZ}) return move;
    s.undoMasterKonum = {s.oncekiX, s.oncekiY, s.oncekiZ};
    findCubeNum(s.oncekiX, s.oncekiY, s.oncekiZ);
    s.oncekiX = s.masterKonum[0];
    s.oncekiY = s.masterKonum[1];
    s.oncekiZ = s.masterKonum[2];
    return move;
}

void CubeBoard::slideMaster(int X, int Y, const std::string& masterDirec,
                            std::function<void()> onEnd) {
    BoardState& s = parts_.state();
    Tween::killTweensOf(s.ustaKup);
    if (s.oncekiUstaPosX != -1 && s.oncekiUstaPosY != -1) {
        s.ustaKup->setX(s.oncekiUstaPosX);
        s.ustaKup->setY(s.oncekiUstaPosY);
    }
    s.oncekiUstaPosX = X;
    s.oncekiUstaPosY = Y;
    Tween::to(s.ustaKup, 0.6, {{prop::x, X}, {prop::y, Y}},
              {.ease = Strong::easeOut, .onComplete = life_.whileAlive(std::move(onEnd))});
    for (const Face& face : kFaces) {
        if (masterDirec != face.direction) continue;
        child(s.ustaKup, face.clip)->gotoAndPlay(1);
        child(child(s.ustaKup, "icerde"), "ickup")->gotoAndPlay(face.ickupFrame);
    }
}

void CubeBoard::riseAndFall(std::function<void()> onRisen, std::function<void()> onFallen) {
    BoardState& s = parts_.state();
    auto cube = s.ustaKup;
    Tween::to(cube, 1.0, {{prop::y, cube->y() - 2 * s.yArtis}},
              {.ease = Strong::easeOut,
               .onComplete = life_.whileAlive([this, cube, onRisen = std::move(onRisen),
                                    onFallen = std::move(onFallen)] {
                   BoardState& st = parts_.state();
                   st.kalanKutular.clear();
                   if (onRisen) onRisen();
                   std::function<void()> fallen;
                   if (onFallen) fallen = life_.whileAlive(onFallen);
                   Tween::to(cube, 2.0, {{prop::y, cube->y() + 4 * st.yArtis}},
                             {.ease = Strong::easeOut, .onComplete = fallen});
               })});
}

void CubeBoard::findCubeNum(int x, int y, int z) {
    BoardState& s = parts_.state();
    Codes column;
    int m = 9, t = 0;
    for (int h = z; h >= 1; --h) {
        const std::string code = cellText(x, y, h);
        if (!holds(s.kalanKutular, code)) break;
        column.push_back(code);
        m = std::min(m, h);
        t = std::max(t, h);
    }
    if (column.empty()) return;  // the support is always a cube; nothing to do otherwise
    const std::string bottom = cellText(x, y, m);
    std::erase(column, bottom);
    std::reverse(column.begin(), column.end());
    column.push_back(bottom);

    const std::string support = cellText(x, y, z);
    if (!holds(s.kalanKutular_2, support)) {
        animateLostCubes(bottom, column, {x, y, t});
        for (const std::string& code : column)
            cubeClip("kup_" + code)->gotoAndStop(holds(s.kalanKutular_2, code) ? 2 : 1);
        s.undoKutu_2 = "";
    } else {
        s.undoKalanKutular_2 = s.kalanKutular_2;
        std::erase(s.kalanKutular_2, support);
        cubeClip("kup_" + support)->gotoAndStop(1);
        setAllDepth();
        s.undoKutu_2 = s.undoKutu = "kup_" + support;
    }
}

void CubeBoard::animateLostCubes(const std::string& code, const Codes& column, const Konum& top) {
    BoardState& s = parts_.state();
    auto b = cubeClip("kup_" + code);
    killAllTweens();
    s.undoKalanKutular = s.kalanKutular;
    if (auto it = std::find(s.kalanKutular.begin(), s.kalanKutular.end(), code);
        it != s.kalanKutular.end())
        s.kalanKutular.erase(it);

    s.specialDepth = s.kupContainer->getChildIndex(b.get());
    if (auto effect = parts_.effect()) {
        effect->setX(b->x());
        effect->setY(b->y());
        effect->gotoAndStop(1);
        effect->gotoAndPlay(2);
    }

    b->setAlpha(0);
    const levels::IsoSteps steps{s.xArtis, double(s.yArtis)};
    b->setY(s.startpointY + levels::isoOffset({top[0], top[1], top[2]}, steps).y);

    for (size_t i = 0; i < column.size(); ++i) {
        const std::string& entry = column[i];
        if (i + 1 < column.size()) {
            auto cube = cubeClip("kup_" + entry);
            cube->setY(cube->y() + 2 * s.yArtis);
            const std::string lower = cellText(entry[0] - '0', entry[1] - '0', entry[2] - '0' - 1);
            std::replace(s.kalanKutular.begin(), s.kalanKutular.end(), entry, lower);
            cube->setName("kup_" + lower);
        } else {
            b->setName(clipName(top[0], top[1], top[2]));
            s.undoKutu = b->name();
            s.undoKilit = true;
        }
    }
    setAllDepth();
}

void CubeBoard::killAllTweens() {
    BoardState& s = parts_.state();
    const levels::IsoSteps steps{s.xArtis, double(s.yArtis)};
    Codes remaining = s.kalanKutular;
    std::sort(remaining.begin(), remaining.end());
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= kHeights; ++z)
            for (int y = 1; y <= 8; ++y) {
                const std::string code = cellText(x, y, z);
                auto clip = cubeClip("kup_" + code);
                if (!std::binary_search(remaining.begin(), remaining.end(), code))
                    clip->setAlpha(0);
                const levels::IsoPoint at = levels::isoOffset({x, y, z}, steps);
                clip->setX(s.startpointX + at.x);
                clip->setY(s.startpointY + at.y);
            }
}

}  // namespace board
