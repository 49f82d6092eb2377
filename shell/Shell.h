#pragma once
// The app shell: the root timeline with start-up, saved state, music and services.
//
//   shell::registerShellSymbols();            // art, symbol classes and sounds of the shell
//   auto root = platform::make<shell::MainTimeline>();   // runs start-up (frame 1)
//   runtime.setRoot(root);
//   root->setScreen(4, std::make_unique<PlayScreen>());  // screens of frames 2..8
#include "shell/MainTimeline.h"

namespace shell {

// Defines the shell's symbols (root timeline, intro logo, timeline classes, placeholders for
// panels without art) and its four sound classes. Safe to call more than once.
void registerShellSymbols();

// The store identifier handed to the rate prompt (a build setting).
const char* storeId();

}  // namespace shell
