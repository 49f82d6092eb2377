#pragma once
// What the program's main uses to run the game: the window and headless backends, and the data
// folders of a run.
#include "platform/backend/Headless.h"
#include "platform/backend/Services.h"
#include "platform/backend/SdlWindow.h"
#include "platform/backend/StartRefusal.h"
