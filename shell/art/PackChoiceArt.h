#pragma once
// The pack choice's art: the panel with the two pack cards and the close button, and the notice
// that the second pack is still locked. The second pack's card shows frame 1 while the pack is
// locked and frame 2 once it is open.
namespace shell::art {

inline constexpr int kPackLockedFrame = 1, kPackOpenFrame = 2;
// The pill under a pack's name ("play", or "locked"), in the card's space.
inline constexpr double kPackPillX = -14, kPackPillY = 32, kPackPillW = 104, kPackPillH = 34;

void registerPackChoiceArt();

}  // namespace shell::art
