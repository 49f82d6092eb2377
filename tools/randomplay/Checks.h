#pragma once
// What must hold after every input of a random-play run:
// - the saved record parses, its unlocked levels lie within their packs and never go back (across
//   restarts too, and from what a record the run started from held), and no file of the data
//   folder is ever kept aside as unreadable, except one the run started from damaged;
// - every file kept aside is told: its notice is drawn, or is up or waiting its turn, at every
//   check after the one that found the file (until the run ends);
// - no trace reports an error;
// - on a play board, the drawn cells match the rule model;
// - every shown control that listens for touches is reached by a tap at its middle, unless
//   something shown covers it, and nothing hidden takes a tap (the stage's touch probe);
// - a touch that begins outside the stage reaches nothing on it.
#include "platform/events/EventDispatcher.h"
#include "tools/randomplay/Session.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace randomplay {

class Checks : public platform::ListenerOwner {
public:
    // Listens on the session's stage for touches; call after every start of the game.
    void attach(Session& session);
    // Before the game is destroyed: what it traced since the last check.
    void detach(Session& session);
    // The levels a record the run started from had unlocked, which must be kept.
    void keepLevels(int lastLevel, int lastLevel2) {
        unlocked_ = lastLevel;
        unlocked2_ = lastLevel2;
    }
    // Files the run started from damaged (names in the data folder): kept aside, they are told.
    void allowKeptAside(std::set<std::string> files) { damagedFiles_ = std::move(files); }
    // The faults found since the last call (empty when all holds).
    std::vector<std::string> check(Session& session);

private:
    void checkSaved(Session& session, std::vector<std::string>& faults);
    void checkBoard(Session& session, std::vector<std::string>& faults);
    void checkTraces(Session& session, std::vector<std::string>& faults);
    void checkTold(Session& session, const std::string& keptAs, std::vector<std::string>& faults);

    long long unlocked_ = 0, unlocked2_ = 0;
    size_t tracesSeen_ = 0;
    std::vector<std::string> pending_;  // found between checks
    std::set<std::string> damagedFiles_;
    // Notices on the stage as a frame ends, with the last frame each was on.
    std::map<std::string, long long> drawnAt_;
    long long lastCheck_ = 0;  // the frame of the last check
    // Files kept aside and not yet told: the frame of the check before the one that found them.
    std::map<std::string, long long> untold_;
    std::set<std::string> judged_;  // kept aside and told, or reported
};

}  // namespace randomplay
