/*
 * Checks the two built-in level packs as data and as playable levels. Two shared pack objects feed
 * all tests, which walk them level by level and name the failing level in the message. Some tests
 * hold for any sound pack: valid codes, no cube twice, a free start cube, and stored solutions
 * that play through on BoardModel. Others pin the exact content, against tests/data/levels.json,
 * against levels written out here, and against counts, means and origins. A level that is changed
 * on purpose therefore needs its JSON entry, its solution and those figures changed with it.
 */
#include "levels/BoardModel.h"
#include "levels/LevelPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace levels {
namespace {

// Parsed once, on first use. The path starts at GAME_SOURCE_DIR, or at the working directory if
// that is not set. Parsing does not throw: a missing or broken file gives a discarded value, so a
// test has to check is_discarded() before it reads from it.
const nlohmann::json& packsJson() {
    static const nlohmann::json data = [] {
        const char* root = std::getenv("GAME_SOURCE_DIR");
        std::ifstream in(std::string(root ? root : ".") + "/tests/data/levels.json");
        return nlohmann::json::parse(in, nullptr, false);
    }();
    return data;
}

// One object for the whole run. Tests tell the packs apart by address, with &p == &first(), so a
// copy of the pack would be taken for the second one.
const lev& first() {
    static const lev pack;
    return pack;
}
const lev_2& second() {
    static const lev_2 pack;
    return pack;
}

// Holds a reference, so the pack must outlive the case; the two static packs do.
struct PackCase {
    const char* name;
    const LevelPack& pack;
};

std::vector<PackCase> bothPacks() { return {{"lev", first()}, {"lev_2", second()}}; }

// The index counts from 0, while messages and tables number the levels from 1.
int cubes(const LevelPack& p, std::size_t i) { return static_cast<int>(p.levels[i].size() + p.levels_2[i].size()); }

bool contains(const std::vector<CellCode>& list, CellCode c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

TEST(Packs, KeepTheLevelInvariants) {
    EXPECT_EQ(first().size(), kLevCount);
    EXPECT_EQ(second().size(), kLev2Count);
    for (const auto& [name, p] : bothPacks()) {
        ASSERT_EQ(p.levels.size(), p.size()) << name;
        ASSERT_EQ(p.levels_2.size(), p.size()) << name;
        ASSERT_EQ(p.startPoints.size(), p.size()) << name;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const std::string where = std::string(name) + " level " + std::to_string(i + 1);
            // One set for both lists, so a code that is normal and special at once is caught too.
            std::set<CellCode> seen;
            for (const auto* list : {&p.levels[i], &p.levels_2[i]})
                for (CellCode c : *list) {
                    EXPECT_TRUE(isLevelCode(c)) << where << ": " << c;
                    EXPECT_TRUE(seen.insert(c).second) << where << ": " << c << " twice";
                }
            EXPECT_TRUE(contains(p.levels[i], p.cubePos[i]) || contains(p.levels_2[i], p.cubePos[i])) << where;
            // Adding 1 to a code gives the cell directly above: 673 is covered by 674. For a start
            // at height 8 the sum ends in 9, which no valid code does.
            EXPECT_FALSE(seen.count(p.cubePos[i] + 1)) << where << ": the start cube is covered";
            EXPECT_GE(seen.size(), 6u) << where;
            // Says two things at once: no level of the first pack has special cubes, and each
            // level of the second pack has at least one.
            EXPECT_EQ(p.levels_2[i].empty(), &p == &first()) << where;
            EXPECT_TRUE(BoardModel::fromLevel(p.levels[i], p.levels_2[i], p.cubePos[i]).has_value()) << where;
        }
    }
}

TEST(Packs, MatchTheGeneratedData) {
    const nlohmann::json& data = packsJson();
    // Has to be an ASSERT: going on with a discarded value would make at() throw.
    ASSERT_FALSE(data.is_discarded()) << "tests/data/levels.json is missing or broken";
    for (const auto& [name, p] : bothPacks()) {
        const auto& j = data.at(name);
        EXPECT_EQ(j.at("levels").get<std::vector<std::vector<int>>>(), p.levels) << name;
        EXPECT_EQ(j.at("levels_2").get<std::vector<std::vector<int>>>(), p.levels_2) << name;
        EXPECT_EQ((j.at("startPoints").get<std::vector<std::array<int, 2>>>()), p.startPoints) << name;
        EXPECT_EQ(j.at("cubePos").get<std::vector<int>>(), p.cubePos) << name;
        const auto& rate = j.at("rateTexts");
        // Stops the test on a difference in length, since the loop below uses one index for both
        // lists.
        ASSERT_EQ(rate.size(), p.rateTexts.size()) << name;
        for (std::size_t i = 0; i < rate.size(); ++i) {
            // An entry is a pair of a key and an object. Pairs are compared by position, so their
            // order counts as well.
            EXPECT_EQ(rate[i][0].get<std::string>(), p.rateTexts[i].first);
            EXPECT_EQ(rate[i][1].at("title2").get<std::string>(), p.rateTexts[i].second.title2);
        }
    }
}

TEST(Packs, StoredSolutionsBringEveryLevelDownToOneCube) {
    const nlohmann::json& data = packsJson();
    ASSERT_FALSE(data.is_discarded());
    for (const auto& [name, p] : bothPacks()) {
        const auto& solutions = data.at(name).at("solutions");
        ASSERT_EQ(solutions.size(), p.size()) << name;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const std::string where = std::string(name) + " level " + std::to_string(i + 1);
            // A fresh board for each level; the moves below use it up cube by cube.
            auto board = BoardModel::fromLevel(p.levels[i], p.levels_2[i], p.cubePos[i]);
            ASSERT_TRUE(board) << where;
            int step = 0;
            for (const auto& move : solutions[i]) {
                const auto d = directionFromString(move.get<std::string>());
                ASSERT_TRUE(d) << where;
                // A solution must end with the move that solves the level, so no stored move may
                // follow a solved board.
                ASSERT_FALSE(board->solved()) << where << ": solved before move " << step;
                // The move itself is made inside this check, which evaluates it once. Taking the
                // line out would leave the board standing still.
                ASSERT_NE(board->move(*d).kind, MoveKind::Blocked) << where << ": move " << step << " is blocked";
                ++step;
            }
            EXPECT_TRUE(board->solved()) << where;
            // Each normal cube is left once, each special cube twice, the last cube never.
            const int full = static_cast<int>(p.levels[i].size() + 2 * p.levels_2[i].size()) - 1;
            // If the last cube is still special, it was never left at all, so one leaving fewer
            // was needed: 9 moves in that example.
            EXPECT_TRUE(step == full || (step == full - 1 && board->specialCount() == 1)) << where;
        }
    }
}

