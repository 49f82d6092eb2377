#pragma once
// The title of the shared-level screen: a line of its own ("level by") and the card's name, kept
// readable and inside the title's box whatever the card holds.
#include <string>
#include <string_view>

namespace platform {
class TextField;
}

namespace board {

// Marks stacked over or under one code point at most; marks stacked beyond these are dropped.
inline constexpr int kMostStackedMarks = 2;
// Code points one character keeps at most (the longest emoji sequences take 11); the rest of a
// longer one (a flood of joined emoji, spacing marks or jamo) is dropped, so that every
// character of a name is short enough to fit the title's line.
inline constexpr int kMostCodePointsInACharacter = 16;

// The name as running text: line breaks, tabs and other control characters become spaces, a run
// of spaces one space, with none at the ends; each code point keeps at most `mostMarks` of the
// marks stacked on it, and each character at most kMostCodePointsInACharacter code points.
// Malformed UTF-8 reads as U+FFFD.
std::string readableName(std::string_view name, int mostMarks = kMostStackedMarks);

// Sets `title` to `heading` followed by the readable name: the whole name where the text fits the
// field's box, else as much of it as fits, cut between whole characters, followed by "…". Where
// stacked marks would draw outside the name's lines they are cut to fewer.
void showTitle(platform::TextField& title, std::string_view heading, std::string_view name);

}  // namespace board
