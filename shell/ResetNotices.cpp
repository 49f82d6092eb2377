/*
 * Builds the two notices as plain data. The partial one first reduces the lost keys to three
 * flags, then turns each flag into a phrase and joins the phrases into one sentence.
 */
#include "shell/ResetNotices.h"

#include "shell/SavedState.h"

#include <string>

namespace shell::saved {

platform::ResetNotice incompleteNotice() {
    return {.title = "Progress incomplete",
            .happened = {"Your saved progress is incomplete, so it cannot be used."},
            .outcome = "The game starts afresh."};
}

platform::ResetNotice partlyResetNotice(const std::vector<const game::IntKey*>& lost,
                                        const platform::Value& data) {
    bool pack1 = false, pack2 = false, hammers = false;
    for (const game::IntKey* key : lost) {
        // Keys are matched by address, so the list must point at the objects in game::keys; a copy
        // with the same name would not be recognised as a pack's level.
        pack1 |= key == &game::keys::lastLevel;
        pack2 |= key == &game::keys::lastLevel_2;
        // Several lost stocks still give a single phrase, since the total covers them all.
        hammers |= key->keeps == game::Keeps::Hammers;
    }
    auto levels = [&](int pack, const game::IntKey& key) {
        return "the levels you unlocked in pack " + std::to_string(pack) +
               " (you now play it from level " + std::to_string(game::readInt(data, key)) + ")";
    };
    std::vector<std::string> parts;
    if (pack1) parts.push_back(levels(1, game::keys::lastLevel));
    if (pack2) parts.push_back(levels(2, game::keys::lastLevel_2));
    if (hammers)
        parts.push_back("your hammers (you now have " +
                        std::to_string(hammersAfterUpgrade(data)) + ")");
    std::string what;
    // Joins with commas and a final "and": three parts read "a, b and c", two read "a and b".
    for (size_t i = 0; i < parts.size(); ++i)
        what += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return {.title = "Progress partly reset",
            .happened = {"Some of your saved progress could not be used, so it was reset: " +
                         what + "."},
            .outcome = "Everything else is as you left it."};
}

}  // namespace shell::saved
