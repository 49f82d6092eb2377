#pragma once
// Colours and small drawing helpers shared by the editor's symbols, in the intro logo's style.
#include "platform/Platform.h"
#include "shell/art/IsoCube.h"

#include <string>

namespace editor::art {

inline constexpr uint32_t kInk = 0x2B3A55;       // titles and numbers
inline constexpr uint32_t kSoftInk = 0x6B7A99;   // hints
inline constexpr uint32_t kAccent = 0x5B8DEF;    // buttons, open tabs
inline constexpr uint32_t kTrack = 0xD5DEEE;     // closed tabs, tracks
inline constexpr uint32_t kCoralInk = 0xE2604A;  // refusals, the start marker

inline constexpr shell::art::CubeColors kNormalCube = shell::art::kCalmBlue;
inline constexpr shell::art::CubeColors kSpecialCube{0x7E9BEA, 0x4D6BD1, 0x3A55B4, 0x263C8A};  // the board's
inline constexpr shell::art::CubeColors kCursorCube{0xC9F5D4, 0x86E0A0, 0x5CC77D, 0x2E9C54};

// The logo's soft background: a warm-to-cool gradient with a few glows.
void drawSoftBackground(platform::Graphics& g, double width, double height);
// A round button face centred on the origin.
void drawDisc(platform::Graphics& g, double radius, uint32_t color = 0xFFFFFF);
// A centred line of text whose box is `width` wide, its top at y.
void drawLabel(platform::Graphics& g, const std::string& text, double cx, double y, double width,
               double size, uint32_t color = kInk, bool bold = false);
// Where a board's cells lie on a page: its container's place and scale, the grid origin inside
// the container and the grid's steps.
struct BoardPlace {
    double x, y, scale;
    double originX, originY;
    double dx, dy;
};
// The ground under the board's 8 x 8 cells, with its grid lines.
void drawBoardFloor(platform::Graphics& g, const BoardPlace& at);
// The ring that grows and fades when a button is pressed (frames 1..n play it).
platform::SymbolDef pressEffect(const std::string& className, double radius);

}  // namespace editor::art
