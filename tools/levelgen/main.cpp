// levelgen: designs the built-in levels from a fixed seed, proves each one
// solvable and writes the pack sources and the test data.
//
//   levelgen --root DIR [--seed N] [--threads N] [--report]
#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/Placement.h"
#include "tools/levelgen/Report.h"
#include "tools/levelgen/Writer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Used when --seed is not given.
constexpr std::uint64_t kSeed = 20240611;

// Replaces an existing file. Binary mode keeps line ends the same on every platform.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int usage() {
    std::fprintf(stderr, "usage: levelgen --root DIR [--seed N] [--threads N] [--report]\n");
    return 2;
}

} // namespace

// Exit codes are 0 when the files are written, 1 when building, checking or writing fails, and 2
// for a bad command line.
int main(int argc, char** argv) {
    std::string root;
    std::uint64_t seed = kSeed;
    // hardware_concurrency may return 0 when the number is not known, hence the floor of one
    // thread.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but comes last matches no branch and ends in the usage
        // text.
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--root") && hasValue) root = argv[++i];
        else if (!std::strcmp(argv[i], "--seed") && hasValue) seed = std::stoull(argv[++i]);
        else if (!std::strcmp(argv[i], "--threads") && hasValue) threads = std::stoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--report")) report = true;
        else return usage();
    }
    if (root.empty()) return usage();

    const auto started = std::chrono::steady_clock::now();
    try {
        levelgen::LikenessGuard guard;
        levelgen::PackBuild first = levelgen::buildPack(1, seed, threads, guard);
        levelgen::PackBuild second = levelgen::buildPack(2, seed, threads, guard);
        // Placement must come before verify, which tests the origins it assigns.
        levelgen::placeLevels(first);
        levelgen::placeLevels(second);
        // Both packs are checked before the first writeFile call, so a problem in either one
        // leaves the existing files as they were.
        const std::string problems = levelgen::verify(first) + levelgen::verify(second);
        if (!problems.empty()) {
            std::fprintf(stderr, "levelgen: %s", problems.c_str());
            return 1;
        }
        // The report goes to standard output, while errors and the closing line go to standard
        // error, so it can be redirected on its own.
        if (report) {
            levelgen::printReport(first);
            levelgen::printReport(second);
        }
        // The first failed write skips the rest, but files written before it stay replaced.
        const bool written = writeFile(root + "/levels/generated/LevPack.cpp", levelgen::packSource(first)) &&
                             writeFile(root + "/levels/generated/Lev2Pack.cpp", levelgen::packSource(second)) &&
                             writeFile(root + "/tests/data/levels.json", levelgen::packsJson(first, second));
        if (!written) {
            std::fprintf(stderr, "levelgen: cannot write under %s\n", root.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelgen: %s\n", e.what());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The 250 are the 150 levels of pack 1 and the 100 of pack 2 in the plan's block tables; a
    // change there needs a change here.
    std::fprintf(stderr, "levelgen: 250 levels written, seed %llu, %.1f s\n", static_cast<unsigned long long>(seed),
                 seconds);
    return 0;
}
