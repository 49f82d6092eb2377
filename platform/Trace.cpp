#include "platform/Trace.h"

#include "platform/RunContext.h"

#include <cstdio>
#include <stdexcept>

namespace platform {
namespace {
struct TraceSink {
    std::function<void(const std::string&)> fn;
};
}  // namespace

void traceLine(const std::string& line) {
    // A line from another thread goes to the standard error (the sink belongs to the run).
    if (RunContext* run = RunContext::current(); run && run->onItsThread()) {
        if (auto* sink = run->peek<TraceSink>(); sink && sink->fn) {
            sink->fn(line);
            return;
        }
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void setTraceSink(std::function<void(const std::string&)> s) {
    runState<TraceSink>("setTraceSink").fn = std::move(s);
}

}  // namespace platform