// A level written out in full; number counts from 1, as the player sees it.
struct Reference {
    const LevelPack& pack;
    int number;
    std::vector<int> normal, special;
    std::array<int, 2> origin;
    int start;
};

// Vectors are compared element by element, so the order of the codes inside a level is pinned too,
// not only the set of cubes.
TEST(Packs, KeepTheReferenceLevelsExactly) {
    const std::vector<Reference> refs = {
        {first(), 1, {643, 653, 663, 543, 443, 433, 423, 673, 413}, {}, {220, 400}, 673},
        {first(), 2, {675, 575, 775, 475, 585, 685}, {}, {275, 400}, 475},
        {first(), 110, {781, 681, 581, 481, 381, 281, 181, 171, 161, 151, 141, 131, 121, 111, 211, 311, 411, 511, 611,
                        711, 811, 821, 831, 841, 851, 861, 871, 771, 671, 571, 471, 371, 271, 261, 251, 241, 231, 221,
                        321, 421, 521, 621, 721, 731, 741, 751, 761, 661, 651, 641, 631, 531, 541, 551, 561, 461, 451,
                        441, 431, 331, 341, 351, 361, 262, 252, 242, 232, 222, 322, 422, 522, 622, 722, 732, 742, 752,
                        762, 672, 572, 472, 372, 272, 332, 342, 352, 362, 462, 562, 662, 652, 642, 632, 532, 432, 442,
                        452, 552, 542, 333, 343, 353, 363, 463, 563, 653, 643, 633, 533, 433, 443, 453, 553, 543, 444,
                        454, 544, 445, 881, 772, 663}, {}, {240, 400}, 445},
        {second(), 1, {784, 664, 564}, {774, 764, 554, 544}, {240, 400}, 784},
        {second(), 2, {761, 751, 651, 661, 551, 541, 441, 451, 431, 531, 671, 771, 331, 341, 351, 442}, {342},
         {220, 400}, 771},
        {second(), 6, {751, 661, 551, 541, 441, 451, 431, 531, 561, 741, 641, 631, 731, 461, 361, 351, 341, 331, 621,
                       521, 421, 321, 721, 761, 651, 343, 532, 742}, {332, 342, 352, 722, 732, 752, 762}, {220, 400}, 343},
        {second(), 41, {621, 721, 631, 531, 431, 331, 341, 351, 361, 461, 561, 661, 651, 641, 541, 441, 451, 551, 261,
                        161, 622, 632, 532, 432, 332, 342, 442, 542, 642, 652, 552, 452, 352, 362, 462, 562, 662, 162,
                        262, 172, 722, 272, 732, 271, 731, 171, 723, 173, 553}, {443, 543, 453}, {250, 400}, 443},
        {second(), 45, {111, 211, 221, 121, 122, 112, 212, 222, 123, 113, 213, 223, 224, 124, 114, 214, 115, 125, 225,
                        215, 116, 126, 216, 311, 411, 511, 611, 612, 512, 412, 312, 313, 413, 513, 414, 314, 315, 131,
                        141, 151, 161, 162, 152, 142, 132, 133, 143, 153, 134, 144, 135, 271, 261, 251, 241, 231, 321,
                        331, 341, 351, 361, 371, 471, 461, 451, 441, 431, 421, 521, 621, 721, 731, 631, 531, 541, 551,
                        561, 571, 671, 661, 651, 641, 741, 751, 761, 771, 562, 652, 322, 232, 462, 642, 662, 762, 672},
         {821, 831, 841, 851, 861, 871, 881, 781, 681, 581, 481, 381, 281, 181, 811, 711, 171, 542, 452, 442, 552},
         {240, 400}, 116},
    };
    for (const Reference& r : refs) {
        const std::size_t i = static_cast<std::size_t>(r.number - 1);
        EXPECT_EQ(r.pack.levels[i], r.normal) << "level " << r.number;
        EXPECT_EQ(r.pack.levels_2[i], r.special) << "level " << r.number;
        EXPECT_EQ(r.pack.startPoints[i], r.origin) << "level " << r.number;
        EXPECT_EQ(r.pack.cubePos[i], r.start) << "level " << r.number;
    }
    // The edge cases these levels stand for.
    EXPECT_TRUE(contains(second().levels_2[5], 342));
    // In level 6 the column (3, 4) is mixed: 341 normal, 342 special, and the normal start 343 on
    // top.
    EXPECT_TRUE(contains(second().levels[5], 341));
    // Level 41 starts on 443, which is found only among its special cubes.
    EXPECT_FALSE(contains(second().levels[40], 443));
    EXPECT_GT(second().levels_2[0].size(), second().levels[0].size());
}

