#include "shell/SavedState.h"

namespace shell::saved {

using platform::Value;
namespace keys = game::keys;

namespace {

bool absent(const Value& data, const char* key) { return data[key].isUndefinedOrNull(); }

constexpr const game::IntKey* kHammerStocks[] = {&keys::hammer3, &keys::hammer8, &keys::hammer14,
                                                 &keys::hammer40};

// A record of an earlier version, without "hammer3": its stocks are set to their fallbacks. A
// "hammer3" of null is a damaged stock of this version, set back alone by the repair.
bool upgradeSetsHammers(const Value& data) { return data[keys::hammer3.name].isUndefined(); }

}  // namespace

bool isNewRecord(const Value& data) {
    const Value& soundfx = data[keys::soundfx.name];
    // Beside other keys, null is a damaged setting, read as its fallback like any other value.
    return soundfx.isUndefined() || (soundfx.isNull() && data.keys().size() == 1);
}

void writeFirstRunKeys(Value& data) {
    auto write = [&](const auto& key) { data[key.name] = game::firstRunValue(key); };
    write(keys::soundfx);
    write(keys::soundmusic);
    write(keys::menuopened);
    write(keys::firstTime);
    write(keys::lastLevel);
    write(keys::lastLevel_2);
    write(keys::handCursor);
    write(keys::selectedColor);
    write(keys::levelCursor);
    write(keys::rated);
    for (const game::IntKey* stock : kHammerStocks) write(*stock);
    write(keys::hammertutorial);
    write(keys::fastStore);
    write(keys::fastplaytutorial);
}

bool upgrade(Value& data) {
    const Value& read = data;
    bool applied = false;
    auto fill = [&](const auto& key) {
        if (!absent(read, key.name)) return;
        data[key.name] = key.fallback;
        applied = true;
    };
    fill(keys::fastplaytutorial);
    // Players of earlier versions have seen the level-select hint.
    fill(keys::levelCursor);
    fill(keys::hammertutorial);
    if (absent(read, keys::fastStore.name)) {
        data[keys::fastStore.name] = game::quickPlayObject(game::readQuickPlay(read));
        applied = true;
    }
    fill(keys::lastLevel_2);
    fill(keys::rated);
    // No free hammers for existing players.
    if (upgradeSetsHammers(read)) {
        for (const game::IntKey* stock : kHammerStocks) data[stock->name] = stock->fallback;
        applied = true;
    }
    return applied;
}

std::vector<const game::IntKey*> keysUpgradeLoses(const Value& data) {
    std::vector<const game::IntKey*> lost;
    if (!upgradeSetsHammers(data)) return lost;
    for (const game::IntKey* stock : kHammerStocks)
        if (game::readInt(data, *stock) > stock->fallback) lost.push_back(stock);
    return lost;
}

int hammersAfterUpgrade(const Value& data) {
    const bool upgraded = upgradeSetsHammers(data);
    int hammers = 0;
    for (const game::IntKey* stock : kHammerStocks)
        hammers += upgraded ? stock->fallback : game::readInt(data, *stock);
    return hammers;
}

}  // namespace shell::saved
