// Leaving a cube: a normal cube's column sinks by one (its bottom cube vanishes, the cubes above
// drop a level and take the names of their new cells); a special cube turns normal instead.
#include "board/PlayBoard.h"
#include "levels/Isometric.h"

#include <algorithm>

namespace board {

void PlayBoard::findCubeNum(int x, int y, int z) {
    BoardState& s = state();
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

void PlayBoard::animateLostCubes(const std::string& code, const Codes& column, const Konum& top) {
    BoardState& s = state();
    auto b = cubeClip("kup_" + code);
    killAllTweens();
    s.undoKalanKutular = s.kalanKutular;
    if (auto it = std::find(s.kalanKutular.begin(), s.kalanKutular.end(), code);
        it != s.kalanKutular.end())
        s.kalanKutular.erase(it);

    auto effect = layer().efektkup;
    effect->setX(b->x());
    effect->setY(b->y());
    effect->gotoAndStop(1);
    s.specialDepth = s.kupContainer->getChildIndex(b.get());
    effect->gotoAndPlay(2);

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

void PlayBoard::killAllTweens() {
    BoardState& s = state();
    const levels::IsoSteps steps{s.xArtis, double(s.yArtis)};
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= 9; ++z)
            for (int y = 1; y <= 8; ++y) {
                const std::string code = cellText(x, y, z);
                auto clip = cubeClip("kup_" + code);
                if (!holds(s.kalanKutular, code)) clip->setAlpha(0);
                const levels::IsoPoint at = levels::isoOffset({x, y, z}, steps);
                clip->setX(s.startpointX + at.x);
                clip->setY(s.startpointY + at.y);
            }
}

}  // namespace board
