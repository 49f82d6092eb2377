#pragma once
// The pack choice's art: the panel with the two pack cards and the close button, and the notice
// that the second pack is still locked.
namespace shell::art {

void registerPackChoiceArt();

}  // namespace shell::art
