#pragma once
// The share card `mv`: the level's name, a QR code of the level's JSON text and a picture of the
// board, built when the player leaves the test page, and saved to the photo gallery on OK.
//
// The card keeps the two children a build adds (the QR image and the board) so that the next
// build removes exactly those. The saved image is the card in its own space, whole.
#include "platform/Platform.h"

#include <memory>
#include <string>

namespace qr {
class QRCode;
}

namespace editor {

class LevelEditor;
class GallerySave;

class ShareCard {
public:
    enum class Board { Test, Grid };  // griKup cells of the test page, griKupp cells of page 2

    explicit ShareCard(LevelEditor& editor);
    ~ShareCard();

    // A new encoder and gallery handle; the card is not saved yet (page 1 set-up).
    void reset();
    // Builds the card from a board container and its master cube. When the level would be
    // refused by the load screen (levels::checkSharedLevel) or cannot be encoded, the page stays
    // as it is, shows why and false is returned.
    bool build(const platform::MovieClipPtr& board, Board kind,
               const platform::MovieClipPtr& master);
    // OK on page 4: hands the card to the gallery, once per card; a failed save can be retried.
    void save();
    // "tap the tick to save" shows only while a tap would save this card.
    void showSaveHint();
    // The card as a picture: opaque white where the card is clear.
    platform::BitmapDataPtr snapshot() const;

    // The current card has been stored in the gallery.
    bool kaydetti = false;

    const platform::BitmapPtr& qrImage() const { return qrImage_; }
    const platform::MovieClipPtr& board() const { return board_; }

private:
    void resetBoard(const platform::MovieClipPtr& board, Board kind,
                    const platform::MovieClipPtr& master);
    void showSaveText(const std::string& text);

    LevelEditor& editor_;
    std::unique_ptr<qr::QRCode> qr_;
    std::unique_ptr<GallerySave> gallery_;
    platform::BitmapPtr qrImage_;
    platform::MovieClipPtr board_;
};

}  // namespace editor
