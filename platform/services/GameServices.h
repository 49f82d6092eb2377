#pragma once
// Game-services client (sign-in, leaderboards, scores), as a local stand-in: sign-in answers on
// a later frame, reported scores keep the best per leaderboard in the data folder, and a
// leaderboard is shown as an overlay on the stage.
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

struct GameServicesError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GameServicesEvent : public Event {
public:
    static constexpr const char* SIGN_IN_SUCCEEDED = "signInSucceeded";
    static constexpr const char* SIGN_IN_FAILED = "signInFailed";
    explicit GameServicesEvent(std::string type, std::string why = {})
        : Event(std::move(type)), message(std::move(why)) {}
    std::string message;
};

enum class TimeScope { Today, Week, AllTime };

class GameServicesClient : public EventDispatcher {
public:
    // How the stand-in behaves in this run (tests play the devices without the service).
    struct Device {
        bool supported = true;
        bool available = true;
        bool signInSucceeds = true;
    };
    static void setDevice(const Device& device);

    static bool isSupported();
    // Makes the one client for the stage; a second call is refused.
    static GameServicesClient& create(Stage& stage);
    // The client made by create(); throws GameServicesError before that.
    static GameServicesClient& instance();
    // Ends the run's client (a new runtime starts without one).
    static void shutdown();

    bool isAvailable() const;
    // Starts the player's sign-in; the answer comes on a later frame as a GameServicesEvent.
    void signIn(bool showUi);
    bool isSignedIn() const { return signedIn_; }

    // The name players see for a leaderboard (as a service's console sets it); without one the
    // overlay says "Leaderboard".
    void setLeaderboardTitle(const std::string& leaderboardId, const std::string& title);
    // Shows the leaderboard on a later frame (signed-in players only; once while it is up).
    void showLeaderboard(const std::string& leaderboardId, TimeScope scope);
    // Keeps the score when it beats the stored best (signed-in players only); stored on a later
    // frame.
    void reportScore(double score, const std::string& leaderboardId, int context);

    // The best score kept for a leaderboard, or a negative value when none is kept.
    static double bestScore(const std::string& leaderboardId);

    explicit GameServicesClient(Stage& stage);

private:
    std::weak_ptr<DisplayObject> stage_;
    bool signedIn_ = false;
    std::map<std::string, std::string> titles_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
