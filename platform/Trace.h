#pragma once
// Diagnostic output of the game: one line per call, to standard error unless the run redirects it.
#include <functional>
#include <sstream>
#include <string>

namespace platform {

void traceLine(const std::string& line);
// Sends this run's traces to `sink` (an empty function restores standard error); the sink ends
// with the run. Throws std::logic_error when no run is live.
void setTraceSink(std::function<void(const std::string&)> sink);

template <class... A>
void trace(const A&... parts) {
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : " ") << parts, first = false), ...);
    traceLine(out.str());
}

}  // namespace platform
