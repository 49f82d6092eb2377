#pragma once
// The colours of the board's cubes, shared with every screen that shows them: the colour
// choice of the menu offers the six master cube colours in this order (colour n is entry n - 1).
#include <array>
#include <cstdint>

namespace board::art {

// The shades of one cube: its three visible faces and its outline.
struct CubeShades {
    uint32_t top, left, right, edge;
};

inline constexpr CubeShades kNormalCube{0xCFE0FF, 0x94B6F2, 0x6F94DA, 0x4F72B8};
inline constexpr CubeShades kSpecialCube{0x7E9BEA, 0x4D6BD1, 0x3A55B4, 0x263C8A};

inline constexpr int kMasterColorCount = 6;
// Coral, mint, sunflower, lavender, rose, slate.
inline constexpr std::array<CubeShades, kMasterColorCount> kMasterCubeColors{{
    {0xFFC2AE, 0xFF8F75, 0xE96B56, 0xB94C3B},
    {0xC4F0D2, 0x7FD39B, 0x57B77A, 0x3C8E5A},
    {0xFFE7A6, 0xF9C74F, 0xE0A82E, 0xB07F1A},
    {0xE3D2FF, 0xB99AF0, 0x9877D8, 0x6E52AE},
    {0xFFD0E2, 0xF59ABD, 0xDD739C, 0xAE4F76},
    {0xC9D1DE, 0x8391A8, 0x66748C, 0x465268},
}};

// The shades of master cube colour n (1..6); other values give colour 1.
constexpr const CubeShades& masterCubeColor(int n) {
    return kMasterCubeColors[n >= 1 && n <= kMasterColorCount ? n - 1 : 0];
}

// One flat colour that stands for colour n on a swatch or a map.
constexpr uint32_t masterSwatch(int n) { return masterCubeColor(n).left; }

}  // namespace board::art
