#include "game/BoardState.h"

#include <algorithm>

namespace game {

std::string cellText(int x, int y, int z) {
    return std::to_string(x) + std::to_string(y) + std::to_string(z);
}

bool holds(const Codes& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

namespace {
// A list code read back as a cell; {0, 0, 0} when it is not three digits.
levels::Cell cellOf(const std::string& code) {
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), ::isdigit)) return {};
    return {code[0] - '0', code[1] - '0', code[2] - '0'};
}
}  // namespace

bool BoardState::rebuildModel() {
    std::vector<int> normal, special;
    for (const std::string& code : kalanKutular) {
        const int n = levels::toCode(cellOf(code));
        (holds(kalanKutular_2, code) ? special : normal).push_back(n);
    }
    const int start = levels::toCode({masterKonum[0], masterKonum[1], masterKonum[2]});
    auto rebuilt = levels::BoardModel::fromLevel(normal, special, start);
    if (!rebuilt) return false;
    model = *rebuilt;
    return true;
}

bool BoardState::modelMatchesLists() const {
    if (int(kalanKutular.size()) != model.cubeCount()) return false;
    int specials = 0;
    for (const std::string& code : kalanKutular) {
        const levels::Cell c = cellOf(code);
        if (!model.occupied(c)) return false;
        const bool special = holds(kalanKutular_2, code);
        if (special != model.special(c)) return false;
        specials += special;
    }
    const levels::Cell s = model.support();
    return specials == model.specialCount() && s.x == masterKonum[0] && s.y == masterKonum[1] &&
           s.z == masterKonum[2];
}

}  // namespace game
