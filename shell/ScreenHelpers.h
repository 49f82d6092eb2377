#pragma once
// Small helpers the shell's screens share: named children, saved keys, callbacks that outlive
// nothing.
#include "platform/Platform.h"
#include "game/Game.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace shell::screen {

// A child clip the art must provide; a missing one ends the calling handler with an error.
inline platform::MovieClipPtr clip(const platform::DisplayObjectPtr& parent,
                                   const std::string& name) {
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(parent);
    if (!container) throw std::runtime_error("no container to find " + name + " in");
    auto child = std::dynamic_pointer_cast<platform::MovieClip>(container->requireChild(name));
    if (!child) throw std::runtime_error(name + " is not a clip");
    return child;
}

template <class T>
T& need(const std::shared_ptr<T>& object, const char* name) {
    if (!object) throw std::runtime_error(std::string("the art has no ") + name);
    return *object;
}

// The saved record, to read (game::Progress writes it); the store is opened by start-up.
inline const platform::Value& saved(game::Game& root) {
    return root.saved.data();
}

// Parks a panel that must take no touches (touches pass through it), or opens it again.
inline void acceptTouches(platform::DisplayObjectContainer& panel, bool accept) {
    panel.setMouseEnabled(accept);
    panel.setMouseChildren(accept);
}

}  // namespace shell::screen
