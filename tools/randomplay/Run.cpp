/*
 * Plays one run, generated or replayed, checks the game after each input and can cut a failing
 * list of inputs down. Each input is recorded and logged, applied to the session and then judged
 * by the checks; the run stops at the first faults unless it is told to keep going and count them
 * by kind. A starting folder has to pass its own checks before the first input. shrink repeats
 * whole runs on shorter lists and uses signature to tell whether the same fault came back.
 */
#include "tools/randomplay/Run.h"

#include "tools/randomplay/BoardReached.h"
#include "tools/randomplay/Checks.h"
#include "tools/randomplay/DamagedRecords.h"
#include "tools/randomplay/Generator.h"
#include "tools/randomplay/Session.h"

#include "levels/LevelPack.h"
#include "shell/SavedState.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace randomplay {

namespace {
// The level a starting record holds under `key` when it is one of the pack's, else 0.
long long keptLevel(const StartingFolder& folder, const char* key, const levels::LevelPack* pack) {
    const std::string recordFile = std::string(shell::saved::kStoreName) + ".json";
    for (const auto& [name, text] : folder.files) {
        if (name != recordFile) continue;
        // Damaged text gives a discarded value instead of an exception; it is not an object, so
        // the answer is 0.
        const auto record = nlohmann::json::parse(text(), nullptr, false);
        if (!record.is_object() || !record.contains(key) || !record[key].is_number_integer() ||
            !pack)
            return 0;
        // Read as a long long so that a huge number cannot wrap into the valid range: 4294967297
        // would become 1 in 32 bits.
        const long long level = record[key].get<long long>();
        return level >= 1 && level <= (long long)(pack->size()) ? level : 0;
    }
    return 0;
}

// The result of the last applied input stays in finalState, since run overwrites it after each
// one.
std::string stateOf(Session& session) {
    std::ostringstream out;
    shell::MainTimeline& root = session.root();
    out << "frame " << root.currentFrame() << '\n';
    std::ifstream saved(session.folder() / (std::string(shell::saved::kStoreName) + ".json"));
    out << saved.rdbuf() << '\n';
    if (root.board)
        for (const std::string& code : root.board->kalanKutular()) out << code << ' ';
    return out.str();
}
}  // namespace

