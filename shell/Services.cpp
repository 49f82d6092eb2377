// The root's glue to the game services (sign-in, leaderboard, scores) and the rate prompt.
#include "platform/Platform.h"
#include "shell/MainTimeline.h"
#include "shell/Shell.h"

namespace shell {

using platform::Event;
using platform::GameServicesClient;
using platform::GameServicesEvent;
using platform::RatePrompt;

// Runs as a start-up step, so a standard exception is traced here and does not stop the start. An
// unsupported device returns before any client is created.
void MainTimeline::signIn() {
    try {
        if (!GameServicesClient::isSupported()) {
            platform::trace("this device is not running iOS.");
            return;
        }
        platform::Runtime* rt = platform::Runtime::current();
        if (!rt) throw std::runtime_error("no stage for the game services");
        GameServicesClient& client = GameServicesClient::create(rt->stage());
        // Being unavailable is only traced; the listeners are still added and the sign-in is still
        // attempted.
        if (!client.isAvailable()) platform::trace("GameCenter is not enabled on this device.");
        client.setLeaderboardTitle(game::kLeaderboardId, game::kLeaderboardTitle);
        // Both listeners are in place before signIn is called, so even an outcome reported during
        // that call reaches them.
        client.addEventListener(GameServicesEvent::SIGN_IN_SUCCEEDED, this,
                                &MainTimeline::onAuthSucceeded);
        client.addEventListener(GameServicesEvent::SIGN_IN_FAILED, this,
                                &MainTimeline::onAuthFailed);
        client.signIn(false);
    } catch (const std::exception& e) {
        platform::trace(std::string("hata: ") + e.what());
    }
}

void MainTimeline::onAuthSucceeded(Event&) {}

void MainTimeline::onAuthFailed(Event&) { platform::trace("game center login failed."); }

void MainTimeline::onInvoke(Event&) {}

// frame2 calls this before running the menu screen, so whatever is thrown here is swallowed and
// the menu still opens without the prompt.
void MainTimeline::setUpRatePrompt() {
    try {
        RatePrompt::isSupported();
        if (!progress.pack()) throw std::runtime_error("no level pack for the prompt's texts");
        // The selected language is the index into the pack's texts. at() throws for an index out
        // of range, which skips the rest of the set-up.
        const levels::RateText& texts =
            progress.pack()->rateTexts.at(size_t(progress.selectedLang())).second;
        RatePrompt::create(storeId(), {texts.title1, texts.title2, texts.mes1, texts.mes2, ""},
                           {.minLaunches = 2, .minEvents = 0, .minDays = 0, .cooldownDays = 1});
        platform::Application::shared().addEventListener(platform::Application::INVOKE, this,
                                                         &MainTimeline::onInvoke);
        RatePrompt::instance().setInAppStorePage(true);
    } catch (...) {
    }
}

}  // namespace shell
