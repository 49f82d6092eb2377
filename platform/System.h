#pragma once
// Process-level calls of the runtime.

namespace platform::System {

// Memory is reference counted here; a collection request has nothing to do.
inline void gc() {}

}  // namespace platform::System
