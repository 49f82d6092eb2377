#pragma once
// An isometric cube drawn with three shaded faces, the shell's own art (logo, placeholders).
#include "platform/Platform.h"

#include <cstdint>

namespace shell::art {

struct CubeColors {
    uint32_t top, left, right, edge;
};

inline constexpr CubeColors kCalmBlue{0xCFE0FF, 0x94B6F2, 0x6F94DA, 0x4F72B8};
inline constexpr CubeColors kCoral{0xFFC2AE, 0xFF8F75, 0xE96B56, 0xB94C3B};

// Half width and face height of the cube on the play board's grid.
inline constexpr double kIsoDx = 24.75;
inline constexpr double kIsoDy = 14;

// A cube whose top vertex is at (x, y); it is 2*kIsoDx wide and 4*kIsoDy tall.
void drawIsoCube(platform::Graphics& g, double x, double y, const CubeColors& colors);
// Its three faces only, `scale` times that size (icons, swatches).
void drawIsoCubeFaces(platform::Graphics& g, double x, double y, double scale,
                      const CubeColors& colors);

}  // namespace shell::art