// Expected sizes for a run of levels, first and last included and counted from 1. The means are
// per level: all cubes in mean, special cubes alone in specialMean.
struct Block {
    int first, last, least;
    double mean;
    int most;
    double specialMean;
};

void expectBlocks(const char* name, const LevelPack& p, const std::vector<Block>& blocks) {
    for (const Block& b : blocks) {
        // least starts above the size of any level, the largest having 120 cubes, so the first
        // level read replaces it.
        int least = 1000, most = 0, sum = 0, specials = 0;
        for (int n = b.first; n <= b.last; ++n) {
            const int c = cubes(p, static_cast<std::size_t>(n - 1));
            least = std::min(least, c), most = std::max(most, c), sum += c;
            specials += static_cast<int>(p.levels_2[static_cast<std::size_t>(n - 1)].size());
        }
        // A double, so that the divisions below keep their fraction.
        const double count = b.last - b.first + 1;
        const std::string where = std::string(name) + " levels " + std::to_string(b.first) + "-" + std::to_string(b.last);
        EXPECT_EQ(least, b.least) << where;
        EXPECT_EQ(most, b.most) << where;
        // The tables give means to one decimal, so 0.05 is just the rounding.
        EXPECT_NEAR(sum / count, b.mean, 0.05) << where;
        EXPECT_NEAR(specials / count, b.specialMean, 0.05) << where;
    }
}

// Ten blocks cover each pack without a gap, 15 levels at a time for the first and 10 at a time for
// the second.
TEST(Packs, KeepTheSizeCurves) {
    expectBlocks("lev", first(),
                 {{1, 15, 6, 19.8, 34, 0},      {16, 30, 25, 37.2, 55, 0},    {31, 45, 33, 45.3, 61, 0},
                  {46, 60, 43, 57.9, 69, 0},    {61, 75, 40, 67.5, 88, 0},    {76, 90, 51, 64.9, 111, 0},
                  {91, 105, 49, 68.7, 110, 0},  {106, 120, 55, 70.8, 120, 0}, {121, 135, 45, 65.5, 87, 0},
                  {136, 150, 48, 75.5, 106, 0}});
    expectBlocks("lev_2", second(),
                 {{1, 10, 7, 31.5, 56, 3.1},    {11, 20, 17, 48.6, 70, 3.6},  {21, 30, 33, 59.2, 83, 5.7},
                  {31, 40, 40, 63.8, 87, 6.5},  {41, 50, 52, 70.9, 116, 9.7}, {51, 60, 40, 75.7, 113, 29.0},
                  {61, 70, 60, 80.9, 105, 24.1}, {71, 80, 37, 62.6, 89, 24.4}, {81, 90, 32, 60.5, 85, 14.0},
                  {91, 100, 56, 72.4, 89, 28.4}});
}

