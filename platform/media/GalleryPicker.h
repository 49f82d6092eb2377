#pragma once
// The gallery's picker overlay: a dimmed backdrop, a card with the pictures as thumbnails (newest
// first, nine to a page) and a cancel button. Picking or cancelling closes it.
#include "platform/display/Shapes.h"
#include "platform/display/Stage.h"
#include "platform/media/GalleryFiles.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kGalleryPickerName = "galleryPicker";
inline constexpr double kThumbnailWaitMs = 3000;

struct GalleryPickerChoice {
    std::function<void(const PictureFile&)> onPick;
    std::function<void()> onCancel;
};

// What the picker tells in place of pictures when the folder could not be read.
std::string galleryFolderProblem(int error);

// Puts the picker on the stage as a dialog (see DialogQueue: at once, or after the dialog up now)
// with the pictures listed; a folder that could not be read is told. Thumbnails are named
// "photo<i>" (i counts from the newest picture), the buttons "cancel", "newer" and "older" (with
// more than one page; shown unavailable where there is no page to go to). Each thumbnail is read
// off the main thread, where the folder was listed (GalleryListing::picture), as a pick is: it
// shows three dots (a child "loading") until its picture (a child "picture") or a question mark
// arrives on a later frame; one whose picture has not come kThumbnailWaitMs after its page was
// shown says so instead of its dots (a child "slow", until the picture comes), and is picked as
// any other.
SpritePtr showGalleryPicker(Stage& stage, GalleryListing listing, GalleryPickerChoice choice);

}  // namespace platform
