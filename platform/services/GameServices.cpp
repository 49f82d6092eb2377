#include "platform/services/GameServices.h"

#include "platform/Runtime.h"
#include "platform/RunContext.h"
#include "platform/services/DialogQueue.h"
#include "platform/services/JsonFile.h"
#include "platform/services/Overlay.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

// The stand-in's state in the current run.
struct GameServicesRun {
    GameServicesClient::Device device;
    std::unique_ptr<GameServicesClient> client;
};
GameServicesRun& run() { return runState<GameServicesRun>("the game services"); }

GameServicesClient* liveClient() { return run().client.get(); }

std::filesystem::path scoresFile() {
    return serviceFile("leaderboards.json");
}

// The scores, with the best of that leaderboard wherever it stands in the file.
nlohmann::json readScores(const std::string& leaderboardId = {}) {
    OwnKeys own = {{"best", {Takes::Number, 2}}};
    if (!leaderboardId.empty()) own.emplace(leaderboardId, OwnKey{Takes::Object});
    return readJsonFile(scoresFile(), own,
                        {.title = "Best scores unreadable",
                         .happened = {"Your best scores could not be read."},
                         .outcome = "They start afresh with your next score.",
                         .held = "Best scores"});
}

// Runs fn on a later frame, unless the client has gone by then.
void later(const std::shared_ptr<bool>& alive, std::function<void()> fn) {
    if (Runtime* rt = Runtime::current()) {
        std::weak_ptr<bool> weak = alive;
        rt->post([weak, fn = std::move(fn)] {
            if (weak.lock()) fn();
        });
    }
}

// The best score kept for a leaderboard, or -1 for none. Scores are counts: a negative or
// unbounded number in the file is none, and no score is kept above kMaxScore, where every
// integer still has a double of its own.
constexpr double kMaxScore = 9e15;
double storedBest(const nlohmann::json& all, const std::string& leaderboardId) {
    auto board = all.find(leaderboardId);
    if (board == all.end() || !board->is_object()) return -1;
    auto best = board->find("best");
    if (best == board->end() || !best->is_number()) return -1;
    const double score = best->get<double>();
    return std::isfinite(score) && score >= 0 ? std::min(score, kMaxScore) : -1;
}

// Whole scores are written as integers.
nlohmann::json scoreJson(double score) {
    if (std::floor(score) == score && std::fabs(score) < kMaxScore)
        return static_cast<long long>(score);
    return score;
}

std::string formatScore(double score) {
    std::ostringstream out;
    if (std::floor(score) == score)
        out << static_cast<long long>(score);
    else
        out << score;
    return out.str();
}

const char* scopeName(TimeScope scope) {
    switch (scope) {
        case TimeScope::Today: return "Today";
        case TimeScope::Week: return "This week";
        default: return "All time";
    }
}

}  // namespace

void GameServicesClient::setDevice(const Device& device) { run().device = device; }

bool GameServicesClient::isSupported() { return run().device.supported; }

GameServicesClient& GameServicesClient::create(Stage& stage) {
    if (!run().device.supported) throw GameServicesError("game services are not supported here");
    if (liveClient()) throw GameServicesError("the game-services client exists already");
    run().client = std::make_unique<GameServicesClient>(stage);
    // A file that cannot be read is found, kept aside and told as the game starts.
    readScores();
    return *run().client;
}

GameServicesClient& GameServicesClient::instance() {
    if (!liveClient()) throw GameServicesError("the game-services client has not been created");
    return *run().client;
}

void GameServicesClient::shutdown() { run().client.reset(); }

GameServicesClient::GameServicesClient(Stage& stage) : stage_(stage.self()) {}

bool GameServicesClient::isAvailable() const {
    return run().device.available;
}

void GameServicesClient::signIn(bool) {
    later(alive_, [this] {
        signedIn_ = run().device.available && run().device.signInSucceeds;
        GameServicesEvent e(
            signedIn_ ? GameServicesEvent::SIGN_IN_SUCCEEDED : GameServicesEvent::SIGN_IN_FAILED,
            signedIn_ ? "" : "the player could not be signed in");
        dispatchEvent(e);
    });
}

void GameServicesClient::setLeaderboardTitle(const std::string& leaderboardId,
                                             const std::string& title) {
    titles_[leaderboardId] = title;
}

void GameServicesClient::showLeaderboard(const std::string& leaderboardId, TimeScope scope) {
    later(alive_, [this, leaderboardId, scope] {
        auto stage = std::dynamic_pointer_cast<Stage>(stage_.lock());
        if (!signedIn_ || !stage || dialogUpOrWaiting(*stage, "leaderboardOverlay")) return;
        const double best = bestScore(leaderboardId);
        const auto title = titles_.find(leaderboardId);
        showOverlay(*stage,
                    {.name = "leaderboardOverlay",
                     .title = title != titles_.end() ? title->second : "Leaderboard",
                     .lines = {scopeName(scope),
                               best < 0 ? "No score yet." : "Your best: " + formatScore(best)},
                     .buttons = {{.label = "Close", .primary = true}},
                     .closeOnBackdrop = true});
    });
}

void GameServicesClient::reportScore(double score, const std::string& leaderboardId, int) {
    if (!std::isfinite(score)) return;
    later(alive_, [this, score, leaderboardId] {
        if (!signedIn_) return;
        // Only the best scores are written back, whatever else the file held.
        const nlohmann::json read = readScores(leaderboardId);
        nlohmann::json kept = nlohmann::json::object();
        for (const auto& [id, board] : read.items())
            if (double best = storedBest(read, id); best >= 0)
                kept[id] = {{"best", scoreJson(best)}};
        if (storedBest(kept, leaderboardId) < score) {
            kept[leaderboardId]["best"] = scoreJson(score);
            writeJsonFile(scoresFile(), kept);
        }
    });
}

double GameServicesClient::bestScore(const std::string& leaderboardId) {
    return storedBest(readScores(leaderboardId), leaderboardId);
}

}  // namespace platform
