/*
 * Turns the level in mapinfo into a QR code, moves the board the player was using into the card
 * clip mv, and renders that clip to a bitmap for the gallery. reset has to run before build, save
 * or showSaveHint, since it makes the encoder and gallery handle they use. build validates first
 * and only then rearranges the display. kaydetti ties the parts together: the gallery's report
 * sets it, the editor clears it before a new card, and save and the hint read it.
 */
#include "editor/edit/ShareCard.h"

#include "editor/edit/GallerySave.h"
#include "editor/edit/LevelEditor.h"
#include "editor/edit/art/EditorArt.h"
#include "editor/edit/art/EditorPalette.h"
#include "platform/render/Renderer.h"
#include "qr/QRCode.h"
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace editor {

using platform::MovieClip;
using platform::MovieClipPtr;

namespace {

constexpr double kQrWidth = 388;

bool holds(const std::optional<std::vector<int>>& list, int code) {
    return list && std::find(list->begin(), list->end(), code) != list->end();
}

}  // namespace

ShareCard::ShareCard(LevelEditor& editor) : editor_(editor) {}
ShareCard::~ShareCard() = default;

void ShareCard::reset() {
    qr_ = std::make_unique<qr::QRCode>(qr::QRCodeErrorLevel::QRCODE_ERROR_LEVEL_LOW,
                                       qr::QRCodeEncodeType::QRCODE_ENCODE_BYTES);
    gallery_ = std::make_unique<GallerySave>(
        [this](const std::string& text, bool stored) {
            // Set before showSaveHint runs, which reads it to hide the hint once the card is
            // stored.
            if (stored) kaydetti = true;
            showSaveText(text);
            showSaveHint();
        });
    kaydetti = false;
}

bool ShareCard::build(const MovieClipPtr& board, Board kind, const MovieClipPtr& master) {
    // Check and encode first: a level the load screen or the encoder would refuse leaves
    // everything where it was, and no card is offered.
    const auto refuse = [this](const std::string& why) {
        if (editor_.createtxt) {
            editor_.createtxt->setTextColor(art::kCoralInk);
            editor_.createtxt->setText(why);
            editor_.createtxt->fitToBox(art::kHintSize, art::kHintSmallest);
        }
        return false;
    };
    // The encoded result stays in qr_ and is read as a bitmap further down. A std::exception
    // thrown while making the JSON or the code becomes a refusal text.
    try {
        qr_->encode(levels::toJsonText(editor_.mapinfo));
    } catch (const std::exception& e) {
        return refuse(std::string("Error: ") + e.what());
    }
    if (const auto checked = levels::checkSharedLevel(editor_.mapinfo); !checked)
        return refuse("cannot share: " + checked.refusal);
    auto& mv = editor_.mv;
    // The parents are checked because the earlier children may have left the card since; on a
    // first build both pointers are null.
    if (qrImage_ && qrImage_->parent()) qrImage_->parent()->removeChild(qrImage_.get());
    if (board_ && board_->parent() == mv.get()) mv->removeChild(board_.get());
    resetBoard(board, kind, master);

    qrImage_ = platform::make<platform::Bitmap>(qr_->bitmapData(),
                                                platform::Bitmap::PixelSnapping::Auto, false);
    mv->addChild(qrImage_);
    if (auto title = mv->child<platform::TextField>("isim")) {
        title->setText(editor_.mapinfo.name);
        title->fitToBox(art::kCardTitleSize, art::kCardTitleSmallest);
    }
    board_ = board;
    mv->addChild(board_);
    board_->setX(150);
    board_->setY(370);
    // Measured while the new image is still unscaled: one 97 wide gets a factor of 4 on both axes.
    const double s = kQrWidth / qrImage_->width();
    qrImage_->setScaleX(s);
    qrImage_->setScaleY(s);
    qrImage_->setX(230);
    qrImage_->setY(25);
    return true;
}

// Restores the listed cubes after play has changed them, touching alpha, visibility and frame but
// not position. Cell names hold 100*x + 10*y + z, so x 3, y 5, z 2 is kup_352. A code in both
// lists ends as a normal cube, because that test runs second.
void ShareCard::resetBoard(const MovieClipPtr& board, Board kind, const MovieClipPtr& master) {
    const auto& level = editor_.mapinfo;
    const int specialFrame = kind == Board::Test ? 2 : 3;
    for (int x = 1; x <= 8; ++x)
        for (int z = 1; z <= 8; ++z)
            for (int y = 1; y <= 8; ++y) {
                const int code = 100 * x + 10 * y + z;
                auto cell = board->child<MovieClip>("kup_" + std::to_string(code));
                if (!cell) continue;
                if (holds(level.levels_2, code)) {
                    cell->setAlpha(1);
                    cell->setVisible(true);
                    cell->gotoAndStop(specialFrame);
                }
                if (holds(level.levels, code)) {
                    cell->setAlpha(1);
                    cell->setVisible(true);
                    cell->gotoAndStop(1);
                }
                // The grid's start marks and cursor glass go with the cursor frames.
            }
    if (!master || !level.cubePos) return;
    // start + 1 is the neighbour with the next z, and the master takes its index to sit just
    // behind it. For 354 that is kup_355; for 358 the last digit is already 8, so the master goes
    // on top instead.
    const int start = *level.cubePos;
    auto support = board->child<MovieClip>("kup_" + std::to_string(start));
    if (!support) return;
    tween::Tween::killTweensOf(master);
    master->setX(support->x());
    master->setY(support->y() - 28);
    master->setAlpha(1);
    // In front of the cubes behind it and behind those in front, like on the board.
    if (auto above = board->getChildByName("kup_" + std::to_string(start + 1));
        above && start % 10 < 8)
        board->setChildIndex(master, board->getChildIndex(above.get()));
    else
        board->addChild(master);
}

// Shifts the card so that its bounds begin at 0, 0: bounds at x -10, y 5 give a translation of 10,
// -5. Sizes drop their fraction and are at least 1, so an empty card still gives a bitmap.
platform::BitmapDataPtr ShareCard::snapshot() const {
    auto& mv = *editor_.mv;
    // The card's own drawing sets the picture; hidden cells of the board do not widen it.
    const platform::Graphics* art = mv.frameDrawing();
    const platform::Rectangle bounds = art ? art->bounds() : mv.localBounds();
    const int width = std::max(1, int(bounds.width)), height = std::max(1, int(bounds.height));
    auto bitmap = std::make_shared<platform::BitmapData>(width, height, true, 0xFFFFFFFF);
    platform::drawDisplayObject(*bitmap, mv, platform::Matrix::translation(-bounds.x, -bounds.y),
                                false);
    return bitmap;
}

void ShareCard::save() {
    if (!GallerySave::supported()) {
        showSaveText("not supported.");
        return;
    }
    if (kaydetti) {
        // Stored already: the tap is answered by the result again, flashed.
        showSaveText(GallerySave::kStored);
        if (auto text = editor_.savetxt) {
            tween::Tween::killTweensOf(text);
            text->setAlpha(0.2);
            tween::Tween::to(text, 0.6, {{platform::prop::alpha, 1}},
                             {.ease = tween::Strong::easeOut});
        }
        return;
    }
    // The picture is made later, once access is granted, so it shows the card as it stands then.
    // The hint is refreshed at once because a running save hides it.
    gallery_->save([this] { return snapshot(); });
    showSaveHint();
}

void ShareCard::showSaveHint() {
    if (editor_.savehint)
        editor_.savehint->setVisible(GallerySave::supported() && !kaydetti && !gallery_->busy());
}

void ShareCard::showSaveText(const std::string& text) {
    if (editor_.savetxt) editor_.savetxt->setText(text);
}

}  // namespace editor
