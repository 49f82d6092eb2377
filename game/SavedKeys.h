#pragma once
// The keys of the saved record with the type and range the game uses, and the one reader for
// them. A record edited by hand, torn or written by another tool may hold any value under a key:
// a value of another type (or null) reads as the key's fallback, and a number outside the range
// reads as the nearer end of it. Start-up writes back what did not read as itself (repair), so
// later writers find every key as they expect it.
#include "levels/LevelPack.h"
#include "platform/store/Value.h"

namespace game {

// An integer key.
struct IntKey {
    const char* name;
    int low, high;  // the range the game uses
    int fallback;   // read for a value of another type
};

// A Boolean key.
struct FlagKey {
    const char* name;
    bool fallback;
};

namespace keys {

inline constexpr int kFirstPackLevels = int(levels::kLevCount);
inline constexpr int kSecondPackLevels = int(levels::kLev2Count);
inline constexpr int kMasterColours = 6;  // colour frames of the master cube
inline constexpr int kMaxHammers = 999;   // per stock

// Settings: 1 on, 0 off.
inline constexpr IntKey soundfx{"soundfx", 0, 1, 1};
inline constexpr IntKey soundmusic{"soundmusic", 0, 1, 1};
inline constexpr IntKey selectedColor{"selectedColor", 1, kMasterColours, 1};
// Progress per pack; the current levels are written but never read back.
inline constexpr IntKey lastLevel{"lastLevel", 1, kFirstPackLevels, 1};
inline constexpr IntKey lastLevel_2{"lastLevel_2", 1, kSecondPackLevels, 1};
inline constexpr IntKey currentLevel{"currentLevel", 1, kFirstPackLevels, 1};
inline constexpr IntKey currentLevel_2{"currentLevel_2", 1, kSecondPackLevels, 1};
// 0 while the level-select hint is due; a record that lost it belongs to a player who has
// seen it.
inline constexpr IntKey levelCursor{"levelCursor", 0, 1, 1};
// Hammer stocks; a damaged stock gives no free hammers.
inline constexpr IntKey hammer3{"hammer3", 0, kMaxHammers, 0};
inline constexpr IntKey hammer8{"hammer8", 0, kMaxHammers, 0};
inline constexpr IntKey hammer14{"hammer14", 0, kMaxHammers, 0};
inline constexpr IntKey hammer40{"hammer40", 0, kMaxHammers, 0};
// Written on a first run, read by nothing.
inline constexpr IntKey menuopened{"menuopened", 0, 1, 0};
inline constexpr IntKey firstTime{"firstTime", 0, 1, 0};
inline constexpr IntKey handCursor{"handCursor", 0, 1, 0};

inline constexpr FlagKey rated{"rated", false};
inline constexpr FlagKey hammertutorial{"hammertutorial", false};
inline constexpr FlagKey fastplaytutorial{"fastplaytutorial", false};

// The quick-play record {typ, lvl} is an object under this key.
inline constexpr const char* fastStore = "fastStore";

}  // namespace keys

// The value under the key as the game uses it.
int readInt(const platform::Value& record, const IntKey& key);
bool readFlag(const platform::Value& record, const FlagKey& key);

// The quick-play record: pack 1 or 2 and a level of that pack. Without a record, or where a
// member is damaged, the first pack and the highest unlocked level of the pack.
struct QuickPlaySpot {
    int typ, lvl;
};
QuickPlaySpot readQuickPlay(const platform::Value& record);

// Writes back every present key whose value does not read as itself (the quick-play record as
// an object with both members). True when the record was changed.
bool repairRecord(platform::Value& record);

}  // namespace game
