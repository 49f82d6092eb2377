#pragma once
// Diagnostic output of the game: one line per call, to standard error unless redirected.
#include <functional>
#include <sstream>
#include <string>

namespace platform {

void traceLine(const std::string& line);
// Tests capture traces by installing a sink; an empty function restores standard error.
void setTraceSink(std::function<void(const std::string&)> sink);

template <class... A>
void trace(const A&... parts) {
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : " ") << parts, first = false), ...);
    traceLine(out.str());
}

}  // namespace platform
