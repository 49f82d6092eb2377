#pragma once
// The six colours of the master cube, in the order of its colour frames (1..6); the colour
// swatches and the colour item show the same ones.
#include "shell/art/IsoCube.h"

#include <array>

namespace shell::art {

inline constexpr std::array<CubeColors, 6> kMasterColors = {{
    {0xFFC2AE, 0xFF8F75, 0xE96B56, 0xB94C3B},  // coral
    {0xC9F0D8, 0x84D4A4, 0x5DB585, 0x3F8A61},  // mint
    {0xFFE9A8, 0xF9CB5A, 0xE3AB36, 0xAD7F1F},  // sunflower
    {0xE3D2FA, 0xB994EC, 0x9870D6, 0x6F4FA8},  // lavender
    {0xBDEDEE, 0x6FCBD0, 0x45A8B0, 0x2F7D84},  // teal
    {0xD5DCE8, 0x8D9AB3, 0x6A7892, 0x4A5568},  // slate
}};

inline constexpr CubeColors kSpecialCube{0xFFF0C2, 0xF7CF6B, 0xE2AE43, 0xB0842C};

}  // namespace shell::art
