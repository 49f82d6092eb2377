/*
 * Builds the dialog in which a player picks one picture from a gallery listing. showGalleryPicker
 * moves the listing and the callbacks into a shared state, and buildCard draws one page of it onto
 * the backdrop, once at the start and again from scratch for every page turn. The backdrop's touch
 * listener owns that state, while tiles, buttons and the state's own link to the overlay hold weak
 * references, so nothing owns itself in a circle. Thumbnails are read in the background and find
 * their tile through a weak pointer, so a result for a tile already gone is dropped. A pick or a
 * cancel closes the overlay first and then calls the caller back.
 */
#include "platform/media/GalleryPicker.h"

#include "platform/Runtime.h"
#include "platform/render/Bitmap.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/PictureReads.h"
#include "platform/services/DialogQueue.h"
#include "platform/services/Overlay.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

namespace platform {

namespace {

constexpr uint32_t kTitle = 0x2B3A55, kBody = 0x4A5568, kTile = 0xE6ECF5;
constexpr int kColumns = 3, kPerPage = 9;
// The grid is 3 * 128 + 2 * 12 = 408 wide, which is just the card's 440 less 16 of padding on each
// side. A change to one of these sizes, or to kColumns, shifts the margins worked out in
// buildCard.
constexpr double kCardWidth = 440, kPadding = 16, kTileSide = 128, kGap = 12, kButtonHeight = 48;

// Shared by the listeners of one picker and kept across page turns, while the card and its tiles
// are made anew.
struct PickerState {
    GalleryListing listing;
    GalleryPickerChoice choice;
    // Counts from 0; the note on the card shows it plus one.
    int page = 0;
    // Weak because the overlay's backdrop listener holds this state strongly; a strong pointer
    // here would keep both alive for ever.
    std::weak_ptr<Sprite> overlay;
};

// Calls neither callback. Listeners lock the state before calling this and use that pointer
// afterwards, since closing may drop the overlay's hold on it.
void closePicker(const std::shared_ptr<PickerState>& state) {
    closeOverlay(state->overlay.lock());
}

// A button of the overlay style; one without an action is shown unavailable.
SpritePtr makeButton(const std::string& name, const std::string& label, double x, double y,
                     double w, bool primary, std::function<void()> action) {
    auto button = makeOverlayButton(label, x, y, w, primary);
    button->setName(name);
    // An empty function is how buildCard's turn reports that there is no such page; such a button
    // gets no listener, so the empty function is never called.
    if (!action) {
        showUnavailable(*button);
        return button;
    }
    button->addEventListener(TouchEvent::TOUCH_BEGIN, ListenerKey::tagged(button.get(), "press"),
                             [action = std::move(action)](Event& e) {
                                 // Keeps the touch from going on to the backdrop's own listener.
                                 e.stopPropagation();
                                 action();
                             });
    return button;
}

// Tells on the tile, in place of its dots, that its picture is slow to come.
void showSlow(Sprite& tile) {
    auto loading = tile.getChildByName("loading");
    // No dots means the picture or its question mark has come, or the tile already says it is
    // slow, so there is nothing to replace.
    if (!loading) return;
    tile.removeChild(loading.get());
    auto slow = make<Shape>();
    slow->setName("slow");
    slow->graphics().drawText({.text = "Slow to read",
                               .x = 4,
                               .y = kTileSide / 2 - 10,
                               .width = kTileSide - 8,
                               .size = 15,
                               .color = kBody,
                               .align = TextRun::Align::Center});
    tile.addChild(slow);
}

// Shows the picture in its tile, or a question mark when it cannot be read; a file whose read
// hangs leaves the tile as it is.
void fillThumbnail(Sprite& tile, const Thumbnail& read) {
    if (read.hangs) return;
    const BitmapDataPtr& thumbnail = read.bitmap;
    // Which of the two is there depends on whether the read outlasted kThumbnailWaitMs; each is
    // looked for and removed if found.
    for (const char* waiting : {"loading", "slow"})
        if (auto shown = tile.getChildByName(waiting)) tile.removeChild(shown.get());
    if (!thumbnail) {
        tile.graphics().drawText({.text = "?",
                                  .x = 0,
                                  .y = kTileSide / 2 - 20,
                                  .width = kTileSide,
                                  .size = 32,
                                  .color = kBody,
                                  .bold = true,
                                  .align = TextRun::Align::Center});
        return;
    }
    const double inner = kTileSide - 12;
    // The smaller ratio fits both sides into 116, leaving at least 6 around the picture. One of
    // 232 by 116 gets min(0.5, 1) = 0.5, is shown 116 by 58 and stands at x 6, y 35. A picture
    // smaller than 116 both ways is enlarged.
    const double s = std::min(inner / thumbnail->width(), inner / thumbnail->height());
    auto picture = make<Bitmap>(thumbnail, Bitmap::PixelSnapping::Never, true);
    picture->setName("picture");
    picture->setScaleX(s);
    picture->setScaleY(s);
    picture->setX((kTileSide - thumbnail->width() * s) / 2);
    picture->setY((kTileSide - thumbnail->height() * s) / 2);
    tile.addChild(picture);
}

// The index counts through the whole listing, not the page: the first tile of the second page is
// "photo9".
SpritePtr makeThumbnail(const std::shared_ptr<PickerState>& state, int index, double x, double y) {
    auto tile = make<Sprite>();
    tile->setName("photo" + std::to_string(index));
    tile->setX(x);
    tile->setY(y);
    auto& g = tile->graphics();
    g.beginFill(kTile);
    g.drawRoundRect(0, 0, kTileSide, kTileSide, 12);
    g.endFill();
    // Three dots while the picture is read off the main thread.
    auto loading = make<Shape>();
    loading->setName("loading");
    loading->graphics().beginFill(kBody, 0.45);
    for (int i = -1; i <= 1; ++i)
        loading->graphics().drawCircle(kTileSide / 2 + i * 14, kTileSide / 2, 4);
    loading->graphics().endFill();
    tile->addChild(loading);
    // Copied into both lambdas, so the worker never touches the picker's state and the pick hands
    // over the same file the thumbnail was read from.
    const PictureFile file = state->listing.picture(std::size_t(index));
    std::weak_ptr<Sprite> weakTile = tile;
    runInBackground(
        weakTile, [file] { return readThumbnail(file); },
        [weakTile](const Thumbnail& thumbnail) {
            if (auto t = weakTile.lock()) fillThumbnail(*t, thumbnail);
        });
    std::weak_ptr<PickerState> weak = state;
    tile->addEventListener(TouchEvent::TOUCH_BEGIN, ListenerKey::tagged(tile.get(), "pick"),
                           [weak, file](Event& e) {
                               e.stopPropagation();
                               // The locked pointer keeps the choice alive through closePicker, so
                               // onPick can still be called after it.
                               auto s = weak.lock();
                               if (!s) return;
                               closePicker(s);
                               if (s->choice.onPick) s->choice.onPick(file);
                           });
    return tile;
}

// Draws the state's current page in place of whatever the overlay shows. The turn buttons keep a
// reference to the stage, so it must outlive the overlay.
void buildCard(const std::shared_ptr<PickerState>& state, Sprite& overlay, const Stage& stage) {
    while (overlay.numChildren() > 0) overlay.removeChildAt(0);
    const int count = int(state->listing.pictures.size());
    // Rounds up, so 10 pictures make (10 + 8) / 9 = 2 pages. An empty listing still counts as one
    // page, which keeps the clamp's upper bound from falling below 0.
    const int pages = std::max(1, (count + kPerPage - 1) / kPerPage);
    state->page = std::clamp(state->page, 0, pages - 1);
    // The last page may be short: with 10 pictures the second page starts at 9 and shows 1.
    const int first = state->page * kPerPage, shown = std::min(kPerPage, count - first);
    // Every page is as tall as the first, so a short last page keeps its buttons in place.
    const int rows = (std::min(kPerPage, count) + kColumns - 1) / kColumns;

    const double titleHeight = 34, noteHeight = 26;
    // With no pictures the formula would give -12, so a fixed height makes room for the message
    // instead. A full page gives 3 * 128 + 2 * 12 = 408, and the card is then 560 tall.
    const double gridHeight = count == 0 ? 60 : rows * kTileSide + (rows - 1) * kGap;
    const double height =
        kPadding + titleHeight + noteHeight + gridHeight + kGap + kButtonHeight + kPadding;

    auto card = makeOverlayCard(stage, kCardWidth, height);
    auto& g = card->graphics();
    g.drawText({.text = "Choose a picture",
                .x = kPadding,
                .y = kPadding,
                .width = kCardWidth - 2 * kPadding,
                .size = 24,
                .color = kTitle,
                .bold = true,
                .align = TextRun::Align::Center});
    std::string note = count == 0   ? ""
                       : count == 1 ? "1 picture"
                                    : std::to_string(count) + " pictures, newest first";
    // An error with some pictures means a partial listing and is added to the note; with none, the
    // message in the grid's place tells it.
    if (state->listing.error && count > 0) note += ", not all could be listed";
    if (pages > 1)
        note += " (page " + std::to_string(state->page + 1) + " of " + std::to_string(pages) + ")";
    g.drawText({.text = note,
                .x = kPadding,
                .y = kPadding + titleHeight,
                .width = kCardWidth - 2 * kPadding,
                .size = 15,
                .color = kBody,
                .align = TextRun::Align::Center});
    const double gridTop = kPadding + titleHeight + noteHeight;
    if (count == 0)
        g.drawText({.text = state->listing.error ? galleryFolderProblem(state->listing.error)
                                                : "No pictures in the gallery yet.",
                    .x = kPadding, .y = gridTop + 16,
                    .width = kCardWidth - 2 * kPadding, .size = 18, .color = kBody,
                    .align = TextRun::Align::Center});
    const double gridLeft = (kCardWidth - (kColumns * kTileSide + (kColumns - 1) * kGap)) / 2;
    // Weak, so the frame listener below does not keep tiles alive after their card is replaced.
    std::vector<std::weak_ptr<Sprite>> tiles;
    for (int i = 0; i < shown; ++i) {
        auto tile = makeThumbnail(state, first + i, gridLeft + (i % kColumns) * (kTileSide + kGap),
                                  gridTop + (i / kColumns) * (kTileSide + kGap));
        tiles.push_back(tile);
        card->addChild(tile);
    }
    // The tiles whose pictures have not come after a while say so (they may be picked all the
    // same).
    if (shown > 0) {
        std::weak_ptr<Sprite> weakCard = card;
        card->addEventListener(
            Event::ENTER_FRAME, ListenerKey::tagged(card.get(), "slow tiles"),
            [weakCard, tiles, since = getTimer()](Event&) {
                auto c = weakCard.lock();
                // The time is taken when the card is built, so each page turn starts a new wait.
                if (!c || getTimer() - since < kThumbnailWaitMs) return;
                for (const auto& weakTile : tiles)
                    if (auto tile = weakTile.lock()) showSlow(*tile);
                // One pass is enough: each tile still showing dots has been changed, and the rest
                // need nothing.
                c->removeEventListener(Event::ENTER_FRAME,
                                       ListenerKey::tagged(c.get(), "slow tiles"));
            });
    }

    std::weak_ptr<PickerState> weak = state;
    const double buttonsTop = height - kPadding - kButtonHeight;
    // A turn to the page `delta` away; none where there is no such page.
    const auto turn = [&](int delta) -> std::function<void()> {
        // Only the target page is worked out now; the returned action sets it when pressed and
        // rebuilds the card, new turn buttons included.
        const int to = state->page + delta;
        if (to < 0 || to >= pages) return nullptr;
        return [weak, to, &stage] {
            auto s = weak.lock();
            if (!s) return;
            auto o = s->overlay.lock();
            if (!o) return;
            s->page = to;
            buildCard(s, *o, stage);
        };
    };
    const double w = kCardWidth - 2 * kPadding;
    // With pages, the buttons that turn them stand on both sides of the cancel button.
    const double small = pages > 1 ? (w - 2 * kGap) / 4 : 0;
    if (pages > 1) {
        card->addChild(makeButton("newer", "Newer", kPadding, buttonsTop, small, false, turn(-1)));
        card->addChild(makeButton("older", "Older", kCardWidth - kPadding - small, buttonsTop,
                                  small, false, turn(1)));
    }
    // With pages, w is 408 and the side buttons are (408 - 24) / 4 = 96 wide, so Cancel is inset
    // by 108 and is 192 wide. Without them it takes the full 408.
    const double beside = pages > 1 ? small + kGap : 0;
    card->addChild(makeButton("cancel", "Cancel", kPadding + beside, buttonsTop, w - 2 * beside,
                              true, [weak] {
                                  auto s = weak.lock();
                                  if (!s) return;
                                  closePicker(s);
                                  if (s->choice.onCancel) s->choice.onCancel();
                              }));
    overlay.addChild(card);
}

}  // namespace

std::string galleryFolderProblem(int error) {
    return error == EACCES || error == EPERM ? "The gallery folder cannot be read (no permission)."
                                             : "The gallery folder cannot be read.";
}

SpritePtr showGalleryPicker(Stage& stage, GalleryListing listing, GalleryPickerChoice choice) {
    auto state = std::make_shared<PickerState>();
    state->listing = std::move(listing);
    state->choice = std::move(choice);
    auto overlay = makeOverlayBackdrop(stage, kGalleryPickerName);
    // Must be set before a button can be pressed, because closing and page turns reach the overlay
    // through it.
    state->overlay = overlay;
    // The backdrop takes every touch; the overlay keeps its state alive while it is shown.
    overlay->addEventListener(TouchEvent::TOUCH_BEGIN,
                              ListenerKey::tagged(overlay.get(), "backdrop"),
                              [state](Event& e) { e.stopPropagation(); });
    buildCard(state, *overlay, stage);
    presentDialog(stage, overlay);
    return overlay;
}

}  // namespace platform
