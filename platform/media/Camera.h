#pragma once
// The device camera. These machines have none: isSupported() is false, so callers skip the
// preview and tell the player.
namespace platform {

class Camera {
public:
    static bool isSupported() { return false; }
};

}  // namespace platform
