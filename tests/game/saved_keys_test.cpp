// What the game reads under a saved key from what a hand edit or another tool may leave there,
// and which of those readings set back something the player had.
#include "game/SavedKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::IntKey;
using platform::Value;
namespace keys = game::keys;

struct Reading {
    const IntKey* key;
    Value stored;
    int read;
    bool lost;  // the player had more than is read
};

std::string shown(const Value& v) { return v.isString() ? '"' + v.asString() + '"' : v.asString(); }

TEST(SavedKeys, ReadNumbersWrittenAsPlainDecimalTextAndSwitchesOnForAnyNumberButZero) {
    const Reading cases[] = {
        // Plain decimal text is the number it spells, then kept within the range.
        {&keys::lastLevel, "50", 50, false},
        {&keys::lastLevel_2, "30", 30, false},
        {&keys::hammer3, "7", 7, false},
        {&keys::hammer3, "7.9", 7, false},
        {&keys::lastLevel, "-3", 1, false},
        {&keys::lastLevel, "151", 150, false},  // every level of the pack stays unlocked
        {&keys::lastLevel_2, 1000, 100, false},
        {&keys::hammer8, "100000000000000000000000", 999, true},
        {&keys::selectedColor, "4", 4, false},
        // Any other text is no number.
        {&keys::lastLevel, " 50", 1, true},
        {&keys::lastLevel, "50 levels", 1, true},
        {&keys::lastLevel, "+50", 1, true},
        {&keys::lastLevel, "5e1", 1, true},
        {&keys::lastLevel, "0x32", 1, true},
        {&keys::lastLevel, "50.", 1, true},
        {&keys::lastLevel, "-", 1, true},
        {&keys::lastLevel, "", 1, true},
        {&keys::hammer40, "inf", 0, true},
        {&keys::hammer40, "nan", 0, true},
        // Numbers as before; what is no number (null too: what other tools write for an
        // infinity) is set back, numbers below are not.
        {&keys::hammer14, 12, 12, false},
        {&keys::hammer14, 1000, 999, true},
        {&keys::hammer14, -4, 0, false},
        {&keys::hammer14, 2.5, 2, false},
        {&keys::hammer14, nullptr, 0, true},
        {&keys::lastLevel, nullptr, 1, true},
        {&keys::hammer14, true, 0, true},
        {&keys::lastLevel_2, Value::array({7}), 1, true},
        // A switch is on for every number but 0, as text too.
        {&keys::soundfx, -1, 1, false},
        {&keys::soundfx, "-1", 1, false},
        {&keys::soundmusic, 2, 1, false},
        {&keys::soundmusic, 0.5, 1, false},
        {&keys::soundmusic, -2147483648LL, 1, false},
        {&keys::soundfx, 0, 0, false},
        {&keys::soundfx, "0", 0, false},
        {&keys::soundfx, -0.0, 0, false},
        {&keys::soundmusic, "on", 1, false},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(std::string(c.key->name) + " = " + shown(c.stored));
        const Value record = Value::object({{c.key->name, c.stored}});
        EXPECT_EQ(game::readInt(record, *c.key), c.read);
        const bool told = c.key->keeps == game::Keeps::Progress ||
                          c.key->keeps == game::Keeps::Hammers;
        EXPECT_EQ(game::keysRepairLoses(record).size(), told && c.lost ? 1u : 0u);
    }
}

// The repair writes the number read back as an integer, and the quick-play record's members
// are read the same way.
TEST(SavedKeys, RepairWritesTheNumberATextSpells) {
    Value record = Value::object({{"lastLevel", "50"},
                                  {"hammer3", "7"},
                                  {"soundfx", -1},
                                  {"fastStore", Value::object({{"typ", "1"}, {"lvl", "42"}})}});
    EXPECT_TRUE(game::repairRecord(record));
    EXPECT_TRUE(record["lastLevel"].isInteger());
    EXPECT_EQ(record["lastLevel"].asInt(), 50);
    EXPECT_EQ(record["hammer3"].asInt(), 7);
    EXPECT_EQ(record["soundfx"].asInt(), 1);
    EXPECT_EQ(record["fastStore"]["typ"].asInt(), 1);
    EXPECT_EQ(record["fastStore"]["lvl"].asInt(), 42);
    EXPECT_FALSE(game::repairRecord(record)) << "a repaired record reads as itself";
}

}  // namespace
