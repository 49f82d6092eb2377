#pragma once
// One play board: the set-up, drawing, moves, sinking columns, undo, restart and level end of a
// play screen, working on the root's BoardState and play layer. The catalogue screen (frame 4)
// and the shared-level screen (frame 8) are two sets of rules of this one board.
//
// Lifetime: the board belongs to its screen, which the root owns for the whole run; tween
// completions and listeners refer to it only while it lives.
#include "game/BoardState.h"
#include "board/CubeBoard.h"
#include "board/PlayLayer.h"
#include "platform/Platform.h"
#include "game/Game.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace board {

// What sets one play screen's board apart.
struct BoardRules {
    bool tutorial = true;            // level 1 of the first pack shows the swipe hint
    bool hammer = true;              // the hammer button and panel take part
    bool tapSkipsTransition = true;  // a tap during a level end or its intro skips it
    bool bannerShowsLevel = true;    // the banner shows curr, else kSharedBanner
    // The level comes from the card handed to the screen (Screens::sharedLevel) instead of a pack:
    // the title names it, its end replays it and writes no progress, and closing returns to the
    // load screen.
    bool sharedRecord = false;
};
inline constexpr BoardRules kCatalogueRules{};
inline constexpr BoardRules kSharedRules{false, false, false, false, true};
inline constexpr const char* kSharedTitlePrefix = "level by\n";
inline constexpr const char* kSharedBanner = "\u2593";

class PlayBoard {
public:
    PlayBoard(game::Game& root, BoardRules rules);
    PlayBoard(const PlayBoard&) = delete;
    PlayBoard& operator=(const PlayBoard&) = delete;

    game::Game& root() { return root_; }
    BoardState& state();
    PlayLayer& layer();
    const BoardRules& rules() const { return rules_; }

    // Set-up of the screen: frame 4 for a pack's level, frame 8 for the shared record; each is
    // the same set-up under its rules.
    void frame4() { enterScreen(); }
    void frame8() { enterScreen(); }
    // The level data of `curr` (or of the shared record) into level, level_2, kupPos, startings
    // and the origin.
    void loadLevelData();

    // Drawing and intro: the level's intro plays, or a skipping tap shows the board at once.
    enum class Intro { Played, Skipped };
    void loadLevel(const std::vector<int>& arr, Intro intro = Intro::Played);

    // Move rule and arrows.
    void gotoPosition(levels::Direction direction);
    void setDirection();

    // The master cube's slide to (X, Y), with the face of a move's direction or none, and the
    // win sequence at its end when one cube is left.
    void ustaKupMove(int X, int Y, std::optional<levels::Direction> face);

    // Touch handlers. They are installed and taken off only by entering a phase.
    void movestart(platform::TouchEvent& e);
    void moveon(platform::TouchEvent& e);
    void moveup(platform::TouchEvent& e);
    void closeDown4(platform::Event& e);
    void undoDown(platform::Event& e);
    void refreshDown(platform::Event& e);

    // Axis view and hammer.
    void updateAxis();
    void axisDown(platform::Event& e);
    // The view closed without a slide, as a level end, its skip and every intro leave it: the
    // panel and the button down, the icon and the swipe area on their closed-view frames.
    void axisViewClosedAtOnce();
    // The swipe area leaves the open view's place out only while the view can be seen there.
    void swipeAreaFollowsView();
    void hammerDown(platform::Event& e);
    // What one confirmed blow of the hammer panel takes: the cube, or a special cube's mark.
    enum class Blow { Cube, Special };
    // The hammer panel's confirmed cell: a hammer is spent and the master cube re-placed.
    void removeCube(levels::Cell cell, Blow blow);
    // The hammers left, on the hammer button's badge.
    void showHammerCount();
    // Takes the hammer panel's listeners off before the screen is left.
    void closeHammerPanel();
    // Closes an open hammer panel as its cancel does (its copies would outlive the board).
    void cancelOpenHammerPanel();

    // Level end, after a solve or for a restart.
    enum class LevelEndCause { Solve, Restart };
    void passNewLevel(LevelEndCause cause);
    // The move or blow just made leaves one cube: the level end's progress (unlocked level,
    // current level, quick-play position) is written now, and the score reported when `report`.
    void recordSolve(bool report);
    // A move or blow left one cube: the board takes no more touches while the win plays, and the
    // solve is recorded.
    void solveDecided();

    // Grid clip of a cell, by name; an error when the board has none.
    platform::MovieClipPtr cubeClip(const std::string& name) const;

private:
    // The one way into a phase: the play handlers answer in it or are taken off.
    void enter(game::BoardPhase phase);
    void setEvents4();
    void removeEvents4();
    void enterScreen();
    // The shared record's title ("level by" and its name) on the layer.
    void setTitle();
    const levels::SharedLevel& sharedLevel() const;
    void sharedLevelEnd(LevelEndCause cause);
    void introEnd();
    // The controls and the banner as the end of every intro leaves them.
    void controlsAtRest();
    // The board takes swipes: arrows and axis view refreshed, the play phase entered.
    void boardReady();
    void showLevelAtOnce();
    void skipTransition();
    void winSequence();
    using LevelEndRoad = game::LevelEndRoad;
    // The sum of both packs' saved unlocked levels, to the leaderboard.
    void reportScore();
    // The board fades out (the banner shown unless the pack ended), then the transition runs.
    void fadeBoardOut(bool packEnd);
    void levelEndTransition(bool packEnd);
    void showTutorialByLevel();
    void hideShownArrows();
    bool allowsMove(levels::Direction direction) const;
    std::shared_ptr<platform::DisplayObject> pressArea();

    game::Game& root_;
    BoardRules rules_;
    CubeBoard cubes_;
    // Completions run only while this board lives (life_.whileAlive); destroyed first.
    platform::ListenerOwner life_;
};

// A named child clip of `parent`; an error naming it when missing.
platform::MovieClipPtr childClip(const platform::DisplayObjectPtr& parent, const std::string& name);
std::shared_ptr<platform::TextField> childText(const platform::DisplayObjectPtr& parent,
                                               const std::string& name);

}  // namespace board
