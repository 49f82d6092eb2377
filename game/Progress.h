#pragma once
// The player's progress and settings: read through the accessors, changed only through the
// operations below. An operation that changes something the saved record keeps writes the field,
// the record's key and the file together. Start-up gives the values from the record; until then
// numbers are 0 and references empty.
#include "game/SavedKeys.h"
#include "game/SavedState.h"
#include "levels/LevelPack.h"
#include "platform/store/Value.h"

#include <array>
#include <memory>

namespace game {

// How a level of a pack ends: the pack's last level solved, a level solved or restarted at the
// highest unlocked one (it unlocks the next), or an earlier one.
enum class LevelEndRoad { PackEnd, Unlock, Replay };

class Progress {
public:
    explicit Progress(SavedState& saved) : saved_(saved) {}
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Start-up: the first values (both packs built), then the values of the opened record.
    void setInitialValues();
    void copyFromRecord();

    int curr() const { return curr_; }          // level shown or played, 1-based, in selectedPack
    int lastt() const { return lastt_; }        // highest unlocked level of selectedPack
    int levelType() const { return levelType_; }  // 1 first pack, 2 second pack
    const std::shared_ptr<levels::LevelPack>& pack() const { return pack_; }
    const std::shared_ptr<levels::LevelPack>& pack2() const { return pack2_; }
    const std::shared_ptr<levels::LevelPack>& selectedPack() const { return selectedPack_; }
    const platform::Value& fastStore() const { return fastStore_; }  // {typ, lvl}; the saved key
    int lastLevel() const { return places_[0].last; }
    int lastLevel_2() const { return places_[1].last; }
    int currentLevel() const { return places_[0].current; }
    int currentLevel_2() const { return places_[1].current; }
    int soundFX() const { return soundFX_; }
    int soundMusic() const { return soundMusic_; }
    int selectedColor() const { return selectedColor_; }
    int selectedLang() const { return selectedLang_; }
    int levelCursor() const { return levelCursor_; }
    int hammer3() const { return hammers_[3]; }
    int hammer8() const { return hammers_[2]; }
    int hammer14() const { return hammers_[1]; }
    int hammer40() const { return hammers_[0]; }
    int hammersum() const { return hammersum_; }

    // Choosing what to play (nothing is written).
    void choosePack(int type);
    // The editor opens with the first pack selected; the pack type stays.
    void selectFirstPack();
    // The menu's quick play: the pack and level of fastStore, inside what is unlocked there.
    void chooseQuickPlayLevel();
    // The level select's entry: the pack's current and highest levels, inside the pack.
    void openPackPlace();
    // The level shown by the level select.
    void showLevel(int n);
    // Puts the player on a level of a pack with `highest` unlocked, as the pack choice and the
    // level select leave it; `pack` replaces the type's built-in pack.
    void placeAt(int type, int level, int highest,
                 std::shared_ptr<levels::LevelPack> pack = nullptr);

    // The level select's play button: the level-select hint is done with (written once).
    void levelSelectHintDone();
    // The level select's play button: the shown level is unlocked and becomes the quick-play
    // record's pack and level (written).
    void playShownLevel();
    // A play screen of a pack opening: the level kept inside the pack, the pack written as the
    // quick-play record's. Throws without a pack to play.
    void enterPackLevel();
    // A shared level is played as level 1.
    void enterSharedLevel();
    // Closing a play screen of a pack: its level and highest level are kept for the level select.
    void keepPackPlace();

    // The level end of a pack's level.
    LevelEndRoad levelEndRoad(bool fromRefresh) const;
    // Writes the record of a level end that makes `next` the current level: the pack's current
    // level (not at the pack's end), its highest level (on an unlock) and the quick-play level.
    // True when the file was written.
    bool recordLevelEnd(LevelEndRoad road, int next);
    // Moves to the level that the level end opens (the same one after a restart).
    void moveOnAfterLevelEnd(LevelEndRoad road, bool fromRefresh);
    // A shared level's end replays it as level 1.
    void replaySharedLevel();
    // The score reported: the highest levels of both packs as the record keeps them.
    int recordedScore() const;

    // One hammer from the first stock that has one (40, 14, 8, then 3), written; false when all
    // four are empty.
    bool spendHammer();
    // The hammer tutorial shows once: true (and written) the first time.
    bool hammerTutorialDue();

    // Settings, written at once.
    void setSoundFX(int on);
    void setSoundMusic(int on);
    void setColor(int frame);

private:
    struct PackPlace {
        int current = 0, last = 0;
        const IntKey* currentKey;
        const IntKey* lastKey;
    };
    PackPlace& place() { return places_[levelType_ == 1 ? 0 : 1]; }
    const PackPlace& place() const { return places_[levelType_ == 1 ? 0 : 1]; }
    void keepInPack();
    void sumHammers();
    platform::Value& record();
    void write(const char* key, platform::Value value);

    SavedState& saved_;
    int curr_ = 0, lastt_ = 0, levelType_ = 0;
    std::shared_ptr<levels::LevelPack> pack_, pack2_, selectedPack_;
    platform::Value fastStore_;
    std::array<PackPlace, 2> places_{PackPlace{0, 0, &keys::currentLevel, &keys::lastLevel},
                                     PackPlace{0, 0, &keys::currentLevel_2, &keys::lastLevel_2}};
    int soundFX_ = 0, soundMusic_ = 0, selectedColor_ = 0, selectedLang_ = 0, levelCursor_ = 0;
    std::array<int, 4> hammers_{};  // 40, 14, 8, 3: the order they are spent in
    int hammersum_ = 0;
};

}  // namespace game
