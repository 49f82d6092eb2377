#pragma once
// The editor's symbols, drawn in code: the editor clip with its four pages, its buttons, tabs
// and text fields, the grid cell, and the share card.
namespace editor::art {

inline constexpr const char* kEditorClip = "Symbol34cc\xC4\xB1\xC4\xB1s_216";
inline constexpr const char* kGridCube = "griKupp";
inline constexpr const char* kCard = "editorShareCard";

// The card in its own space; the saved image has this size.
inline constexpr double kCardWidth = 640;
inline constexpr double kCardHeight = 880;
// The white tile under the code: its left edge and the width of its line.
inline constexpr double kCodeTileX = 222;
inline constexpr double kCodeTileLine = 1.5;
// The column of text left of the tile (the title, the directions under it): its left and right
// ends, the right one as far from the tile's line as the tile's top is from the card's edge.
inline constexpr double kCardTextLeft = 30;
inline constexpr double kCardTextRight = 208;
// The card's title: its largest and smallest size (a long name of wide letters is set smaller
// so that the whole name fits its box).
inline constexpr double kCardTitleSize = 30;
inline constexpr double kCardTitleSmallest = 12;
// The hint line over the board pages: its size, and the smallest a long message is set at.
inline constexpr double kHintSize = 16;
inline constexpr double kHintSmallest = 11;
// Most characters of a level name (the largest card must fit the QR code).
inline constexpr int kMaxNameChars = 24;

// Defines every editor symbol. Safe to call more than once.
void registerEditorArt();

// Symbol groups, each defined by its own file.
void registerGridCubeArt();
void registerCardArt();
void registerButtonArt();
void registerTextFieldClasses();

}  // namespace editor::art
