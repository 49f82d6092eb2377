#pragma once
// Cube symbols of the board drawn the shell's way, for the level select's preview while the
// board's own art is not registered (the board's art replaces them).
namespace shell::art {

void registerCubeStandIns();

}  // namespace shell::art
