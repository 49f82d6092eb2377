// A drawn text as a player reads it.
#pragma once

#include <string>

// Without the marks of the places a line may or may not break, and with its spaces that do not
// break as spaces.
inline std::string asRead(std::string text) {
    for (const std::string mark : {"\u200B", "\u2060"})
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, mark.size());
    const std::string noBreakSpace = "\u00A0";
    for (size_t at; (at = text.find(noBreakSpace)) != std::string::npos;)
        text.replace(at, noBreakSpace.size(), " ");
    return text;
}
