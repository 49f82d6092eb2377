#pragma once
// Every colour the game draws with, each defined once.
#include <array>
#include <cstdint>

namespace art {

inline constexpr uint32_t kPaper = 0xFFFFFF;  // cards, discs, text on colour

// The shades of one cube: its three visible faces and its outline.
struct CubeShades {
    uint32_t top, left, right, edge;
};

// Cubes of the board.
inline constexpr CubeShades kNormalCube{0xCFE0FF, 0x94B6F2, 0x6F94DA, 0x4F72B8};
inline constexpr CubeShades kSpecialCube{0x7E9BEA, 0x4D6BD1, 0x3A55B4, 0x263C8A};
// The hammer's aim: warm faces that say "this one".
inline constexpr CubeShades kAimedCube{0xFFE6B0, 0xFFC46B, 0xF0A33F, 0xC9781E};
// A cell the hammer cannot take: a faint ghost with a red outline.
inline constexpr CubeShades kRefusedCube{kPaper, 0xF3F5FA, 0xE6EAF2, 0xE0554A};
// A lost cube fading away.
inline constexpr CubeShades kGhostCube{kPaper, 0xEAF1FF, 0xD6E3FA, 0xB5C8EE};
// The editor's cursor glass.
inline constexpr CubeShades kCursorCube{0xC9F5D4, 0x86E0A0, 0x5CC77D, 0x2E9C54};

// The master cube's colours, in the order of its colour frames (colour n is entry n - 1):
// coral, mint, sunflower, lavender, rose, slate.
inline constexpr int kMasterColorCount = 6;
inline constexpr std::array<CubeShades, kMasterColorCount> kMasterCubeColors{{
    {0xFFC2AE, 0xFF8F75, 0xE96B56, 0xB94C3B},
    {0xC4F0D2, 0x7FD39B, 0x57B77A, 0x3C8E5A},
    {0xFFE7A6, 0xF9C74F, 0xE0A82E, 0xB07F1A},
    {0xE3D2FF, 0xB99AF0, 0x9877D8, 0x6E52AE},
    {0xFFD0E2, 0xF59ABD, 0xDD739C, 0xAE4F76},
    {0xC9D1DE, 0x8391A8, 0x66748C, 0x465268},
}};
// The hero of the logo and the menus: the coral master cube.
inline constexpr CubeShades kCoralCube = kMasterCubeColors[0];
// A white cube with a warm blush (the menu's play icon).
inline constexpr CubeShades kBlushCube{kPaper, 0xFFE3DA, 0xFFD0C2, kPaper};

// Ink and paper.
inline constexpr uint32_t kInk = 0x2B3A55;        // titles, icons, shadows
inline constexpr uint32_t kInkSoft = 0x6B7A99;    // captions and hints
inline constexpr uint32_t kInkFaint = 0xA3B0C8;   // icons of closed tabs
inline constexpr uint32_t kLine = 0xC5D0E3;       // rims of discs and tiles
inline constexpr uint32_t kCardLine = 0xDCE4F3;   // rims of cards
inline constexpr uint32_t kFieldLine = 0xA9BCE0;  // the border of a text input
inline constexpr uint32_t kNight = 0x0B1220;      // the cover behind the hammer panel

// Accents. Blue in the play screens and the editor, coral in the menus.
inline constexpr uint32_t kAccentBlue = 0x5B8DEF;
inline constexpr uint32_t kAccentCoral = kCoralCube.left;
inline constexpr uint32_t kCoralDeep = kCoralCube.right;  // warnings, rims of coral buttons
inline constexpr uint32_t kCoralEdge = kCoralCube.edge;
inline constexpr uint32_t kCoralInk = 0xE2604A;  // refusals, the start marker
inline constexpr uint32_t kRefusalRed = kRefusedCube.edge;
inline constexpr uint32_t kCalm = kNormalCube.right;  // secondary buttons
inline constexpr uint32_t kCalmLight = 0xE7EFFE;
inline constexpr uint32_t kCalmPale = 0xE2E8FA;
inline constexpr uint32_t kTrack = 0xD5DEEE;  // closed tabs, tracks
inline constexpr uint32_t kGood = 0x4DB57A;
inline constexpr uint32_t kSwitchOn = 0x5DB585;
inline constexpr uint32_t kSwitchOff = 0xDCE2EC;
inline constexpr uint32_t kGold = 0xFFC84A;
inline constexpr uint32_t kTrophyGold = 0xE3AB36;
inline constexpr uint32_t kLockGold = 0xC9962E;
inline constexpr uint32_t kNotice = 0xFFF1C9;
inline constexpr uint32_t kNoticeLine = 0xF0C75E;
inline constexpr uint32_t kNoticeLineSoft = 0xF2D48A;
inline constexpr uint32_t kWarmCard = 0xFFF8EC;   // the hammer's help card
inline constexpr uint32_t kCoralPale = 0xFFE3D9;  // the disc behind the make-a-level icon

// The master cube's face and the tools.
inline constexpr uint32_t kFaceInk = 0x3A2626;  // eyes and mouth
inline constexpr uint32_t kBlush = 0xFF6F73;    // cheeks
inline constexpr uint32_t kDizzy = 0x8FA5D4;    // the lines of a dizzy master cube
inline constexpr uint32_t kCrack = 0x7A4A12;
inline constexpr uint32_t kHammerHandle = 0xC58F5E;
inline constexpr uint32_t kHammerHead = kMasterCubeColors[5].right;

// The backdrop: a warm-to-cool gradient with soft glows.
inline constexpr uint32_t kBackdropTop = 0xFFF6EA;
inline constexpr uint32_t kBackdropBottom = 0xE4EDFF;
inline constexpr uint32_t kGlowPeach = 0xFFD9C4;
inline constexpr uint32_t kGlowSky = 0xD3E2FF;
inline constexpr uint32_t kGlowPaleSky = 0xD9E8FF;
inline constexpr uint32_t kGlowApricot = 0xFFE2CF;
inline constexpr uint32_t kGlowSalmon = 0xFFDCCB;
inline constexpr uint32_t kGlowCornflower = 0xD6E4FF;
inline constexpr uint32_t kGlowIce = 0xDDE9FF;

// The board's floor, its panels and the level card.
inline constexpr uint32_t kFloor = 0xEEF3FC;
inline constexpr uint32_t kFloorLine = 0xC9D6EE;
inline constexpr uint32_t kGridLine = 0xD7E1F3;
inline constexpr uint32_t kCardTop = 0xFFFDF9;
inline constexpr uint32_t kCardBottom = 0xF3F7FF;

// The menu's big play disc.
inline constexpr uint32_t kDiscRim = 0xE3EAF8;
inline constexpr uint32_t kDiscMiddle = 0xFDFDFF;
inline constexpr uint32_t kDiscOuter = 0xF1F5FD;

// Stand-in art, shown until a screen's own drawings exist.
inline constexpr uint32_t kStandInCard = 0xF4F7FC;
inline constexpr uint32_t kStandInPanel = 0xF1F5FC;
inline constexpr uint32_t kStandInDot = 0x9DB4DB;
inline constexpr std::array<uint32_t, kMasterColorCount> kStandInColors{
    kAccentCoral, kAccentBlue, 0x6CC68A, 0xF5C24B, 0xB07BE0, 0x4A5568};

// The shades of master cube colour n (1..6); other values give colour 1.
constexpr const CubeShades& masterCubeColor(int n) {
    return kMasterCubeColors[n >= 1 && n <= kMasterColorCount ? n - 1 : 0];
}
// One flat colour that stands for colour n on a swatch or a map.
constexpr uint32_t masterSwatch(int n) { return masterCubeColor(n).left; }

}  // namespace art
