/*
 * Forwards leaderboard requests and shows the rate prompt once. Leaderboard failures are
 * swallowed, so the calling screen carries on without the service, and an unknown action does
 * nothing.
 */
#include "game/Services.h"

#include "game/SavedKeys.h"
#include "platform/Platform.h"

#include <stdexcept>

namespace game {

using platform::GameServicesClient;

void Services::setGameCenter(const std::string& action, int value) {
    if (action == "showleaderboard") {
        try {
            GameServicesClient::instance().showLeaderboard(kLeaderboardId,
                                                           platform::TimeScope::AllTime);
        } catch (...) {
        }
    } else if (action == "reportrecord") {
        try {
            GameServicesClient::instance().reportScore(double(value), kLeaderboardId, 0);
        } catch (...) {
        }
    }
}

void Services::showRatebox() {
    if (!saved_.savedFile) throw std::runtime_error("the saved state is not open");
    platform::Value& data = saved_.savedFile->data();
    if (readFlag(data, keys::rated)) return;
    // Not guarded: without a prompt this ends here and the caller's handler with it.
    platform::RatePrompt::instance().notifyLaunch();
    // Set only after notifyLaunch() has returned: if it throws, the flag stays unset and a later
    // call asks again.
    data[keys::rated.name] = true;
    saved_.savedFile->flush();
}

}  // namespace game
