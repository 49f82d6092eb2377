#include "app/GameRoot.h"

#include "app/PlaceholderRoot.h"

platform::DisplayObjectPtr makeGameRoot() { return platform::make<app::PlaceholderRoot>(); }
