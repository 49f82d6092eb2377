#pragma once
// The shell's one look: the backdrop, colours and the small parts that buttons are made of.
#include "board/art/CubeColors.h"
#include "platform/display/Graphics.h"
#include "platform/display/Symbol.h"
#include "shell/art/IsoCube.h"

#include <string>

namespace shell::art {

inline constexpr uint32_t kInk = 0x2B3A55;       // titles and icons
inline constexpr uint32_t kMutedInk = 0x6B7A99;  // captions
inline constexpr uint32_t kCard = 0xFFFFFF;
inline constexpr uint32_t kCardLine = 0xDCE4F3;
inline constexpr uint32_t kAccent = 0xFF8F75;     // the hero's coral: the main action
inline constexpr uint32_t kAccentDark = 0xE96B56;
inline constexpr uint32_t kCalm = 0x6F94DA;       // secondary buttons
inline constexpr uint32_t kCalmLight = 0xE7EFFE;
inline constexpr uint32_t kNotice = 0xFFF1C9;

// Soft gradient with a few glows over the whole stage.
void drawBackdrop(platform::Graphics& g);

// A round button face centred on the origin with a soft drop shadow.
void drawRoundFace(platform::Graphics& g, double r, uint32_t fill, uint32_t ring);
// A card with rounded corners and a soft drop shadow; (x, y) is its top-left corner.
void drawCard(platform::Graphics& g, double x, double y, double w, double h, uint32_t fill,
              uint32_t line);
void drawPlayTriangle(platform::Graphics& g, double cx, double cy, double size, uint32_t color);
void drawCross(platform::Graphics& g, double size, double width, uint32_t color);
void drawChevron(platform::Graphics& g, double cx, double cy, double size, bool right,
                 uint32_t color);
// The board's shades of a cube, for the shell's drawings.
constexpr CubeColors shades(const board::art::CubeShades& s) {
    return {s.top, s.left, s.right, s.edge};
}
inline constexpr CubeColors kNormalCube = shades(board::art::kNormalCube);
inline constexpr CubeColors kSpecialCube = shades(board::art::kSpecialCube);
// Master cube colour n (1..6), in the order of its colour frames.
constexpr CubeColors masterColor(int n) { return shades(board::art::masterCubeColor(n)); }

// An isometric cube centred on (cx, cy), `scale` times the board's cube.
void drawMiniCube(platform::Graphics& g, double cx, double cy, double scale,
                  const CubeColors& colors);
// Centred text in a box `width` wide whose top is at y.
void drawLabel(platform::Graphics& g, const std::string& text, double y, double width,
               double size, uint32_t color, bool bold = true);

// A press effect for a button of radius r: a ring that swells and fades over frames 1..15 and
// rests empty on frame 16. Placed at rest with kPressRest; played with gotoAndPlay(1) or (2).
inline constexpr int kPressRest = 16;
void definePressRing(const std::string& className, double r, uint32_t color);
// The same for a card w by h (centred).
void definePressCard(const std::string& className, double w, double h, uint32_t color);

// A hint that bobs gently on a 60-frame loop; its drawing is the child "bubble".
void defineBobbing(const std::string& className, const std::string& childSymbol);

// Defines a symbol unless art of that name exists (a later, fuller drawing may replace it).
void defineOnce(platform::SymbolDef def);

}  // namespace shell::art
