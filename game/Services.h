#pragma once
// The game services (leaderboard, scores) and the rate prompt as the screens call them.
#include "game/SavedState.h"

#include <string>

namespace game {

// Build settings handed to the services.
inline constexpr const char* kLeaderboardId = "vantuleaderboard";
// What players see as its name: the score is the levels unlocked in both packs.
inline constexpr const char* kLeaderboardTitle = "Levels unlocked";

class Services {
public:
    explicit Services(SavedState& saved) : saved_(saved) {}

    // "showleaderboard" shows the leaderboard, "reportrecord" reports `value` as the score.
    void setGameCenter(const std::string& action, int value = 0);
    // The rate prompt, once: the saved key "rated" remembers it was shown.
    void showRatebox();

private:
    SavedState& saved_;
};

}  // namespace game
