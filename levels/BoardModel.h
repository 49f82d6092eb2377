// The rules of the cube board: which cells hold cubes, which of them are
// special, where the master cube stands, what a swipe does and when the
// level is solved. Pure data and arithmetic, shared by the play board and
// the level tools.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace levels {

inline constexpr int kGridSize = 8;    // ground cells per axis
inline constexpr int kLevelHeight = 8; // heights that hold level cubes

struct Cell {
    int x = 0;
    int y = 0;
    int z = 0;
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// 100*x + 10*y + z.
constexpr int toCode(Cell c) { return 100 * c.x + 10 * c.y + c.z; }
constexpr Cell fromCode(int code) { return {code / 100, code / 10 % 10, code % 10}; }
constexpr bool isInGrid(Cell c) {
    return c.x >= 1 && c.x <= kGridSize && c.y >= 1 && c.y <= kGridSize && c.z >= 1 &&
           c.z <= kLevelHeight;
}
// A code of level data: three digits x, y, z, each 1..8.
constexpr bool isLevelCode(int code) {
    return code >= 111 && code <= 888 && isInGrid(fromCode(code));
}

// Named by the signs of the swipe's screen motion.
enum class Direction : std::uint8_t {
    UpLeft,    // "--": x - 1
    DownRight, // "++": x + 1
    DownLeft,  // "-+": y + 1
    UpRight,   // "+-": y - 1
};
// The order in which the arrows are evaluated.
inline constexpr std::array<Direction, 4> kDirections = {Direction::UpLeft, Direction::DownRight,
                                                         Direction::DownLeft, Direction::UpRight};

std::string_view toString(Direction d);
std::optional<Direction> directionFromString(std::string_view text);

enum class MoveKind : std::uint8_t { Blocked, Walk, Climb, StepDown };

// What leaving a cell did to it.
enum class Left : std::uint8_t {
    Nothing,       // a blocked swipe left nothing
    TurnedNormal,  // the special cube there is a normal cube now
    Sank,          // the column under the master cube lost its top cube
};

struct Move {
    MoveKind kind = MoveKind::Blocked;
    Cell from;   // the support before the move
    Cell to;     // the support after it (== from when blocked)
    Left left = Left::Nothing;  // what became of `from`
};

class BoardModel {
public:
    // Index 0 and the heights above 8 stay empty so that the rule can look
    // one below and two above any support without bounds checks.
    static constexpr int kLayers = kLevelHeight + 3;
    using Layers = std::array<std::uint64_t, kLayers>;

    BoardModel() = default;

    // Builds the board of a level. Empty when the data breaks the level
    // invariants: a code outside the grid, a code twice or in both lists, or
    // a start cube that is not a cube of the level or has a cube above it.
    static std::optional<BoardModel> fromLevel(std::span<const int> normal,
                                               std::span<const int> special, int startCube);

    bool occupied(Cell c) const {
        return inGround(c) && c.z >= 0 && c.z < kLayers && (occ_[c.z] >> bit(c) & 1);
    }
    bool special(Cell c) const {
        return inGround(c) && c.z >= 0 && c.z < kLayers && (spec_[c.z] >> bit(c) & 1);
    }
    Cell support() const { return support_; }
    int cubeCount() const { return cubes_; }
    int specialCount() const { return specials_; }
    bool solved() const { return cubes_ == 1; }

    // What a swipe in direction d would do, without doing it.
    Move probe(Direction d) const;
    bool canMove() const;
    // Applies a swipe: the master cube moves and the cell it left is
    // consumed. A blocked swipe changes nothing.
    Move move(Direction d);
    // The cell the master cube has just left: a special cube turns normal,
    // a normal cube leaves the board (the top of its column goes).
    Left leave(Cell c);
    // A hammer blow: the cube at c leaves the board, special or not.
    void remove(Cell c);
    // The win: every cube goes; the support stays where it was.
    void removeAllCubes();

    const Layers& cubeLayers() const { return occ_; }
    const Layers& specialLayers() const { return spec_; }
    friend bool operator==(const BoardModel&, const BoardModel&) = default;

    static constexpr int bit(Cell c) { return (c.x - 1) * kGridSize + (c.y - 1); }

private:
    static constexpr bool inGround(Cell c) {
        return c.x >= 1 && c.x <= kGridSize && c.y >= 1 && c.y <= kGridSize;
    }

    Layers occ_{};
    Layers spec_{};
    Cell support_;
    int cubes_ = 0;
    int specials_ = 0;
};

constexpr Cell neighbour(Cell c, Direction d) {
    switch (d) {
    case Direction::UpLeft: return {c.x - 1, c.y, c.z};
    case Direction::DownRight: return {c.x + 1, c.y, c.z};
    case Direction::DownLeft: return {c.x, c.y + 1, c.z};
    case Direction::UpRight: return {c.x, c.y - 1, c.z};
    }
    return c;
}

} // namespace levels
