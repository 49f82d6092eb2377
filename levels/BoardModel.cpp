/*
 * Implements the board as one 64-bit mask per height, with a second set of masks marking the
 * special cubes. fromLevel() validates the codes and fills the masks; probe() judges a swipe by
 * the neighbouring column, and move() applies it and passes the old support to leave(). Masks and
 * counts must change together, because solved() looks only at cubes_.
 */
#include "levels/BoardModel.h"

namespace levels {

std::string_view toString(Direction d) {
    switch (d) {
    case Direction::UpLeft: return "--";
    case Direction::DownRight: return "++";
    case Direction::DownLeft: return "-+";
    case Direction::UpRight: return "+-";
    }
    return "";
}

std::optional<Direction> directionFromString(std::string_view text) {
    for (Direction d : kDirections)
        if (toString(d) == text) return d;
    return std::nullopt;
}

std::optional<BoardModel> BoardModel::fromLevel(std::span<const int> normal,
                                                std::span<const int> special, int startCube) {
    BoardModel board;
    // Code 234 is cell (2, 3, 4): bit (2 - 1) * 8 + (3 - 1) = 10 of layer 4. Both lists go through
    // occ_, so a code found in each fails as a duplicate.
    auto place = [&board](int code, bool isSpecial) {
        if (!isLevelCode(code)) return false;
        const Cell c = fromCode(code);
        const std::uint64_t mask = std::uint64_t{1} << bit(c);
        if (board.occ_[c.z] & mask) return false;
        board.occ_[c.z] |= mask;
        ++board.cubes_;
        if (isSpecial) {
            board.spec_[c.z] |= mask;
            ++board.specials_;
        }
        return true;
    };
    for (int code : normal)
        if (!place(code, false)) return std::nullopt;
    for (int code : special)
        if (!place(code, true)) return std::nullopt;
    if (!isLevelCode(startCube)) return std::nullopt;
    const Cell start = fromCode(startCube);
    if (!board.occupied(start) || board.occupied({start.x, start.y, start.z + 1}))
        return std::nullopt;
    board.support_ = start;
    return board;
}

Move BoardModel::probe(Direction d) const {
    const Cell s = support_;
    const Cell t = neighbour(s, d);
    auto occ = [&](int dz) { return occupied({t.x, t.y, s.z + dz}); };
    Move m{MoveKind::Blocked, s, s};
    // With the support at z 3, a neighbour cube at 3 with 4 empty is a walk, one at 4 with 5 empty
    // is a climb, and one at 2 with 3 to 5 empty is a step down. The rest stays blocked, such as a
    // drop of two.
    if (occ(0) && !occ(1)) {
        m.kind = MoveKind::Walk;
        m.to = {t.x, t.y, s.z};
    } else if (occ(1) && !occ(2)) {
        m.kind = MoveKind::Climb;
        m.to = {t.x, t.y, s.z + 1};
    } else if (occ(-1) && !occ(0) && !occ(1) && !occ(2)) {
        m.kind = MoveKind::StepDown;
        m.to = {t.x, t.y, s.z - 1};
    }
    return m;
}

bool BoardModel::canMove() const {
    for (Direction d : kDirections)
        if (probe(d).kind != MoveKind::Blocked) return true;
    return false;
}

Move BoardModel::move(Direction d) {
    Move m = probe(d);
    if (m.kind == MoveKind::Blocked) return m;
    // The target always lies in another column, so leave() cannot take away the new support.
    support_ = m.to;
    m.left = leave(m.from);
    return m;
}

Left BoardModel::leave(Cell c) {
    if (!occupied(c)) return Left::Nothing;
    const std::uint64_t mask = std::uint64_t{1} << bit(c);
    // A special cube survives being left once: it loses its mark but still counts in cubes_, and
    // goes when left again.
    if (spec_[c.z] & mask) {
        spec_[c.z] &= ~mask;
        --specials_;
        return Left::TurnedNormal;
    }
    occ_[c.z] &= ~mask;
    --cubes_;
    return Left::Sank;
}

void BoardModel::remove(Cell c) {
    if (!occupied(c)) return;
    const std::uint64_t mask = std::uint64_t{1} << bit(c);
    if (spec_[c.z] & mask) {
        spec_[c.z] &= ~mask;
        --specials_;
    }
    occ_[c.z] &= ~mask;
    --cubes_;
}

void BoardModel::removeAllCubes() {
    occ_ = {};
    spec_ = {};
    // solved() tests for exactly one cube, so it is false after this.
    cubes_ = specials_ = 0;
}

} // namespace levels
