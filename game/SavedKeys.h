#pragma once
// The keys of the saved record: for each, its name, the type and range the game uses, its value
// on a first run and its fallback, and the one reader for them. Start-up writes the first-run
// values, and the upgrades the fallbacks, from these entries.
//
// A record edited by hand, torn or written by another tool may hold any value under a key: a
// number written as plain decimal text ("50") reads as that number, a value of another type (or
// null) reads as the key's fallback, and a number outside the range reads as the nearer end of
// it. Start-up writes back what did not read as itself (repair), so later writers find every key
// as they expect it.
#include "levels/LevelPack.h"
#include "platform/store/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

// What a key keeps for the player. A repair that reads less than the record holds under a key
// of progress or hammers loses something the player had, except progress beyond the pack's last
// level (every level of it stays unlocked).
enum class Keeps { Setting, Progress, Hammers, Nothing };

// An integer key.
struct IntKey {
    const char* name;
    int low, high;               // the range the game uses
    std::optional<int> firstRun;  // written on a first run (none: not written then)
    int fallback;                // read for a value of another type; the upgrade's value
    Keeps keeps;
    // A switch reads any number other than 0 as 1 (on).
    bool isSwitch = false;
};

// A Boolean key.
struct FlagKey {
    const char* name;
    bool firstRun;
    bool fallback;  // read for a value of another type; the upgrade's value
};

// The quick-play record {typ, lvl}, an object. Its fallback (and upgrade) is the first pack at
// its highest unlocked level.
struct SpotKey {
    const char* name;
    int firstRunTyp, firstRunLvl;
};

namespace keys {

inline constexpr int kFirstPackLevels = int(levels::kLevCount);
inline constexpr int kSecondPackLevels = int(levels::kLev2Count);
inline constexpr int kMasterColours = 6;  // colour frames of the master cube
inline constexpr int kMaxHammers = 999;   // per stock

// Settings: 1 on, 0 off.
inline constexpr IntKey soundfx{"soundfx", 0, 1, 1, 1, Keeps::Setting, true};
inline constexpr IntKey soundmusic{"soundmusic", 0, 1, 1, 1, Keeps::Setting, true};
inline constexpr IntKey selectedColor{"selectedColor", 1, kMasterColours, 1, 1, Keeps::Setting};
// Progress per pack; the current levels are written during play but never read back.
inline constexpr IntKey lastLevel{"lastLevel", 1, kFirstPackLevels, 1, 1, Keeps::Progress};
inline constexpr IntKey lastLevel_2{"lastLevel_2", 1, kSecondPackLevels, 1, 1, Keeps::Progress};
inline constexpr IntKey currentLevel{"currentLevel", 1, kFirstPackLevels, {}, 1, Keeps::Nothing};
inline constexpr IntKey currentLevel_2{"currentLevel_2", 1, kSecondPackLevels, {}, 1,
                                       Keeps::Nothing};
// 0 while the level-select hint is due: a new player sees it, and a record that lost it
// belongs to a player who has.
inline constexpr IntKey levelCursor{"levelCursor", 0, 1, 0, 1, Keeps::Setting};
// Hammer stocks: a new player gets three; a damaged stock gives no free hammers.
inline constexpr IntKey hammer3{"hammer3", 0, kMaxHammers, 3, 0, Keeps::Hammers};
inline constexpr IntKey hammer8{"hammer8", 0, kMaxHammers, 0, 0, Keeps::Hammers};
inline constexpr IntKey hammer14{"hammer14", 0, kMaxHammers, 0, 0, Keeps::Hammers};
inline constexpr IntKey hammer40{"hammer40", 0, kMaxHammers, 0, 0, Keeps::Hammers};
// Written on a first run, read by nothing.
inline constexpr IntKey menuopened{"menuopened", 0, 1, 0, 0, Keeps::Nothing};
inline constexpr IntKey firstTime{"firstTime", 0, 1, 0, 0, Keeps::Nothing};
inline constexpr IntKey handCursor{"handCursor", 0, 1, 0, 0, Keeps::Nothing};

inline constexpr FlagKey rated{"rated", false, false};
inline constexpr FlagKey hammertutorial{"hammertutorial", false, false};
inline constexpr FlagKey fastplaytutorial{"fastplaytutorial", false, false};

inline constexpr SpotKey fastStore{"fastStore", 1, 1};

}  // namespace keys

// The name of every key the game writes into its record: read wherever it stands, whatever
// else the record holds (another tool's members share one bound).
std::vector<std::string> savedKeyNames();

// The value under the key as the game uses it.
int readInt(const platform::Value& record, const IntKey& key);
bool readFlag(const platform::Value& record, const FlagKey& key);
// The value a first run writes under the key; the key must have one.
platform::Value firstRunValue(const IntKey& key);
platform::Value firstRunValue(const FlagKey& key);
platform::Value firstRunValue(const SpotKey& key);

// The quick-play record: pack 1 or 2 and a level of that pack. Without a record, or where a
// member is damaged, the first pack and the highest unlocked level of the pack.
struct QuickPlaySpot {
    int typ, lvl;
};
QuickPlaySpot readQuickPlay(const platform::Value& record);
// A new quick-play record object of the spot.
platform::Value quickPlayObject(QuickPlaySpot spot);

// Whether the key holds more than the game reads there: a value that is no number (nor a number
// as text), or a number above the key's range. Absent holds nothing; null is what other tools
// write for a number they cannot write (an infinity), so it may have held anything.
bool readsLess(const platform::Value& record, const IntKey& key);
// The keys of progress and hammers whose values the repair would set back, in table order.
std::vector<const IntKey*> keysRepairLoses(const platform::Value& record);

// Puts under each of `keys` (keys the file held whose values the store could not read) a value
// of another type, so that each is read, repaired and told of as such a value is.
void standInForUnread(platform::Value& record, const std::vector<std::string>& keys);

// Writes back every present key whose value does not read as itself (the quick-play record as
// an object with both members). True when the record was changed.
bool repairRecord(platform::Value& record);

}  // namespace game
