#pragma once
// The game's root object. Called once at start-up, after the runtime exists and the data folders
// are set, so the root can open its saved state and sounds while it is constructed.
#include "platform/Platform.h"

platform::DisplayObjectPtr makeGameRoot();
