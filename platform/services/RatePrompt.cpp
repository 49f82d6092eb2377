/*
 * Counts launches and events in a small JSON record and, once the rules are met, asks the player
 * for a rating through an overlay. The record is not cached: each operation loads it, changes it
 * and saves it whole, so the file carries the state from one run to the next. create() has to come
 * before instance(), and a count that meets the rules posts the dialog to the runtime rather than
 * showing it at once. The button pressed then goes back into the record, which decides whether and
 * when the question returns.
 */
#include "platform/services/RatePrompt.h"

#include "platform/Runtime.h"
#include "platform/RunContext.h"
#include "platform/Trace.h"
#include "platform/services/JsonFile.h"
#include "platform/services/Overlay.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// Days since the system clock's epoch with their fraction, so a rule of 3 days means 72 hours, not
// three changes of date.
double systemToday() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

// The stand-in's state in the current run.
struct RatePromptRun {
    std::unique_ptr<RatePrompt> prompt;
    // Stored days, the due check and the limit on loaded days all use this one clock, so replacing
    // it moves them together.
    double (*today)() = systemToday;
};
RatePromptRun& run() { return runState<RatePromptRun>("the rate prompt"); }
double today() { return run().today(); }

RatePrompt* livePrompt() { return run().prompt.get(); }

std::filesystem::path recordFile() { return serviceFile("rate_prompt.json"); }

RatePromptRecord loadRecord() {
    const nlohmann::json j =
        readJsonFile(recordFile(),
                     {{"launches", {Takes::Number}},
                      {"events", {Takes::Number}},
                      {"firstLaunchDay", {Takes::Number}},
                      {"laterDay", {Takes::Number}},
                      {"finished", {Takes::Boolean}}},
                     {.title = "Rating answer unreadable",
                      .happened = {"Whether you have rated the game could not be read."},
                      .outcome = "You may be asked to rate it again.",
                      .held = "Rating answer"});
    RatePromptRecord r;
    // Anything else under a key, a number out of range or a day yet to come reads as `fallback`
    // or the nearer end: counts within 0..INT_MAX, days within 0..today (-1: none).
    auto number = [&](const char* key, double low, double high, double fallback) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number()) return fallback;
        const double d = it->get<double>();
        return std::isfinite(d) ? std::clamp(d, low, high) : fallback;
    };
    auto count = [&](const char* key) { return int(number(key, 0, INT_MAX, 0)); };
    auto day = [&](const char* key) {
        // A laterDay of 500 read on day 200 becomes 200, so a clock once set ahead delays the
        // question by one cooldown at most. The max keeps the upper end above -1, as std::clamp
        // needs, even when the clock gives a negative day.
        const double d = number(key, -1, std::max(0.0, today()), -1);
        return d < 0 ? -1.0 : d;
    };
    r.launches = count("launches");
    r.events = count("events");
    r.firstLaunchDay = day("firstLaunchDay");
    r.laterDay = day("laterDay");
    auto finished = j.find("finished");
    r.finished = finished != j.end() && finished->is_boolean() && finished->get<bool>();
    return r;
}

// Counts stay at INT_MAX once there.
void countOne(int& counter) {
    if (counter < INT_MAX) ++counter;
}

void saveRecord(const RatePromptRecord& r) {
    writeJsonFile(recordFile(), {{"launches", r.launches},
                                 {"events", r.events},
                                 {"firstLaunchDay", r.firstLaunchDay},
                                 {"laterDay", r.laterDay},
                                 {"finished", r.finished}});
}

}  // namespace

// A negative day means none is recorded and skips its test. Limits are inclusive: with
// cooldownDays 7 and laterDay 200.0, day 206.9 is too early and day 207.0 is due.
bool ratePromptDue(const RatePromptRecord& record, const RatePromptRules& rules, double today) {
    if (record.finished) return false;
    if (record.launches < rules.minLaunches || record.events < rules.minEvents) return false;
    if (record.firstLaunchDay >= 0 && today - record.firstLaunchDay < rules.minDays) return false;
    if (record.laterDay >= 0 && today - record.laterDay < rules.cooldownDays) return false;
    return true;
}

void RatePrompt::setClock(double (*clock)()) { run().today = clock ? clock : systemToday; }

RatePrompt& RatePrompt::create(const std::string& storeId, const RatePromptTexts& texts,
                               const RatePromptRules& rules) {
    if (livePrompt()) throw RatePromptError("the rate prompt has been created already");
    run().prompt = std::make_unique<RatePrompt>(storeId, texts, rules);
    // Each run makes its prompt once, so making it counts the run as a launch.
    RatePromptRecord r = loadRecord();
    if (r.firstLaunchDay < 0) r.firstLaunchDay = today();
    countOne(r.launches);
    saveRecord(r);
    return *run().prompt;
}

RatePrompt& RatePrompt::instance() {
    if (!livePrompt()) throw RatePromptError("the rate prompt has not been created");
    return *run().prompt;
}

// Drops only the prompt; a clock given to setClock stays in place.
void RatePrompt::shutdown() { run().prompt.reset(); }

RatePrompt::RatePrompt(std::string storeId, RatePromptTexts texts, RatePromptRules rules)
    : storeId_(std::move(storeId)), texts_(std::move(texts)), rules_(rules) {}

RatePromptRecord RatePrompt::record() const { return loadRecord(); }

bool RatePrompt::notifyLaunch() { return countAndDecide(true); }
bool RatePrompt::notifyEvent() { return countAndDecide(false); }

// The count is saved before the decision, so it is kept even when the answer is false.
bool RatePrompt::countAndDecide(bool launch) {
    RatePromptRecord r = loadRecord();
    if (r.firstLaunchDay < 0) r.firstLaunchDay = today();
    countOne(launch ? r.launches : r.events);
    saveRecord(r);
    if (pending_ || !ratePromptDue(r, rules_, today())) return false;
    // Stays set until a button is pressed, so further counts in the meantime cannot queue a second
    // dialog.
    pending_ = true;
    if (Runtime* rt = Runtime::current()) {
        // The prompt may be gone when the posted call runs; the weak pointer is checked before
        // `this` is used.
        std::weak_ptr<bool> weak = alive_;
        rt->post([this, weak] {
            if (weak.lock()) showDialog();
        });
    }
    return true;
}

void RatePrompt::showDialog() {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    std::weak_ptr<bool> weak = alive_;
    auto answerLater = [this, weak](Answer a) {
        return [this, weak, a] {
            if (weak.lock()) answer(a);
        };
    };
    OverlayContent content{.name = "ratePromptOverlay",
                           .title = texts_.title,
                           .lines = {texts_.message},
                           .buttons = {{texts_.rateLabel, answerLater(Answer::RateNow), true},
                                       {texts_.laterLabel, answerLater(Answer::Later), false}}};
    // An empty label leaves the dialog with two buttons.
    if (!texts_.neverLabel.empty())
        content.buttons.push_back({texts_.neverLabel, answerLater(Answer::Never), false});
    showOverlay(rt->stage(), content);
}

void RatePrompt::answer(Answer a) {
    pending_ = false;
    // Loaded afresh because events may have been counted while the dialog was up; saving an older
    // copy would lose them.
    RatePromptRecord r = loadRecord();
    switch (a) {
        case Answer::RateNow:
            r.finished = true;
            trace("rate prompt: store page of", storeId_, inAppStorePage_ ? "(in app)" : "");
            break;
        case Answer::Later: r.laterDay = today(); break;
        case Answer::Never: r.finished = true; break;
    }
    saveRecord(r);
}

}  // namespace platform
