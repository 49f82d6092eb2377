/*
 * Judges a running game between inputs and gathers what is wrong as lines of text. Listeners set
 * by attach record which notices were on the stage and which touches from outside it reached
 * something; check then adds what it finds in the traces, the data folder and the drawn board. The
 * highest levels, the judged files and the pending faults outlive a restart, while the trace count
 * and the untold files begin anew at attach. So attach belongs after each start, and detach before
 * the game goes.
 */
#include "tools/randomplay/Checks.h"

#include "levels/LevelPack.h"
#include "platform/services/DialogQueue.h"
#include "platform/testing/TouchProbe.h"
#include "shell/SavedState.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

namespace randomplay {

namespace {
bool mentionsError(std::string line) {
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return line.find("error") != std::string::npos;
}

// The notice that tells of a file kept aside under that name.
std::string noticeOf(const std::string& keptAs) {
    const std::string record = std::string(shell::saved::kStoreName) + ".json.";
    if (keptAs.starts_with(record))
        return keptAs.find(".corrupt-") != std::string::npos ? "unreadableSaveOverlay"
                                                              : "resetSaveOverlay";
    if (keptAs.starts_with("rate_prompt.json.")) return "unreadableRatePromptOverlay";
    if (keptAs.starts_with("leaderboards.json.")) return "unreadableLeaderboardsOverlay";
    return "a notice of " + keptAs;
}

std::string at(platform::Point p) {
    std::ostringstream out;
    out << '(' << p.x << ", " << p.y << ')';
    return out.str();
}
}  // namespace

void Checks::attach(Session& session) {
    // The count is an index into the traces of the session's driver, so it starts over here and
    // the traces are read from the first.
    tracesSeen_ = 0;
    untold_.clear();
    platform::Stage& stage = session.stage();
    stage.addEventListener(platform::Event::ENTER_FRAME,
                           platform::ListenerKey::tagged(this, "notices"),
                           [this, &stage, &session](platform::Event&) {
                               for (const auto& child : stage.children())
                                   if (child->name().ends_with("Overlay"))
                                       drawnAt_[child->name()] = session.frames();
                           });
    stage.addEventListener(
        platform::TouchEvent::TOUCH_BEGIN, platform::ListenerKey::tagged(this, "outside"),
        [this, &stage](platform::Event& e) {
            auto& touch = static_cast<platform::TouchEvent&>(e);
            const bool off = !stage.holds({touch.stageX, touch.stageY});
            auto* target = dynamic_cast<platform::DisplayObject*>(touch.target());
            if (off && target && target != &stage)
                pending_.push_back("a touch beginning outside the stage at " +
                                   at({touch.stageX, touch.stageY}) + " reached " +
                                   platform::instancePath(*target));
        },
        true);
}

std::vector<std::string> Checks::check(Session& session) {
    std::vector<std::string> faults;
    // Swapping hands over what the listeners and detach left here and empties pending_, so that
    // each fault is reported once.
    faults.swap(pending_);
    checkTraces(session, faults);
    checkSaved(session, faults);
    checkBoard(session, faults);
    for (const std::string& fault : platform::touchFaults(session.stage())) faults.push_back(fault);
    // Set last, because checkTold needs the frame of the previous check. Set earlier, a notice
    // drawn between the two checks would count as too old.
    lastCheck_ = session.frames();
    return faults;
}

void Checks::detach(Session& session) {
    // These go to pending_ rather than to a result, so the next call of check reports them.
    checkTraces(session, pending_);
    // A file kept aside as the run ends, before a frame could show its notice, goes untold.
    for (const auto& entry : std::filesystem::directory_iterator(session.folder()))
        judged_.insert(entry.path().filename().string());
}

void Checks::checkTraces(Session& session, std::vector<std::string>& faults) {
    const auto& traces = session.driver().traces();
    for (size_t i = tracesSeen_; i < traces.size(); ++i)
        if (mentionsError(traces[i])) faults.push_back("trace: " + traces[i]);
    tracesSeen_ = traces.size();
}

void Checks::checkSaved(Session& session, std::vector<std::string>& faults) {
    for (const auto& entry : std::filesystem::directory_iterator(session.folder())) {
        const std::string name = entry.path().filename().string();
        // npos is the largest size_t, so min gives the place of a marker that is there, or npos if
        // none is. For "leaderboards.json.corrupt-1" that is 17, and the 17 characters before it
        // are the name looked up in damagedFiles_.
        const size_t aside = std::min({name.find(".corrupt-"), name.find(".incomplete-"),
                                       name.find(".reset-")});
        if (aside == std::string::npos) continue;
        if (name.find(".reset-") == std::string::npos &&
            !damagedFiles_.contains(name.substr(0, aside)))
            faults.push_back("the game kept its own file aside: " + name);
        checkTold(session, name, faults);
    }
    const auto file = session.folder() / (std::string(shell::saved::kStoreName) + ".json");
    if (!std::filesystem::exists(file)) return;  // nothing saved yet
    std::ifstream in(file);
    // With exceptions off, broken text or an empty file gives a discarded value, which is no
    // object and so ends in the fault below.
    const auto saved = nlohmann::json::parse(in, nullptr, false);
    if (!saved.is_object()) {
        faults.push_back("the saved record does not parse");
        return;
    }
    auto level = [&](const char* key, long long& highest, const levels::LevelPack* pack) {
        const auto it = saved.find(key);
        if (it == saved.end()) return;
        if (!it->is_number_integer()) {
            faults.push_back(std::string("the saved ") + key +
                             " is not a whole number: " + it->dump());
            return;
        }
        const auto ceiling = static_cast<unsigned long long>(LLONG_MAX);
        // The parser keeps whole numbers without a minus sign as unsigned. Those above LLONG_MAX
        // are cut down to it, since a plain cast could make them negative.
        const long long now = it->is_number_unsigned()
                                  ? (long long)(std::min(it->get<unsigned long long>(), ceiling))
                                  : it->get<long long>();
        // A level outside the pack returns before highest changes, so a wild value cannot raise
        // the mark for later checks.
        if (pack && (now < 1 || now > (long long)(pack->size()))) {
            faults.push_back(std::string("the saved ") + key + " " + it->dump() +
                             " lies outside its pack of " + std::to_string(pack->size()));
            return;
        }
        if (now < highest)
            faults.push_back(std::string("the saved ") + key + " went back from " +
                             std::to_string(highest) + " to " + std::to_string(now));
        // The mark stays at the highest level seen: after 7, a saved 6 is reported and 7 remains
        // the level to hold.
        highest = std::max(highest, now);
    };
    const game::Progress& progress = session.root().progress;
    level("lastLevel", unlocked_, progress.pack().get());
    level("lastLevel_2", unlocked2_, progress.pack2().get());
}

void Checks::checkTold(Session& session, const std::string& keptAs,
                       std::vector<std::string>& faults) {
    if (judged_.contains(keptAs)) return;
    const std::string notice = noticeOf(keptAs);
    // emplace keeps an entry that is already there, so since stays at the check before the one
    // that found the file. With checks at frames 100, 130 and 160 and a file found at 130, since
    // is 100: a notice drawn at 115 counts, at 130 its absence is let pass, and at 160 it is a
    // fault unless the notice is up or waiting.
    const long long since = untold_.emplace(keptAs, lastCheck_).first->second;
    const auto drawn = drawnAt_.find(notice);
    if (drawn != drawnAt_.end() && drawn->second >= since) {
        judged_.insert(keptAs);
        untold_.erase(keptAs);
        return;
    }
    // Found at this check: its notice may be posted for the next frame.
    if (since == lastCheck_ || platform::dialogUpOrWaiting(session.stage(), notice)) return;
    faults.push_back("kept aside as " + keptAs + " but never told: no " + notice +
                     " was drawn, and none is up or waiting");
    judged_.insert(keptAs);
    untold_.erase(keptAs);
}

void Checks::checkBoard(Session& session, std::vector<std::string>& faults) {
    shell::MainTimeline& root = session.root();
    const int frame = root.currentFrame();
    const game::BoardState* s = root.board.get();
    // Only a board in play is the rule model's: intros and level ends rebuild it, and a screen
    // being left (a finished pack's closes by itself) keeps its faded board while it slides away.
    if ((frame != 4 && frame != 8) || !s || !s->kupContainer ||
        s->phase != game::BoardPhase::Playing)
        return;
    // The win sequence takes the cubes away, the last one after the master cube's rise.
    if (s->model.solved()) return;
    // The hammer's cursor is drawn on one cell (frames past 2) while its panel is open.
    const bool hammerOpen = root.clips.hammerSwipe && root.clips.hammerSwipe->visible();
    std::string wrong;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            for (int z = 1; z <= 9; ++z) {
                const std::string code = game::cellText(x, y, z);
                auto cell = std::dynamic_pointer_cast<platform::MovieClip>(
                    s->kupContainer->getChildByName("kup_" + code));
                // Null when the child is missing and also when it is no MovieClip. The check then
                // stops, and differences collected so far are dropped in favour of this one fault.
                if (!cell) {
                    faults.push_back("the board has no cell " + code);
                    return;
                }
                const bool drawn = cell->visible() && cell->alpha() > 0;
                if (drawn && cell->currentFrame() > 2) {
                    // With the panel open the cursor's cell is left out of the comparison, since
                    // its frame no longer tells plain from special.
                    if (!hammerOpen) wrong += " " + code + " shows the hammer's cursor,";
                    continue;
                }
                const levels::Cell c{x, y, z};
                const bool special = cell->currentFrame() == 2;
                if (drawn != s->model.occupied(c) || (drawn && special != s->model.special(c)))
                    wrong += " " + code +
                             (drawn ? (special ? " drawn special," : " drawn,") : " not drawn,");
            }
    if (!wrong.empty()) faults.push_back("drawn cells differ from the rule model:" + wrong);
}

}  // namespace randomplay
