#pragma once
// Rate-this-app prompt, as a local stand-in: it counts launches in the data folder, shows a
// dialog overlay with the texts it was made with once the thresholds are met, and answers on a
// later frame. One prompt per run: a second set-up is refused.

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

struct RatePromptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct RatePromptTexts {
    std::string title, message, rateLabel, laterLabel;
    std::string neverLabel;  // empty: no never-again button
};

struct RatePromptRules {
    int minLaunches = 0;
    int minEvents = 0;
    double minDays = 0;
    double cooldownDays = 0;  // after "later"
};

// What the prompt remembers between runs.
struct RatePromptRecord {
    int launches = 0;
    int events = 0;
    double firstLaunchDay = -1;  // days since the epoch
    double laterDay = -1;        // when "later" was last chosen
    bool finished = false;       // rated or never again
};

// The threshold rule: true when the dialog is due on this day.
bool ratePromptDue(const RatePromptRecord& record, const RatePromptRules& rules, double today);

class RatePrompt {
public:
    static bool isSupported() { return true; }
    // Makes the one prompt of this run and counts the run as a launch; a second call throws.
    static RatePrompt& create(const std::string& storeId, const RatePromptTexts& texts,
                              const RatePromptRules& rules);
    // The prompt made by create(); throws RatePromptError before that.
    static RatePrompt& instance();
    // Ends the run's prompt (a new launch starts without one; a new runtime does this too).
    static void shutdown();

    // Counts a launch and decides whether the dialog is due; when it is, the dialog shows on a
    // later frame. Returns whether it will show.
    bool notifyLaunch();
    // Counts a significant event (same decision as notifyLaunch).
    bool notifyEvent();
    // Whether "rate now" opens the store page inside the app.
    void setInAppStorePage(bool on) { inAppStorePage_ = on; }
    bool inAppStorePage() const { return inAppStorePage_; }

    const std::string& storeId() const { return storeId_; }
    const RatePromptTexts& texts() const { return texts_; }
    RatePromptRecord record() const;

    // Today in days since the epoch; tests replace it.
    static void setClock(double (*today)());

    RatePrompt(std::string storeId, RatePromptTexts texts, RatePromptRules rules);

private:
    enum class Answer { RateNow, Later, Never };
    bool countAndDecide(bool launch);
    void showDialog();
    void answer(Answer a);

    std::string storeId_;
    RatePromptTexts texts_;
    RatePromptRules rules_;
    bool inAppStorePage_ = false;
    bool pending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
