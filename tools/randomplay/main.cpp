// randomplay: the whole game, headless, driven by seeded random input across every screen, with
// checks after every input (see Checks.h). Each run prints its seed; a failing run leaves its
// input log, which --replay plays again exactly and --shrink cuts down.
//
//   randomplay --seed 7 --seeds 3 --inputs 400       seeds 7, 8 and 9
//   randomplay --seed 7 --seconds 600                 one seed for ten minutes
//   randomplay --seed 7 --damaged                     seed 7 from a damaged data folder
//   randomplay --seed 7 --start "fastStore as string" from the damaged folder of that name
//   randomplay --replay randomplay-7.log [--shrink]
#include "tools/randomplay/DamagedRecords.h"
#include "tools/randomplay/Run.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace randomplay;

// Returns 2, the exit status for bad arguments, so that callers can return its result directly.
int usage() {
    std::cerr << "usage: randomplay [--seed S] [--seeds N] [--inputs N] [--seconds T] [--logs DIR]"
                 " [--keep-going] [--damaged | --start NAME]\n"
                 "       randomplay --replay LOG [--until N] [--keep-going | --shrink]\n";
    return 2;
}

// The seed a log was made with, from its "# seed S" line.
uint64_t seedOfLog(const std::string& file) {
    // The first matching line wins, and 7 is the length of the prefix: "# seed 42" gives 42. A
    // file that cannot be opened yields no lines and so gives 1, like a log without the line.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# seed ", 0) == 0) return std::stoull(line.substr(7));
    return 1;
}

// The folder a log's run started from, from its "# start NAME" line, or "".
std::string damagedOfLog(const std::string& file) {
    // Takes the whole rest of the line after the 8 characters of the prefix, because folder names
    // may hold spaces, as in "fastStore as string".
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("# start ", 0) == 0) return line.substr(8);
    return "";
}

void printWhere(const RunResult& r) {
    if (r.inputs.empty())
        std::cout << "  before the first input\n";
    else
        std::cout << "  at input " << r.inputs.size() << ": " << format(r.inputs.back()) << '\n';
}

void printFaults(const RunResult& r) {
    for (const std::string& fault : r.faults) std::cout << "  " << fault << '\n';
}

// Prints nothing when there are no kinds, so callers need not test for that first.
void printKinds(const RunResult& r) {
    for (const auto& kind : r.kinds)
        std::cout << "  " << kind.count << "x, first at input " << kind.firstInput << ": "
                  << kind.fault << '\n';
}

// Rebuilds the run from the log alone: seed, starting folder and inputs all come from it. Returns
// 0 when the checks held and 1 when the run failed, even if shrinking then succeeded; main() turns
// an exception into 2.
int replay(const std::string& file, bool shrinkIt, size_t until, bool keepGoing) {
    const uint64_t seed = seedOfLog(file);
    std::vector<Input> inputs = readLog(file);
    // 0 means the whole log. Of 200 inputs, an until of 50 keeps the first 50 and one of 300 keeps
    // them all.
    if (until && until < inputs.size()) inputs.resize(until);
    RunOptions options;
    options.seed = seed;
    if (const std::string damaged = damagedOfLog(file); !damaged.empty()) {
        // An unknown name ends the replay, since the same inputs on another folder would be a
        // different run.
        const StartingFolder* folder = findDamagedRecord(damaged);
        if (!folder) throw std::runtime_error("no damaged folder named '" + damaged + "'");
        options.startFrom = *folder;
    }
    // Only a pointer is handed over, so inputs must stay alive and unchanged until run() returns.
    options.replay = &inputs;
    options.failurePng = file + ".png";
    // Shrinking needs a run that stops at its first fault: its inputs then end with the failing
    // one, and its signature stands for the failure to look for.
    options.keepGoing = keepGoing && !shrinkIt;
    const RunResult r = run(options);
    std::cout << "replay of " << file << " (seed " << seed << "): " << r.inputs.size()
              << " inputs, " << r.frames << " frames: " << (r.failed() ? "FAILED" : "ok") << '\n';
    if (!r.failed()) return 0;
    // Kinds are filled only by a run that keeps going, so an empty list means the run stopped at
    // its fault and the last input is the one to show.
    if (r.kinds.empty()) {
        printWhere(r);
        printFaults(r);
    }
    printKinds(r);
    std::cout << "  the stage then: " << options.failurePng << '\n';
    if (shrinkIt) {
        // Starts from the inputs that were applied, not from the whole log, so whatever followed
        // the failure is already gone.
        const auto shrunk = shrink(seed, r.inputs, signature(r), options.startFrom);
        const std::string out = file + ".shrunk";
        // Seed and folder name go along because a replay takes both from the log; without them the
        // shrunk inputs would be played on another game.
        std::string header = "seed " + std::to_string(seed);
        if (options.startFrom) header += "\nstart " + options.startFrom->name;
        writeLog(out, header, shrunk);
        std::cout << "shrunk to " << shrunk.size() << " inputs: " << out << '\n';
    }
    return 1;
}

}  // namespace

