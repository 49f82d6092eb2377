// The share card and the gallery save: what goes into the code, the cap on the name, rebuilds,
// and saves that fail and are tried again.
#include "EditorFixture.h"

#include "editor/edit/ShareCard.h"
#include "editor/edit/TestBoard.h"
#include "editor/edit/art/EditorArt.h"
#include "platform/render/TextInk.h"
#include "platform/media/BarcodeDecoder.h"
#include "qr/QRCode.h"

#include <filesystem>
#include <fstream>

namespace editor::testing {
namespace {

namespace fs = std::filesystem;

class ShareCardTest : public EditorTest {
protected:
    // A small level built up to page 3.
    LevelEditor& onTestPage(const std::string& name) {
        auto& e = openEditor();
        buildLevel(name, {111, 121}, {211}, 121);
        return e;
    }
    std::string cardCode() {
        std::string text;
        EXPECT_TRUE(platform::decodeQrBytes(*editor().shareCard().qrImage()->bitmapData(), text));
        return text;
    }
    // A gallery that cannot be written: a file stands where its folder should be.
    // A file stands where the gallery's parent folder should be; returns the gallery set.
    fs::path blockGallery() {
        const fs::path blocked = driver->dataFolder() / "blocked";
        std::ofstream(blocked) << "x";
        platform::CameraRoll::setFolder(blocked / "gallery");
        return blocked / "gallery";
    }
    void unblockGallery() { platform::CameraRoll::setFolder(driver->galleryFolder()); }
    size_t galleryCount() {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(driver->galleryFolder()))
            n += entry.is_regular_file();
        return n;
    }
};

TEST_F(ShareCardTest, NamesOfAnyScriptTravelIntact) {
    // Typed names; the last one carries JSON's own quote and backslash.
    const std::string names[] = {"Тестовый уровень", "Ağaç Şiş ğüı", "say \"hi\" \\o/"};
    for (const std::string& name : names) {
        auto& e = onTestPage(name);
        tapOn(e.OK);
        ASSERT_EQ(e.page(), 4);
        const std::string text = cardCode();
        for (unsigned char c : text) EXPECT_LT(c, 0x7F) << name;
        const auto read = levels::readSharedLevel(text);
        ASSERT_TRUE(read) << read.refusal;
        EXPECT_EQ(read.level->name, name);
        EXPECT_EQ(e.mv->child<platform::TextField>("isim")->text(), name);
        TearDown();
    }
}

TEST_F(ShareCardTest, TheNameFieldKeepsTheLargestCardEncodable) {
    auto& e = openEditor();
    typeName(std::string(40, 'w'));
    EXPECT_EQ(e.leveltxt->length(), art::kMaxNameChars);
    // The largest record: 80 cubes and a name of characters that each take two escapes.
    levels::SharedLevel largest;
    for (int i = 0; i < art::kMaxNameChars; ++i) largest.name += "\xF0\x9F\xA7\x8A";  // U+1F9CA
    largest.levels.emplace();
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            for (int z = 1; z <= 2 && largest.levels->size() < 80; ++z)
                largest.levels->push_back(100 * x + 10 * y + z);
    largest.levels_2.emplace();
    largest.cubePos = largest.levels->back();
    qr::QRCode encoder;
    ASSERT_NO_THROW(encoder.encode(levels::toJsonText(largest)));
    std::string text;
    ASSERT_TRUE(platform::decodeQrBytes(*encoder.bitmapData(), text));
    const auto read = levels::readSharedLevel(text);
    EXPECT_EQ(read.level, largest) << read.refusal;
}

// The longest names of the widest letters and emoji: the title is set smaller so that the whole
// name lies inside its box on the card, a few pixels clear of the code's tile; a short name keeps
// the title's size.
TEST_F(ShareCardTest, TheWholeNameFitsTheTitleBox) {
    constexpr double kLeastMargin = 8;
    const std::string w24(art::kMaxNameChars, 'W');
    std::string cyrillic, spaced, at, thumbs;
    for (int i = 0; i < art::kMaxNameChars; ++i) {
        cyrillic += "\xD0\xA9";  // Щ
        spaced += i % 4 == 3 ? " " : "M";
        at += "@";
        if (i % 2 == 0) thumbs += "\U0001F44D\U0001F3FD";  // two code points each
    }
    for (const std::string& name : {w24, cyrillic, spaced, at, thumbs, std::string("Ada")}) {
        auto& e = onTestPage(name);
        tapOn(e.OK);
        ASSERT_EQ(e.page(), 4);
        const auto title = e.mv->child<platform::TextField>("isim");
        ASSERT_EQ(title->text(), name);
        const platform::Rectangle ink = platform::textFieldInkBounds(*title);
        EXPECT_GT(ink.width, 0);
        EXPECT_TRUE(ink.left() >= 0 && ink.top() >= 0 && ink.right() <= title->boxWidth() &&
                    ink.bottom() <= title->boxHeight())
            << name << ": ink " << ink.left() << ".." << ink.right() << " x " << ink.top() << ".."
            << ink.bottom() << " in a box of " << title->boxWidth() << " x " << title->boxHeight();
        const double tileLine = art::kCodeTileX - art::kCodeTileLine / 2;
        EXPECT_GE(tileLine - (title->x() + ink.right()), kLeastMargin)
            << name << " ends at " << title->x() + ink.right() << " on the card";
        if (name == "Ada") {
            EXPECT_EQ(title->size(), art::kCardTitleSize);
        }
        if (name == w24) writePng("page4_wide_name");
        if (name == w24 || name == thumbs)
            writeCardPng(name == w24 ? "card_wide_name" : "card_thumbs_name");
        TearDown();
    }
}

TEST_F(ShareCardTest, AnEncoderErrorIsShownAndNothingMoves) {
    auto& e = onTestPage("short");
    const auto children = e.mv->numChildren();
    e.mapinfo.name = std::string(3000, 'x');  // more than any QR code holds
    tapOn(e.OK);
    EXPECT_EQ(e.page(), 3);
    EXPECT_EQ(e.createtxt->text().rfind("Error: ", 0), 0u) << e.createtxt->text();
    EXPECT_EQ(e.mv->numChildren(), children);
    EXPECT_EQ(e.testBoard().container()->parent(), &e);
    EXPECT_EQ(e.maxframe, 3);
    writePng("page3_encoder_error");
}

// A level the load screen would refuse is not offered as a card: the load screen's own check
// answers, in the editor's words.
TEST_F(ShareCardTest, ALevelTheLoadScreenWouldRefuseIsNotOfferedAsACard) {
    auto& e = openEditor();
    buildLevel("lonely", {111}, {}, 111);
    ASSERT_EQ(e.page(), 3);
    const std::string refusal = "cannot share: it has only one cube, so it can never be solved";
    tapOn(e.OK);
    EXPECT_EQ(e.page(), 3);
    EXPECT_EQ(e.createtxt->text(), refusal);
    EXPECT_LE(e.createtxt->textWidth(), e.createtxt->boxWidth()) << "the whole reason is seen";
    EXPECT_EQ(e.maxframe, 3) << "no card page to go to";
    writePng("page3_cannot_share");
    steps(90);
    tapTab(4);
    EXPECT_EQ(e.page(), 3);

    tapTab(2);
    steps(90);
    tapTab(4);
    EXPECT_EQ(e.page(), 2);
    EXPECT_FALSE(e.mv->visible());

    // A second cube makes it a level, and the card is offered.
    makeCube(1, 2, 1);
    tapOn(e.OK);  // the start: the new cube
    tapOn(e.OK);
    steps(90);
    ASSERT_EQ(e.page(), 3);
    tapOn(e.OK);
    ASSERT_EQ(e.page(), 4);
    const auto read = levels::readSharedLevel(cardCode());
    EXPECT_TRUE(read) << read.refusal;
}

TEST_F(ShareCardTest, ARebuildReplacesExactlyTheCodeAndTheBoard) {
    auto& e = onTestPage("twice");
    const int own = e.mv->numChildren();
    tapOn(e.OK);
    ASSERT_EQ(e.page(), 4);
    EXPECT_EQ(e.mv->numChildren(), own + 2);
    const auto firstCode = e.shareCard().qrImage();
    const auto firstBoard = e.shareCard().board();

    tapTab(3);  // a new test board; the card keeps the old one meanwhile
    steps(40);
    swipeOn(e.pressArea, 24, 13);  // play a move first
    tapTab(4);
    ASSERT_EQ(e.page(), 4);
    EXPECT_EQ(e.mv->numChildren(), own + 2);
    EXPECT_FALSE(e.mv->contains(firstCode.get()));
    EXPECT_FALSE(e.mv->contains(firstBoard.get()));
    EXPECT_TRUE(e.mv->contains(e.shareCard().board().get()));
    EXPECT_TRUE(e.mv->getChildByName("isim"));
    // The board on the card shows the level as it starts.
    for (const char* cell : {"kup_111", "kup_121", "kup_211"}) {
        auto c = e.shareCard().board()->child<platform::MovieClip>(cell);
        EXPECT_TRUE(c->visible() && c->alpha() == 1) << cell;
    }
    EXPECT_EQ(e.shareCard().board()->child<platform::MovieClip>("kup_211")->currentFrame(), 2);

    // From page 2 by tab 4: the grid itself goes onto the card, with a master cube.
    tapTab(2);
    steps(30);
    tapTab(4);
    ASSERT_EQ(e.page(), 4);
    EXPECT_EQ(e.mv->numChildren(), own + 2);
    auto grid = e.shareCard().board();
    EXPECT_EQ(grid->child<platform::MovieClip>("kup_121")->currentFrame(), 1);  // no cursor
    EXPECT_EQ(grid->child<platform::MovieClip>("kup_211")->currentFrame(), 3);
    EXPECT_TRUE(grid->getChildByName("ustaKup"));
    steps(60);
    writePng("page4_from_grid");
}

TEST_F(ShareCardTest, AFailedSaveCanBeTriedAgain) {
    auto& e = onTestPage("retry");
    tapOn(e.OK);
    ASSERT_EQ(e.page(), 4);
    const fs::path gallery = blockGallery();
    tapOn(e.OK);
    steps(5);
    EXPECT_EQ(e.savetxt->text(), "(Error. Not saved.) Folder missing.");
    EXPECT_TRUE(driver->traced("Level card not saved in " + gallery.string() +
                               ": folder missing"));
    EXPECT_TRUE(driver->traced("Gallery: cannot store pictures in " +
                               gallery.string() + ": Not a directory"))
        << "the detail before it is shortened";
    EXPECT_FALSE(e.shareCard().kaydetti);
    writePng("page4_not_saved");

    unblockGallery();
    tapOn(e.OK);
    steps(5);
    EXPECT_EQ(e.savetxt->text(), "Level is saved to photo gallery.");
    EXPECT_TRUE(e.shareCard().kaydetti);
    EXPECT_EQ(galleryCount(), 1u);
}

TEST_F(ShareCardTest, TapsWhileSavingStoreOnePicture) {
    auto& e = onTestPage("busy");
    tapOn(e.OK);
    tapOn(e.OK);
    tapOn(e.OK);
    tapOn(e.OK);
    steps(5);
    EXPECT_EQ(galleryCount(), 1u);
}

// "tap the tick to save" once stayed up after the card was saved, and a further tap gave no sign.
TEST_F(ShareCardTest, TheSaveHintShowsWhileATapWouldSaveAndASavedCardSaysSoAgain) {
    auto& e = onTestPage("hint");
    tapOn(e.OK);
    ASSERT_EQ(e.page(), 4);
    EXPECT_TRUE(e.savehint->visible());

    tapOn(e.OK);
    EXPECT_FALSE(e.savehint->visible()) << "not while the gallery works";
    steps(5);
    ASSERT_TRUE(e.shareCard().kaydetti);
    EXPECT_FALSE(e.savehint->visible());
    steps(60);
    tapOn(e.OK);
    EXPECT_EQ(e.savetxt->text(), "Level is saved to photo gallery.");
    EXPECT_LT(e.savetxt->alpha(), 0.5) << "the tap is answered";
    steps(10);
    writePng("page4_saved_again");
    steps(50);
    EXPECT_EQ(e.savetxt->alpha(), 1);
    EXPECT_EQ(galleryCount(), 1u);

    // A rebuilt card can be saved again; a save that fails can be tried again.
    tapTab(3);
    steps(40);
    tapTab(4);
    ASSERT_EQ(e.page(), 4);
    EXPECT_TRUE(e.savehint->visible());
    blockGallery();
    tapOn(e.OK);
    steps(5);
    ASSERT_EQ(e.savetxt->text(), "(Error. Not saved.) Folder missing.");
    EXPECT_TRUE(e.savehint->visible());
    unblockGallery();

    // Where nothing can be added to the gallery, the tick saves nothing and says so.
    platform::CameraRoll::setDevice({.browse = true, .add = false});
    tapTab(3);
    steps(40);
    tapTab(4);
    EXPECT_FALSE(e.savehint->visible());
}

TEST_F(ShareCardTest, ADeviceWithoutAGallerySaysSo) {
    auto& e = onTestPage("nowhere");
    tapOn(e.OK);
    platform::CameraRoll::setDevice({.browse = true, .add = false});
    tapOn(e.OK);
    steps(5);
    EXPECT_EQ(e.savetxt->text(), "not supported.");
    EXPECT_EQ(galleryCount(), 0u);
}

}  // namespace
}  // namespace editor::testing
