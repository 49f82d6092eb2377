#pragma once
// A benchmark whose work did not happen (a card refused, a picture not read, a level not opened)
// ends with an error in place of a figure. The benchmarks' own main (bench_main.cpp) then exits
// with 1, even when only aggregates are shown (Google Benchmark shows no aggregate of a failed
// run, nor the run itself).
#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// When `happened` is false: ends the benchmark with `what` as its error, tells it on stderr and
// has the run exit with 1. Returns `happened`. Inside the timed loop, break when it is false.
bool workDone(benchmark::State& state, bool happened, const std::string& what);

// Errors told so far in this run.
int errorsTold();

}  // namespace bench