TEST(Packs, KeepThePackFigures) {
    struct Figures {
        const char* name;
        const LevelPack& pack;
        // The level numbers count from 1. over80 is the number of levels with more than 80 cubes,
        // and aboveEmptyShare the part of all cubes that have an empty cell directly below.
        double mean;
        int smallestLevel, smallest, largestLevel, largest, over80;
        double aboveEmptyShare;
    };
    for (const Figures& f : {Figures{"lev", first(), 57.32, 2, 6, 110, 120, 19, 0.28},
                             Figures{"lev_2", second(), 62.61, 1, 7, 45, 116, 18, 0.22}}) {
        const LevelPack& p = f.pack;
        int total = 0, over80 = 0, above = 0;
        std::vector<int> sizes;
        for (std::size_t i = 0; i < p.size(); ++i) {
            sizes.push_back(cubes(p, i));
            total += sizes.back();
            over80 += sizes.back() > 80;
            // Both lists go into one set, because a special cube fills the cell below another just
            // as a normal one does.
            std::set<CellCode> all(p.levels[i].begin(), p.levels[i].end());
            all.insert(p.levels_2[i].begin(), p.levels_2[i].end());
            // Height 1 is left out, as nothing can lie below it. In the first pack's level 2 all
            // six cubes are at height 5 with nothing at 4, so all six count.
            for (CellCode c : all) above += c % 10 > 1 && !all.count(c - 1);
        }
        EXPECT_NEAR(static_cast<double>(total) / p.size(), f.mean, 0.005) << f.name;
        EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), f.smallest) << f.name;
        // Checks that the named level has the extreme size; another level may share it.
        EXPECT_EQ(sizes[f.smallestLevel - 1], f.smallest) << f.name;
        EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), f.largest) << f.name;
        EXPECT_EQ(sizes[f.largestLevel - 1], f.largest) << f.name;
        EXPECT_EQ(over80, f.over80) << f.name;
        EXPECT_NEAR(static_cast<double>(above) / total, f.aboveEmptyShare, 0.02) << f.name;
    }
}

TEST(Packs, SecondPackSpecialCubes) {
    const LevelPack& p = second();
    int specialStart = 0, specialUnder = 0, both = 0, heights = 0;
    std::size_t most = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& s = p.levels_2[i];
        const bool start = contains(s, p.cubePos[i]);
        // Subtracting 1 gives the cell directly below the start: in level 6 the start 343 stands
        // on the special 342. For a start at height 1 the result ends in 0 and matches no cube.
        const bool under = contains(s, p.cubePos[i] - 1);
        specialStart += start, specialUnder += under, both += start && under;
        // Sets one bit per height, so bits 1 to 8 together give 0x1FE.
        for (CellCode c : s) heights |= 1 << (c % 10);
        most = std::max(most, s.size());
        EXPECT_GE(p.levels[i].size(), 3u) << "level " << i + 1;
        EXPECT_LE(p.levels[i].size(), 95u) << "level " << i + 1;
    }
    EXPECT_EQ(specialStart, 22);
    EXPECT_EQ(specialUnder, 10);
    // These five levels are in both counts above, so 22 + 10 - 5 = 27 levels have a special cube
    // at the start or right under it.
    EXPECT_EQ(both, 5);
    EXPECT_EQ(heights, 0x1FE) << "special cubes at every height 1..8";
    EXPECT_EQ(most, 57u);
    EXPECT_EQ(p.levels_2[55].size(), 57u);
}

