/*
 * Drives a running game from its menu into a level and solves it with the stored moves, acting
 * only through session inputs while it reads the game's state directly. Each stage polls a
 * condition between short waits, and the first stage that fails ends the attempt with one message.
 * An empty result means that the board was seen solved.
 */
#include "tools/randomplay/BoardReached.h"

#include "tools/randomplay/Controls.h"
#include "tools/randomplay/Generator.h"

#include <optional>

namespace randomplay {

namespace {
constexpr int kPlayerPause = 90;     // frames between a player's taps
constexpr int kBoardFrames = 1800;   // frames the board may take to be played on

const game::BoardState* boardInPlay(Session& session) {
    shell::MainTimeline& root = session.root();
    const game::BoardState* s = root.board.get();
    const bool playScreen = root.currentFrame() == 4 || root.currentFrame() == 8;
    return playScreen && s && s->phase == game::BoardPhase::Playing ? s : nullptr;
}

// The condition is tested before each wait and once more after the last. Time passes in steps of
// 10 frames, so a limit is rounded up: 45 frames become five waits, 50 frames.
bool waitFor(Session& session, const std::function<bool()>& condition, int frames) {
    Input wait;
    wait.kind = Input::Kind::Wait;
    wait.number = 10;
    for (int waited = 0; waited < frames; waited += wait.number) {
        if (condition()) return true;
        session.apply(wait);
    }
    return condition();
}

Input tapAt(platform::Point p) {
    Input tap;
    tap.kind = Input::Kind::Tap;
    tap.points = {p};
    return tap;
}
}  // namespace

std::vector<std::string> playOnToABoard(Session& session) {
    Input home;
    home.kind = Input::Kind::Home;
    session.apply(home);
    if (session.homeFailed()) return {"the menu was not reached after the start"};
    shell::MainTimeline& root = session.root();
    const auto quickPlay = session.driver().find("centerPlayButton.gamePlayButton");
    std::optional<platform::Point> at;
    for (const ShownControl& c : shownControls(session.stage()))
        if (c.control == quickPlay.get()) at = c.middle;
    if (!at) return {"the menu shows no quick play"};
    session.apply(tapAt(*at));
    if (!waitFor(session, [&] { return boardInPlay(session) != nullptr; }, kBoardFrames))
        return {"quick play from the menu reached no board in play (frame " +
                std::to_string(root.currentFrame()) + ")"};

    const int pack = root.progress.levelType(), level = root.progress.curr();
    const auto& all = storedSolutions();
    const auto solutions = all.find(pack);
    // Levels count from 1 and the list from 0. The test for a level below 1 comes first, so that
    // the cast to size_t never sees a negative number.
    if (solutions == all.end() || level < 1 || size_t(level) > solutions->second.size())
        return {"the board shows level " + std::to_string(level) + " of pack " +
                std::to_string(pack) + ", which has no stored solution"};
    for (const std::string& move : solutions->second[size_t(level - 1)]) {
        if (!waitFor(session, [&] { return boardInPlay(session) != nullptr; }, kBoardFrames))
            return {"the board stopped taking moves before level " + std::to_string(level) +
                    " was solved"};
        Input swipe;
        swipe.kind = Input::Kind::Drag;
        const platform::Point from{240, 380};
        swipe.points = {from, swipeEnd(move, from)};
        swipe.number = 3;
        session.apply(swipe);
        // The condition is never true, so this passes the whole pause, 50 frames after rounding,
        // before the next swipe.
        waitFor(session, [] { return false; }, kPlayerPause / 2);
    }
    // The loop tests the phase before each swipe but not after the last, so this wait is what sees
    // the win. The board is fetched anew at each poll, and a null one counts as not solved yet.
    const bool solved = waitFor(
        session,
        [&] {
            const game::BoardState* s = root.board.get();
            return s && (s->phase == game::BoardPhase::Won || s->passnew());
        },
        kBoardFrames);
    if (!solved)
        return {"the stored solution of level " + std::to_string(level) + " of pack " +
                std::to_string(pack) + " did not solve the board"};
    return {};
}

}  // namespace randomplay
