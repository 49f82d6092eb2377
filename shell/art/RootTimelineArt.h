#pragma once
// The root timeline's eight frames and the instances laid out on each.
namespace shell::art {

inline constexpr const char* kRootSymbol = "MainTimeline";

// Defines the root timeline and placeholder art for the screens' panels that have none yet.
void registerRootTimelineArt();

}  // namespace shell::art