// Plays one log when --replay is given, otherwise one run per seed. The exit status is 0 when the
// runs held, 1 when a run failed and 2 for bad arguments or a replay that threw.
int main(int argc, char** argv) {
    uint64_t seed = 1;
    int seeds = 1, inputs = 500;
    double seconds = 0;
    std::string logs = ".", replayFile, start;
    bool shrinkIt = false, keepGoing = false, damaged = false;
    size_t until = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value, so the loop does not read it as an option. At the end of the
        // arguments it gives "", which the number parsers reject by throwing, and the catch below
        // answers with the usage text.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        try {
            if (a == "--seed") seed = std::stoull(value());
            else if (a == "--seeds") seeds = std::stoi(value());
            else if (a == "--inputs") inputs = std::stoi(value());
            else if (a == "--seconds") seconds = std::stod(value());
            else if (a == "--logs") logs = value();
            else if (a == "--replay") replayFile = value();
            else if (a == "--shrink") shrinkIt = true;
            else if (a == "--until") until = std::stoul(value());
            else if (a == "--keep-going") keepGoing = true;
            else if (a == "--damaged") damaged = true;
            else if (a == "--start") start = value();
            else return usage();
        } catch (const std::exception&) {
            return usage();
        }
    }
    // A replay leaves here, so the options for seeded runs, such as --seeds and --inputs, have no
    // effect on it.
    if (!replayFile.empty()) {
        try {
            return replay(replayFile, shrinkIt, until, keepGoing);
        } catch (const std::exception& e) {
            std::cerr << e.what() << '\n';
            return 2;
        }
    }
    // Looked up once before the loop, so a wrong name ends the program before a log folder is made
    // or a run begins.
    const StartingFolder* named = start.empty() ? nullptr : findDamagedRecord(start);
    if (!start.empty() && !named) {
        std::cerr << "no damaged folder named '" << start << "'\n";
        return usage();
    }
    std::filesystem::create_directories(logs);
    int failed = 0;
    long long allInputs = 0, allFrames = 0;
    for (int k = 0; k < seeds; ++k) {
        const uint64_t s = seed + uint64_t(k);
        RunOptions options;
        options.seed = s;
        options.inputs = inputs;
        options.seconds = seconds;
        options.keepGoing = keepGoing;
        // Each seed its own damaged folder, in turn.
        if (damaged) options.startFrom = damagedRecords()[s % damagedRecords().size()];
        // Comes after the choice made for --damaged, so a named folder wins when both options are
        // given.
        if (named) options.startFrom = *named;
        options.logFile =
            (std::filesystem::path(logs) / ("randomplay-" + std::to_string(s) + ".log")).string();
        std::cout << "seed " << s << ": log " << options.logFile;
        if (options.startFrom) std::cout << ", from the folder '" << options.startFrom->name << "'";
        // endl flushes, so the seed and the log's path are already out if the run brings the whole
        // process down.
        std::cout << std::endl;
        const RunResult r = run(options);
        allInputs += long(r.inputs.size());
        allFrames += r.frames;
        std::cout << "seed " << s << ": " << r.inputs.size() << " inputs, " << r.frames
                  << " frames, " << r.episodes << " episodes, " << r.restarts
                  << " restarts: " << (r.failed() ? "FAILED" : "ok") << std::endl;
        if (r.failed()) {
            ++failed;
            if (r.kinds.empty()) {
                printWhere(r);
                printFaults(r);
            }
            printKinds(r);
            std::cout << "  replay: randomplay --replay " << options.logFile << " [--shrink]\n";
        } else {
            // Only failing runs leave a log behind.
            std::filesystem::remove(options.logFile);
        }
    }
    std::cout << seeds << " seeds, " << allInputs << " inputs, " << allFrames << " frames, "
              << failed << " failed" << std::endl;
    // The count itself is not returned: an exit status keeps just its low 8 bits, so 256 failures
    // would read as success.
    return failed ? 1 : 0;
}
