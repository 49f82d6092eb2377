// The main of every Google Benchmark here: Google Benchmark's own, but a run in which a benchmark
// ended with an error (see WorkDone.h) exits with 1, so no script takes a figure from it.
#include "bench/WorkDone.h"

#include <atomic>
#include <cstdio>

namespace bench {

namespace {
std::atomic<int> g_errors{0};
}  // namespace

bool workDone(benchmark::State& state, bool happened, const std::string& what) {
    if (happened) return true;
    ++g_errors;
    std::fprintf(stderr, "error: %s\n", what.c_str());
    state.SkipWithError(what.c_str());
    return false;
}

int errorsTold() { return g_errors.load(); }

}  // namespace bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::errorsTold() > 0 ? 1 : 0;
}
