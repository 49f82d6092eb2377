/*
 * Pins the text form of a shared level: what toJsonText writes, what readSharedLevel takes back
 * and what it refuses. The tests vary the parts of one small valid record, so that a failure
 * points at the rule behind that part. Some stage limits are fixed from both sides, by an accepted
 * position and a refused one close by. A refusal is checked for two readers: a plain sentence for
 * the player and a detail for the trace. Two whole level packs then make the same round trip, and
 * the end tells the kinds of failed reading apart.
 */
#include "levels/SharedLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

namespace {

using levels::SharedLevel;
using levels::readSharedLevel;
using levels::toJsonText;

// Two stacked cubes, 111 and 112, a special cube at 121, and the master cube starting on 112. A
// code is three digits, x, y and z, so 112 means x 1, y 1, z 2.
constexpr const char* kExample =
    R"({"name":"default","levels":[[111,112]],"levels_2":[[121]],"startPoints":[[220,400]],"cubePos":[112]})";

// Builds by hand the level that kExample spells out. The start point is left at the type's
// default, which the writer is expected to give as [220,400].
SharedLevel exampleLevel() {
    SharedLevel level;
    level.name = "default";
    level.levels = {{111, 112}};
    level.levels_2 = {{121}};
    level.cubePos = 112;
    return level;
}

TEST(SharedLevelText, WritesTheKeysAndShapesOfTheCardText) {
    EXPECT_EQ(toJsonText(exampleLevel()), kExample);
    // A fresh level has neither cube lists nor a start cube yet, and each absent part is written
    // as an empty outer array.
    EXPECT_EQ(toJsonText(SharedLevel::fresh()),
              R"({"name":"","levels":[],"levels_2":[],"startPoints":[[220,400]],"cubePos":[]})");
    // emplace() makes the optional lists present but empty, which turns [] into [[]] in the text.
    // The difference counts when reading: "levels":[[]] is accepted beside special cubes, while
    // "levels":[] is refused.
    SharedLevel emptied = SharedLevel::fresh();
    emptied.levels.emplace();
    emptied.levels_2.emplace();
    EXPECT_EQ(toJsonText(emptied),
              R"({"name":"","levels":[[]],"levels_2":[[]],"startPoints":[[220,400]],"cubePos":[]})");
}

TEST(SharedLevelText, ReadsTheCardTextInAnyKeyOrder) {
    auto read = readSharedLevel(kExample);
    // An ASSERT, because the next line reads through read.level and needs a successful read.
    ASSERT_TRUE(read) << read.refusal;
    EXPECT_EQ(*read.level, exampleLevel());
    // Besides the keys, the two codes are swapped: the list must come back as 112, 111, in the
    // order written and not sorted.
    auto shuffled = readSharedLevel(
        R"({"cubePos":[112],"startPoints":[[220,400]],"levels_2":[[121]],"name":"default","levels":[[112,111]]})");
    ASSERT_TRUE(shuffled) << shuffled.refusal;
    EXPECT_EQ(shuffled.level->levels, (std::vector<int>{112, 111}));
    EXPECT_EQ(shuffled.level->cubePos, 112);
}

TEST(SharedLevelText, NamesLeaveAsAsciiAndComeBackWhole) {
    // Covers letters of two UTF-8 bytes, characters that JSON must escape, an emoji beyond 16
    // bits, and names that are empty or blank, which must come back untrimmed.
    const std::string names[] = {"Ağaç Şiş", "Тест ğ", "say \"hi\" \\ back\tslash", "cube 🧊", "", "  "};
    for (const std::string& name : names) {
        SharedLevel level = exampleLevel();
        level.name = name;
        const std::string text = toJsonText(level);
        // The range 0x20 to 0x7E leaves out raw tabs as well as the bytes of non-ASCII letters, so
        // both must have been written as escapes.
        for (unsigned char c : text) EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << name << ": " << text;
        auto back = readSharedLevel(text);
        ASSERT_TRUE(back) << back.refusal;
        EXPECT_EQ(back.level->name, name);
    }
    SharedLevel level = exampleLevel();
    // The first letter is U+015F and fits one escape. The cube is U+1F9CA and needs a surrogate
    // pair: less 0x10000 it is 0xF9CA, whose upper ten bits 0x3E give d83e and whose lower ten
    // bits 0x1CA give ddca.
    level.name = "ş🧊";
    EXPECT_NE(toJsonText(level).find(R"("name":"\u015f\ud83e\uddca")"), std::string::npos);
    // The byte 0xFF never occurs in UTF-8. The writer puts the replacement character U+FFFD in its
    // place and keeps the text around it, so such a name does not come back as it was.
    level.name = "bad \xff byte";
    EXPECT_NE(toJsonText(level).find(R"("bad \ufffd byte")"), std::string::npos);
}

TEST(SharedLevelText, AcceptsTheEdgesOfTheRules) {
    std::string eighty;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if ((x - 1) * 8 + y <= 80 - 16) eighty += std::to_string(x * 100 + y * 10 + 1) + ",";
    // The loops above give the 64 ground cubes, 111 to 881. This adds 16 at z 2, 112 to 182 and
    // 212 to 282, for 80 in total; the start on 112 then stands on top of 111.
    for (int y = 1; y <= 8; ++y) eighty += std::to_string(100 + y * 10 + 2) + "," + std::to_string(200 + y * 10 + 2) + ",";
    // Drops the last comma, which JSON does not allow before a closing bracket.
    eighty.pop_back();
    // Two layers over the whole ground: more cubes than the editor lets a level hold.
    std::string twoLayers;
    // 8 x 8 x 2 gives 128 codes, from 111 to 882. The record that uses them starts on 882, the top
    // of its column.
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            for (int z = 1; z <= 2; ++z) twoLayers += std::to_string(x * 100 + y * 10 + z) + ",";
    twoLayers.pop_back();
    // Each of these must be read although it sits at a limit. An unknown key such as "extra" does
    // no harm, and 112.0 passes as the whole number 112. The refused records further down take the
    // two boards at the stage's edges and move them a tenth of a pixel outward.
    const std::string cases[] = {
        // 80 cubes, the start on top of a column
        R"({"name":"full","levels":[[)" + eighty + R"(]],"levels_2":[[]],"startPoints":[[220,400]],"cubePos":[112]})",
        // 128 cubes
        R"({"name":"deep","levels":[[)" + twoLayers + R"(]],"levels_2":[[]],"startPoints":[[220,400]],"cubePos":[882]})",
        // a name longer than the editor's field, and one of line breaks and control characters
        R"({"name":")" + std::string(2000, 'W') + R"(","levels":[[111,112]],"levels_2":[[]],"startPoints":[[220,400]],"cubePos":[112]})",
        R"({"name":"\n\n\r\t\u0000\u007f\u2028x","levels":[[111,112]],"levels_2":[[]],"startPoints":[[220,400]],"cubePos":[112]})",
        // special cubes only, a start at z 8
        R"({"name":"x","levels":[[]],"levels_2":[[887,888]],"startPoints":[[220,400]],"cubePos":[888]})",
        // two cubes, the board within 0.05 pixel of the stage's left and top edges, then of its right
        // and bottom edges
        R"({"name":"x","levels":[[111,112]],"levels_2":[[]],"startPoints":[[24.15,133.9]],"cubePos":[112.0],"extra":1})",
        R"({"name":"x","levels":[[811,181]],"levels_2":[[]],"startPoints":[[282.6,724.1]],"cubePos":[811]})",
    };
    for (const std::string& text : cases) {
        auto read = readSharedLevel(text);
        EXPECT_TRUE(read) << text.substr(0, 80) << ": " << read.refusal;
    }
}

// A text that must be refused, with the label that failure messages print for it.
struct BadRecord {
    const char* what;
    std::string text;
};

// Joins raw JSON fragments without quoting or checking them. The caller brings the quotes and
// brackets, which is what lets a case put a number where the name belongs, as in record("7", ...).
std::string record(const std::string& name, const std::string& levels, const std::string& levels2,
                   const std::string& startPoints, const std::string& cubePos) {
    return "{\"name\":" + name + ",\"levels\":" + levels + ",\"levels_2\":" + levels2 +
           ",\"startPoints\":" + startPoints + ",\"cubePos\":" + cubePos + "}";
}

TEST(SharedLevelText, RefusesEveryBrokenRecordWithAReason) {
    // Together these parts make a valid record, so a case that swaps one of them fails on that
    // part. Where the swap removes the start cube, the case moves cubePos too: "levels empty"
    // starts on 121.
    const std::string okName = "\"n\"", okLevels = "[[111,112]]", okSpecial = "[[121]]",
                      okStart = "[[220,400]]", okPos = "[112]";
    // Covers text that is no JSON, wrong shapes, and sound shapes with impossible contents. The
    // numbers overshoot in different ways: 1111 has a digit too many, 1e308 fits a double but no
    // int, and 1e999 overflows even the double. "cubePos covered" starts on 111, which has 112 on
    // top of it. At the left edge 24.05 is refused where 24.15 is accepted.
    const BadRecord cases[] = {
        {"a number", "42"},
        {"a string", "\"level\""},
        {"an empty object", "{}"},
        {"null", "null"},
        {"an array", "[1,2,3]"},
        {"not JSON", "hello"},
        {"empty text", ""},
        {"trailing text", std::string(kExample) + "x"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
        {"non-UTF-8 name", record("\"\xc3\x28\"", okLevels, okSpecial, okStart, okPos)},
        {"raw high byte", std::string("\xff") + kExample},
        {"name missing", R"({"levels":[[111]],"levels_2":[[]],"startPoints":[[220,400]],"cubePos":[111]})"},
        {"name a number", record("7", okLevels, okSpecial, okStart, okPos)},
        {"codes as text", record(okName, "[[\"111\",\"112\"]]", okSpecial, okStart, "[\"112\"]")},
        {"levels flat", record(okName, "[111,112]", okSpecial, okStart, okPos)},
        {"levels empty", record(okName, "[]", okSpecial, okStart, "[121]")},
        {"levels two lists", record(okName, "[[111,112],[113]]", okSpecial, okStart, okPos)},
        {"levels_2 missing", R"({"name":"n","levels":[[111,112]],"startPoints":[[220,400]],"cubePos":[112]})"},
        {"x digit 0", record(okName, "[[111,112,11]]", okSpecial, okStart, okPos)},
        {"z digit 0", record(okName, "[[111,112,330]]", okSpecial, okStart, okPos)},
        {"z digit 9", record(okName, "[[111,112,339]]", okSpecial, okStart, okPos)},
        {"y digit 9", record(okName, "[[111,112,391]]", okSpecial, okStart, okPos)},
        {"four digits", record(okName, "[[111,112,1111]]", okSpecial, okStart, okPos)},
        {"negative code", record(okName, "[[111,112,-111]]", okSpecial, okStart, okPos)},
        {"fractional code", record(okName, "[[111,112,113.5]]", okSpecial, okStart, okPos)},
        {"huge code", record(okName, "[[111,112,1e308]]", okSpecial, okStart, okPos)},
        {"code past int64", record(okName, "[[111,112,99999999999999999999999]]", okSpecial, okStart, okPos)},
        {"code a list", record(okName, "[[111,[112]]]", okSpecial, okStart, okPos)},
        {"duplicate code", record(okName, "[[111,112,111]]", okSpecial, okStart, okPos)},
        {"code in both lists", record(okName, okLevels, "[[112]]", okStart, okPos)},
        {"no cubes", record(okName, "[[]]", "[[]]", okStart, "[111]")},
        {"cubePos empty", record(okName, okLevels, okSpecial, okStart, "[]")},
        {"cubePos a number", record(okName, okLevels, okSpecial, okStart, "112")},
        {"cubePos not a cube", record(okName, okLevels, okSpecial, okStart, "[113]")},
        {"cubePos covered", record(okName, okLevels, okSpecial, okStart, "[111]")},
        {"cubePos two", record(okName, okLevels, okSpecial, okStart, "[112,121]")},
        {"startPoints missing", R"({"name":"n","levels":[[111,112]],"levels_2":[[]],"cubePos":[112]})"},
        {"startPoints flat", record(okName, okLevels, okSpecial, "[220,400]", okPos)},
        {"startPoints one number", record(okName, okLevels, okSpecial, "[[220]]", okPos)},
        {"startPoints three numbers", record(okName, okLevels, okSpecial, "[[220,400,1]]", okPos)},
        {"startPoints two pairs", record(okName, okLevels, okSpecial, "[[220,400],[1,1]]", okPos)},
        {"startPoints text", record(okName, okLevels, okSpecial, "[[\"220\",400]]", okPos)},
        {"startPoints null", record(okName, okLevels, okSpecial, "[[null,400]]", okPos)},
        {"startPoints overflow", record(okName, okLevels, okSpecial, "[[1e999,400]]", okPos)},
        {"startPoints negative", record(okName, okLevels, okSpecial, "[[-1,400]]", okPos)},
        {"startPoints off the stage", record(okName, okLevels, okSpecial, "[[220,801]]", okPos)},
        {"one cube", record(okName, "[[111]]", "[[]]", okStart, "[111]")},
        {"one special cube", record(okName, "[[]]", "[[888]]", okStart, "[888]")},
        {"board under the top-left corner", record(okName, okLevels, okSpecial, "[[0,0]]", okPos)},
        {"board past the bottom", record(okName, okLevels, okSpecial, "[[480,800]]", okPos)},
        {"one cube past the left edge", record(okName, "[[181,112]]", okSpecial, "[[190,400]]", okPos)},
        {"board past the left", record(okName, "[[111,112]]", "[[]]", "[[24.05,133.9]]", okPos)},
        {"master cube past the top", record(okName, "[[111,112]]", "[[]]", "[[24.15,133.8]]", okPos)},
        {"board past the right", record(okName, "[[811,181]]", "[[]]", "[[282.7,724.1]]", "[811]")},
        {"board past the bottom edge", record(okName, "[[811,181]]", "[[]]", "[[282.6,724.2]]", "[811]")},
    };
    for (const BadRecord& c : cases) {
        auto read = readSharedLevel(c.text);
        EXPECT_FALSE(read) << c.what;
        // Refusing is not enough: with either text empty, the player or the trace would be left
        // without a reason.
        EXPECT_FALSE(read.refusal.empty()) << c.what;
        EXPECT_FALSE(read.detail.empty()) << c.what;
        // The player reads plain words: no JSON keys, quotes or cell codes.
        for (const char* key : {"levels", "startPoints", "cubePos", "\"", "["})
            EXPECT_EQ(read.refusal.find(key), std::string::npos) << c.what << ": " << read.refusal;
        int digits = 0;
        for (char ch : read.refusal) digits = std::isdigit(static_cast<unsigned char>(ch)) ? digits + 1 : 0;
        EXPECT_LT(digits, 3) << c.what << ": " << read.refusal;
    }
}

TEST(SharedLevelText, RefusalsNameTheFaultForThePlayerAndKeepTheDetailForTheTrace) {
    // The refusal is compared whole and the detail by a fragment, so the player's sentence is
    // pinned word for word while the trace wording around the offending value may change.
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;
        const char* detail;  // a part of the detail
    };
    const std::string okLevels = "[[111,112]]", okStart = "[[220,400]]";
    // The wanted details quote the offending value: in 991 both x and y lie past 8, and [113] is
    // the empty cell above the column 111, 112. The matching refusals leave these numbers out.
    const Case cases[] = {
        {"a cell off the board", record("\"n\"", "[[111,112,991]]", "[[]]", okStart, "[112]"),
         "a cube lies outside the board", "\"levels\" holds 991"},
        {"two cubes in one cell", record("\"n\"", okLevels, "[[111]]", okStart, "[112]"), "two cubes share one place",
         "the cell 111 holds two cubes"},
        {"one cube", record("\"n\"", "[[111]]", "[[]]", okStart, "[111]"),
         "it has only one cube, so it can never be solved", "111"},
        {"off the stage", record("\"n\"", okLevels, "[[]]", "[[0,0]]", "[112]"), "its board does not fit on the screen",
         "[0,0]"},
        {"start not on a cube", record("\"n\"", okLevels, "[[]]", okStart, "[113]"),
         "the master cube does not start on a cube", "\"cubePos\" is [113]"},
    };
    for (const Case& c : cases) {
        auto read = readSharedLevel(c.text);
        EXPECT_EQ(read.refusal, c.refusal) << c.what;
        EXPECT_NE(read.detail.find(c.detail), std::string::npos) << c.what << ": " << read.detail;
    }
}

// The built-in levels as cards, up to 120 cubes: each one's board lies on the stage, and each one
// is accepted whole, whatever the editor's own cube limit.
TEST(SharedLevelText, EveryBuiltInLevelPassesAsACard) {
    // Both counters are captured by reference and run on across the two packs, so the totals at
    // the end cover both.
    int checked = 0;
    std::size_t most = 0;
    const auto checkPack = [&](const levels::LevelPack& pack, const char* name) {
        for (std::size_t i = 0; i < pack.size(); ++i, ++checked) {
            const SharedLevel level = levels::sharedLevelOf(pack, i, name);
            // Asked apart from the read, so a board that leaves the stage is reported as that and
            // not just as a refused text.
            EXPECT_TRUE(levels::boardOnStage(level)) << name << " level " << i + 1;
            const auto read = readSharedLevel(toJsonText(level));
            EXPECT_TRUE(read) << name << " level " << i + 1 << ": " << read.detail;
            // EXPECT_TRUE does not stop the test, so the level is compared only after a good read;
            // a refused one is reported and the loop goes on.
            if (read) {
                EXPECT_EQ(*read.level, level) << name << " level " << i + 1;
            }
            // Ordinary and special cubes count together towards a level's size.
            most = std::max(most, level.levels->size() + level.levels_2->size());
        }
    };
    // The temporary pack lives until the call returns, which is as long as the lambda uses it.
    checkPack(levels::lev(), "pack 1");
    checkPack(levels::lev_2(), "pack 2");
    // Guards the loops themselves: with an empty or shortened pack the checks inside them would
    // still pass.
    EXPECT_EQ(checked, 250);
    EXPECT_EQ(most, 120u);
}

// Failed reads fall into three kinds: text that does not parse, JSON without a level's shape, and
// a level's shape whose contents break a rule. A key called "levels" is not enough, so the object
// with a score is NotALevel. The last record has the right shape, but 112 stands in both lists, so
// it is a BrokenLevel.
TEST(SharedLevelText, TellsTextThatIsNoRecordFromABrokenLevel) {
    using Kind = levels::SharedLevelRead::Kind;
    EXPECT_EQ(readSharedLevel(kExample).kind, Kind::Level);
    EXPECT_EQ(readSharedLevel("hello").kind, Kind::NotJson);
    // These brackets are never closed, so the text cannot parse whatever depth of nesting the
    // reader allows.
    EXPECT_EQ(readSharedLevel(std::string(1000, '[')).kind, Kind::NotJson);
    EXPECT_EQ(readSharedLevel("[1]").kind, Kind::NotALevel);
    EXPECT_EQ(readSharedLevel(R"({"score":12,"levels":"many"})").kind, Kind::NotALevel);
    EXPECT_EQ(readSharedLevel(
                  R"({"name":"n","levels":[[111,112]],"levels_2":[[112]],"startPoints":[[220,400]],"cubePos":[112]})")
                  .kind,
              Kind::BrokenLevel);
}

}  // namespace
