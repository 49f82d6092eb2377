#include "tools/randomplay/Checks.h"

#include "levels/LevelPack.h"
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

std::string at(platform::Point p) {
    std::ostringstream out;
    out << '(' << p.x << ", " << p.y << ')';
    return out.str();
}
}  // namespace

void Checks::attach(Session& session) {
    tracesSeen_ = 0;
    platform::Stage& stage = session.stage();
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
    faults.swap(pending_);
    checkTraces(session, faults);
    checkSaved(session, faults);
    checkBoard(session, faults);
    for (const std::string& fault : platform::touchFaults(session.stage())) faults.push_back(fault);
    return faults;
}

void Checks::detach(Session& session) { checkTraces(session, pending_); }

void Checks::checkTraces(Session& session, std::vector<std::string>& faults) {
    const auto& traces = session.driver().traces();
    for (size_t i = tracesSeen_; i < traces.size(); ++i)
        if (mentionsError(traces[i])) faults.push_back("trace: " + traces[i]);
    tracesSeen_ = traces.size();
}

void Checks::checkSaved(Session& session, std::vector<std::string>& faults) {
    for (const auto& entry : std::filesystem::directory_iterator(session.folder())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos ||
            name.find(".incomplete-") != std::string::npos)
            faults.push_back("the game kept its own file aside: " + name);
    }
    const auto file = session.folder() / (std::string(shell::saved::kStoreName) + ".json");
    if (!std::filesystem::exists(file)) return;  // nothing saved yet
    std::ifstream in(file);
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
        const long long now = it->is_number_unsigned()
                                  ? (long long)(std::min(it->get<unsigned long long>(), ceiling))
                                  : it->get<long long>();
        if (pack && (now < 1 || now > (long long)(pack->size()))) {
            faults.push_back(std::string("the saved ") + key + " " + it->dump() +
                             " lies outside its pack of " + std::to_string(pack->size()));
            return;
        }
        if (now < highest)
            faults.push_back(std::string("the saved ") + key + " went back from " +
                             std::to_string(highest) + " to " + std::to_string(now));
        highest = std::max(highest, now);
    };
    const game::Progress& progress = session.root().progress;
    level("lastLevel", unlocked_, progress.pack().get());
    level("lastLevel_2", unlocked2_, progress.pack2().get());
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
                if (!cell) {
                    faults.push_back("the board has no cell " + code);
                    return;
                }
                const bool drawn = cell->visible() && cell->alpha() > 0;
                if (drawn && cell->currentFrame() > 2) {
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
