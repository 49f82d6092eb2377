#pragma once
// The player's progress and settings as the screens read and change them. Start-up gives them
// their values from the saved record; until then numbers are 0 and references empty.
#include "levels/LevelPack.h"
#include "platform/store/Value.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

namespace game {

struct Progress {
    int curr = 0;       // level shown or played, 1-based, in selectedPack
    int lastt = 0;      // highest unlocked level of selectedPack
    int levelType = 0;  // 1 first pack, 2 second pack
    std::shared_ptr<levels::LevelPack> pack, pack2, selectedPack;
    platform::Value fastStore;      // {typ, lvl}; the same object as the saved key
    platform::Value loadLevelInfo;  // the shared level that frame 8 plays
    int lastLevel = 0, lastLevel_2 = 0;
    int currentLevel = 0, currentLevel_2 = 0;
    int soundFX = 0, soundMusic = 0;
    int selectedColor = 0;
    int selectedLang = 0;
    int levelCursor = 0;
    int hammer3 = 0, hammer8 = 0, hammer14 = 0, hammer40 = 0, hammersum = 0;
};

// The hammers of the four stocks together, for hammersum: a torn record's negative or huge stocks
// give 0 up to the largest int.
inline int hammerTotal(const Progress& p) {
    const std::int64_t sum = std::int64_t(p.hammer3) + p.hammer8 + p.hammer14 + p.hammer40;
    return int(std::clamp<std::int64_t>(sum, 0, INT_MAX));
}

}  // namespace game
