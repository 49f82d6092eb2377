#pragma once
// The smallest art that lets the board run in tests while a symbol's real art is missing: every
// class, frame and child the board's code addresses, drawn as plain boxes.
namespace board::testing {

// Defines a stand-in for each board symbol that has no art yet. Safe to call more than once.
void defineStandInArt();

}  // namespace board::testing
