#pragma once
// Hands a card to the photo gallery: asks for access and waits for the answer, then adds the
// picture; the gallery's answer is reported once. A save that failed can be tried again.
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <string>

namespace editor {

class GallerySave {
public:
    // What the player is told when the picture was stored.
    static constexpr const char* kStored = "Level is saved to photo gallery.";

    // Told the text to show and whether the picture was stored.
    using Report = std::function<void(const std::string& text, bool stored)>;

    explicit GallerySave(Report report);
    ~GallerySave();

    // Whether this device can add pictures to its gallery.
    static bool supported();
    // Starts a save unless one is under way; the picture is made once access is granted.
    void save(std::function<platform::BitmapDataPtr()> makePicture);
    bool busy() const { return busy_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Report report_;
    bool busy_ = false;
};

}  // namespace editor
