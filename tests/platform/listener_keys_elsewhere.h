#pragma once
#include "platform/events/EventDispatcher.h"

// A tagged key made in another translation unit.
platform::ListenerKey keyBuiltElsewhere(const platform::EventDispatcher* owner, const char* tag);
