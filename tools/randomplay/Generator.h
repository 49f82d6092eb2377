#pragma once
// Picks a run's inputs from a seed and what the game shows: taps mostly on the middles of the
// controls that listen, also anywhere and just outside the stage; drags between controls,
// wandering paths, second fingers, swipes and whole stored solutions on a board, typed text and
// keys, leaving and coming back, pictures dropped into the gallery, restarts; a pause of 0 to 300
// frames after each, and the way back to the menu at the end of each episode.
#include "tools/randomplay/InputLog.h"
#include "tools/randomplay/Session.h"

#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace randomplay {

// The stored solutions of both packs, by pack and level; empty when the file is not found.
const std::map<int, std::vector<std::vector<std::string>>>& storedSolutions();
// The end of a swipe from `from` that makes a stored move ("+-" and the like).
platform::Point swipeEnd(const std::string& move, platform::Point from);

class Generator {
public:
    explicit Generator(uint64_t seed) : rng_(seed) {}
    Input next(Session& session);

private:
    Input pick(Session& session);
    double uniform(double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng_);
    }
    int between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    bool chance(double p) { return uniform(0, 1) < p; }
    platform::Point anywhere();
    platform::Point outside();
    platform::Point controlMiddle(Session& session);
    std::string someText();
    int pause();
    // The stored solution of the level on the board, as swipes, when the board is as it began.
    void queueSolution(Session& session);

    std::mt19937_64 rng_;
    std::deque<Input> queued_;
    int untilHome_ = 40;
};

}  // namespace randomplay
