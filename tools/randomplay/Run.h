#pragma once
// One random-play run: the game started on a fresh folder, inputs from a seed (or a log), the
// checks after every input, until a fault or the end.
#include "tools/randomplay/DamagedRecords.h"
#include "tools/randomplay/InputLog.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace randomplay {

class Session;

struct RunOptions {
    uint64_t seed = 1;
    int inputs = 500;              // inputs to make (a seeded run)
    double seconds = 0;            // stop making inputs after this long (0: no limit)
    const std::vector<Input>* replay = nullptr;  // play these instead of making inputs
    std::string logFile;           // each input is written here before it is applied
    bool keepFolder = true;        // keep the data folder of a failing run
    std::string failurePng;        // where to draw the stage when a check fails
    // Go on after a fault, reporting each kind of fault once (to see what else a run finds).
    bool keepGoing = false;
    // Start from this data folder (a damaged one, see damagedRecords()) and first play on from
    // the menu's quick play to a solved board.
    std::optional<StartingFolder> startFrom;
    // For tests of the checks: runs after every input, before the checks, to plant a fault.
    std::function<void(Session&, size_t input)> plant;
};

struct RunResult {
    std::vector<Input> inputs;     // those applied, the failing one last
    std::vector<std::string> faults;  // empty when every check held
    // With keepGoing: each kind of fault seen, the input number where it was first seen, and how
    // often it was seen.
    struct Kind {
        std::string fault;
        size_t firstInput = 0;
        int count = 0;
    };
    std::vector<Kind> kinds;
    long long frames = 0;
    int restarts = 0, episodes = 0;
    // Where the run ended: the root's frame, the saved record, the board's cubes. A replay ends
    // in the same state.
    std::string finalState;
    bool failed() const { return !faults.empty() || !kinds.empty(); }
};

RunResult run(const RunOptions& options);

// A fault's kind: its text with the numbers left out.
std::string signature(const std::string& fault);
std::string signature(const RunResult& result);

// Drops chunks of a failing log while the replay still fails the same way; prints progress to
// standard error. Returns the shortest log found.
std::vector<Input> shrink(uint64_t seed, std::vector<Input> inputs, const std::string& wanted,
                          const std::optional<StartingFolder>& startFrom = std::nullopt);

}  // namespace randomplay
