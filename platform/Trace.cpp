#include "platform/Trace.h"

#include <cstdio>

namespace platform {
namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
}  // namespace

void traceLine(const std::string& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void setTraceSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

}  // namespace platform