RunResult run(const RunOptions& options) {
    RunResult result;
    std::ofstream log;
    if (!options.logFile.empty()) {
        log.open(options.logFile);
        log << "# seed " << options.seed << '\n';
        if (options.startFrom) log << "# start " << options.startFrom->name << '\n';
        // Flushed here and after each input, so the log on disk is complete up to that point even
        // if the process dies.
        log << std::flush;
    }
    const auto began = std::chrono::steady_clock::now();
    auto outOfTime = [&] {
        // Zero or less means no time limit. Replays do not ask: they play their whole list however
        // long it takes.
        if (options.seconds <= 0) return false;
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
        return spent.count() >= options.seconds;
    };
    try {
        const std::optional<StartingFolder>& damaged = options.startFrom;
        // Declared before the session, so it is destroyed after it; the session's callbacks refer
        // to it.
        Checks checks;
        Session session(
            options.seed, [&](Session& s) { checks.attach(s); },
            [&](Session& s) { checks.detach(s); },
            [&](const std::filesystem::path& folder) {
                if (damaged) writeFiles(folder, *damaged);
            });
        if (damaged) {
            std::set<std::string> files;
            for (const auto& [name, text] : damaged->files) files.insert(name);
            checks.allowKeptAside(std::move(files));
            const game::Progress& progress = session.root().progress;
            checks.keepLevels(keptLevel(*damaged, "lastLevel", progress.pack().get()),
                              keptLevel(*damaged, "lastLevel_2", progress.pack2().get()));
            // The damaged record must not stand between the player and a board.
            std::vector<std::string> faults = checks.check(session);
            // The record is checked both before and after playing on to a board, and the faults of
            // all three steps are gathered in order. Any fault ends the run with no inputs
            // recorded, even with keepGoing set.
            for (std::string& fault : playOnToABoard(session)) faults.push_back(std::move(fault));
            for (std::string& fault : checks.check(session)) faults.push_back(std::move(fault));
            result.frames = session.frames();
            if (!faults.empty()) {
                for (const std::string& fault : faults)
                    result.faults.push_back("from the record '" + damaged->name + "': " + fault);
                session.keepFolder = options.keepFolder;
                return result;
            }
        }
        Generator generator(options.seed);
        bool homeLast = false;
        for (size_t i = 0;; ++i) {
            Input in;
            if (options.replay) {
                if (i >= options.replay->size()) break;
                in = (*options.replay)[i];
            } else if (int(i) >= options.inputs || outOfTime()) {
                // A generated run gets one more input, the way home, unless it has just been
                // there: with a limit of 3, tap, drag, wait becomes four inputs, while tap, drag,
                // home stays at three. A replay gets nothing added.
                if (homeLast) break;
                in.kind = Input::Kind::Home;  // every run ends with a way back
            } else {
                in = generator.next(session);
            }
            homeLast = in.kind == Input::Kind::Home;
            result.inputs.push_back(in);
            // Written before the input is applied, so after a crash the last line of the log is
            // the input that caused it.
            if (log.is_open()) log << format(in) << '\n' << std::flush;
            session.apply(in);
            if (options.plant) options.plant(session, i);
            result.restarts += in.kind == Input::Kind::Restart;
            result.episodes += homeLast;
            // Assigned, not appended: faults holds only what the latest input brought to light.
            result.faults = checks.check(session);
            if (homeLast && session.homeFailed())
                result.faults.push_back("the menu was not reached within " +
                                        std::to_string(Session::kHomeFrames) +
                                        " frames of the episode's end (stuck on frame " +
                                        std::to_string(session.root().currentFrame()) + ")");
            result.frames = session.frames();
            result.finalState = stateOf(session);
            // A replay leaves a picture of its last state even when nothing failed.
            if (options.replay && i + 1 == options.replay->size() && !options.failurePng.empty())
                session.driver().writePng(options.failurePng, 1);
            if (options.keepGoing) {
                for (const std::string& fault : result.faults) {
                    // Faults with the same signature share one entry, which keeps the text of the
                    // first one, the 1-based number of the input that showed it and a count.
                    auto seen = std::find_if(
                        result.kinds.begin(), result.kinds.end(),
                        [&](const auto& k) { return signature(k.fault) == signature(fault); });
                    if (seen == result.kinds.end())
                        result.kinds.push_back({fault, result.inputs.size(), 1});
                    else
                        ++seen->count;
                }
                // Emptied so that faults already counted do not stop the run.
                result.faults.clear();
                continue;
            }
            if (result.failed()) {
                if (!options.failurePng.empty())
                    session.driver().writePng(options.failurePng, 1);
                session.keepFolder = options.keepFolder;
                if (options.keepFolder)
                    result.faults.push_back("data folder kept: " + session.folder().string());
                break;
            }
        }
    } catch (const std::exception& e) {
        // inputs already includes the input that threw, while frames and finalState may still
        // describe the one before it.
        result.faults.push_back(std::string("exception: ") + e.what());
    }
    return result;
}

// Drops digits, dots and minus signs, so faults that differ only in numbers count as the same:
// "stuck on frame 12" and "stuck on frame 7" both become "stuck on frame ".
std::string signature(const std::string& fault) {
    std::string s;
    for (char c : fault)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-') s += c;
    return s;
}

// A run is known by its first fault alone; later ones do not change its signature.
std::string signature(const RunResult& result) {
    return result.faults.empty() ? "" : signature(result.faults.front());
}

// Leaves out ever smaller stretches of the list and keeps each shorter list that still fails in
// the wanted way. Every attempt is a full run from the same seed and starting folder. A list of
// fewer than two inputs comes back unchanged.
std::vector<Input> shrink(uint64_t seed, std::vector<Input> inputs, const std::string& wanted,
                          const std::optional<StartingFolder>& startFrom) {
    auto stillFails = [&](const std::vector<Input>& candidate) {
        RunOptions options;
        options.seed = seed;
        options.startFrom = startFrom;
        options.replay = &candidate;
        const RunResult r = run(options);
        // Failing is not enough: the first fault must match, or the list could shrink towards a
        // different problem.
        return r.failed() && signature(r) == wanted;
    };
    // The size is halved each round: 8 inputs are tried in stretches of 4, then 2, then 1.
    for (size_t chunk = inputs.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t start = 0; start < inputs.size();) {
            std::vector<Input> candidate(inputs.begin(), inputs.begin() + long(start));
            // The end is held to the list's length: with 5 inputs and a stretch of 2, the one
            // starting at 4 would end at 6 and is cut to 5.
            candidate.insert(candidate.end(),
                             inputs.begin() + long(std::min(inputs.size(), start + chunk)),
                             inputs.end());
            if (!candidate.empty() && stillFails(candidate)) {
                // start stays where it is, because the inputs after the removed stretch have moved
                // up to that position.
                inputs = std::move(candidate);
                std::cerr << "shrink: " << inputs.size() << " inputs\n";
            } else {
                start += chunk;
            }
        }
        if (chunk == 1) break;
    }
    return inputs;
}

}  // namespace randomplay
