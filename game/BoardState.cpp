/*
 * Turns grid cells into three-digit texts and back, and lists the cubes by asking the rule model
 * about each cell of the grid. The lists are built anew on each call, so they follow the model
 * without any update step.
 */
#include "game/BoardState.h"

#include <algorithm>
#include <cctype>

namespace game {

std::string cellText(int x, int y, int z) {
    // The digits are joined without a separator, so a text is unambiguous only while each number
    // has one digit: (1, 12, 3) and (11, 2, 3) both give "1123".
    return std::to_string(x) + std::to_string(y) + std::to_string(z);
}

bool holds(const Codes& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

std::optional<levels::Cell> cellOf(const std::string& code) {
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // Only the form is checked, not the grid's bounds: "000" comes back as cell (0, 0, 0).
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), digit)) return {};
    return levels::Cell{code[0] - '0', code[1] - '0', code[2] - '0'};
}

namespace {
// The cells for which `keep` holds, in the order the grid is drawn (x, then z, then y).
template <class Keep>
Codes cellsWhere(Keep keep) {
    Codes codes;
    for (int x = 1; x <= levels::kGridSize; ++x)
        for (int z = 1; z <= levels::kLevelHeight; ++z)
            for (int y = 1; y <= levels::kGridSize; ++y)
                if (keep(levels::Cell{x, y, z})) codes.push_back(cellText(x, y, z));
    return codes;
}
}  // namespace

Codes BoardState::kalanKutular() const {
    return cellsWhere([this](levels::Cell c) { return model.occupied(c); });
}

Codes BoardState::kalanKutular_2() const {
    return cellsWhere([this](levels::Cell c) { return model.special(c); });
}

Konum BoardState::masterKonum() const {
    const levels::Cell s = model.support();
    return {s.x, s.y, s.z};
}

}  // namespace game
