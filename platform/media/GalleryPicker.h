#pragma once
// The gallery's picker overlay: a dimmed backdrop, a card with the pictures as thumbnails (newest
// first, nine to a page) and a cancel button. Picking or cancelling closes it.
#include "platform/display/Shapes.h"
#include "platform/display/Stage.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace platform {

inline constexpr const char* kGalleryPickerName = "galleryPicker";

struct GalleryPickerChoice {
    std::function<void(const std::filesystem::path&)> onPick;
    std::function<void()> onCancel;
};

// Adds the picker as the stage's top child. Thumbnails are named "photo<i>" (i counts from the
// newest picture), the buttons "cancel", "newer" and "older". Each thumbnail is read off the
// main thread: it shows three dots (a child "loading") until its picture (a child "picture") or a
// question mark arrives on a later frame.
SpritePtr showGalleryPicker(Stage& stage, std::vector<std::filesystem::path> pictures,
                            GalleryPickerChoice choice);

}  // namespace platform