TEST(Packs, StartCubes) {
    int height8 = 0, underGap = 0;
    for (const auto& [name, p] : bothPacks())
        for (std::size_t i = 0; i < p.size(); ++i) {
            const CellCode start = p.cubePos[i];
            // Counts starts at height 8 in the first pack only, while the search for cubes above
            // the start covers both packs.
            height8 += &p == &first() && start % 10 == 8;
            // Goes up the start's column to height 8: from 141 it tries 142 to 148 and stops at
            // 149. A start at height 8 has nothing to try.
            for (CellCode above = start + 1; above % 10 != 9 && above % 10 != 0; ++above)
                if (contains(p.levels[i], above) || contains(p.levels_2[i], above)) {
                    ++underGap;
                    EXPECT_EQ(start % 10, 1) << name << " level " << i + 1;
                    EXPECT_EQ(above % 10, 7) << name << " level " << i + 1;
                    // One hit is enough, so a level is counted once however many cubes hang over
                    // its start.
                    break;
                }
        }
    EXPECT_EQ(height8, 2);
    EXPECT_EQ(underGap, 1);
    for (std::size_t i = 0; i < first().size(); ++i) EXPECT_TRUE(contains(first().levels[i], first().cubePos[i]));
}

TEST(Packs, BoardsSitNearTheMiddleOfTheStage) {
    // How many levels use each origin. The counts add up to 150 here and to 100 in the second
    // table, so a level that changes its origin breaks two entries.
    std::map<std::array<int, 2>, int> want1 = {
        {{240, 400}, 73}, {{240, 420}, 23}, {{220, 400}, 13}, {{260, 400}, 13}, {{230, 400}, 5}, {{240, 440}, 4},
        {{200, 400}, 3},  {{260, 420}, 3},  {{250, 400}, 2},  {{270, 400}, 2},  {{280, 400}, 2}, {{275, 400}, 1},
        {{240, 350}, 1},  {{290, 400}, 1},  {{300, 400}, 1},  {{230, 500}, 1},  {{240, 450}, 1}, {{240, 500}, 1}};
    std::map<std::array<int, 2>, int> want2 = {{{240, 400}, 84}, {{220, 400}, 7}, {{250, 400}, 3}, {{270, 400}, 2},
                                               {{200, 400}, 1},  {{260, 400}, 1}, {{280, 400}, 1}, {{320, 400}, 1}};
    for (const auto& [name, p] : bothPacks()) {
        std::map<std::array<int, 2>, int> got;
        for (std::size_t i = 0; i < p.size(); ++i) {
            got[p.startPoints[i]]++;
            double left = 1e9, right = -1e9;
            for (const auto* list : {&p.levels[i], &p.levels_2[i]})
                for (CellCode c : *list) {
                    const Cell cell = fromCode(c);
                    // A step in x moves a cube 24.75 to the right, a step in y as much to the
                    // left, and height does not matter. Level 1 of the first pack has its origin
                    // at 220 and x - y from -1 to 3, so it reaches from 195.25 to 294.25.
                    const double x = p.startPoints[i][0] + (cell.x - cell.y) * 24.75;
                    left = std::min(left, x), right = std::max(right, x);
                }
            const std::string where = std::string(name) + " level " + std::to_string(i + 1);
            // The outer limits lie 193.25 to either side of 240, the x most levels have as origin.
            // The limits for the middle are tighter; the level worked out above has its middle at
            // 244.75.
            EXPECT_GE(left, 46.75) << where;
            EXPECT_LE(right, 433.25) << where;
            EXPECT_GE((left + right) / 2, 215.25) << where;
            EXPECT_LE((left + right) / 2, 267.625) << where;
        }
        EXPECT_EQ(got, &p == &first() ? want1 : want2) << name;
    }
}

TEST(Packs, NoTwoLevelsAlike) {
    // One set for both packs, so a level of the second may not repeat one of the first either.
    std::set<std::vector<int>> shapes;
    for (const auto& [name, p] : bothPacks())
        for (std::size_t i = 0; i < p.size(); ++i) {
            std::vector<int> shape = p.levels[i];
            // Normal and special cubes are mixed on purpose: two levels that differ only in which
            // cubes are special count as alike.
            shape.insert(shape.end(), p.levels_2[i].begin(), p.levels_2[i].end());
            int minX = 9, minY = 9;
            for (int c : shape) minX = std::min(minX, c / 100), minY = std::min(minY, c / 10 % 10);
            // Moves the shape into the corner, so that its smallest x and y are 1. With smallest x
            // 4 and y 7 the shift is 360, and 675 becomes 315. Heights stay as they are, so the
            // same shape one layer higher counts as another.
            for (int& c : shape) c -= 100 * (minX - 1) + 10 * (minY - 1);
            // Without sorting, the same cubes listed in another order would pass as a new shape.
            std::sort(shape.begin(), shape.end());
            EXPECT_TRUE(shapes.insert(shape).second) << name << " level " << i + 1;
        }
}

} // namespace
} // namespace levels
