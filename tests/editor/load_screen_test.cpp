#include "app/GameRoot.h"
#include "bench/hostile_pictures.h"
#include "editor/load/LoadScreen.h"
#include "levels/SharedLevel.h"
#include "levels/LevelPack.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/GalleryFiles.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/testing/GameDriver.h"
#include "qr/QRCode.h"
#include "shell/MainTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using platform::BitmapData;
using platform::Point;
using platform::Rectangle;
using shell::MainTimeline;
namespace fs = std::filesystem;

// A level card as a player's gallery holds it: a white card with a title band and the code
// filling most of its width.
std::shared_ptr<BitmapData> cardPicture(const std::string& text, int width = 480,
                                        int height = 640) {
    qr::QRCode code;
    code.encode(text);
    auto card = std::make_shared<BitmapData>(width, height, false, 0xFFFFFFFF);
    card->fillRect({0, 0, double(width), height / 8.0}, 0xFFFFC2AE);
    const double side = std::min(width * 0.8, height * 0.7);
    const double scale = std::floor(side / code.bitmapData()->width());
    platform::Matrix m;
    m.scale(scale, scale);
    m.translate((width - code.bitmapData()->width() * scale) / 2, height / 8.0 + 20);
    card->draw(*code.bitmapData(), m);
    return card;
}

levels::SharedLevel firstPackLevel(int n, const std::string& name) {
    return levels::sharedLevelOf(levels::lev(), std::size_t(n - 1), name);
}

class LoadScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<platform::GameDriver>(makeGameRoot);
        root = game->rootAs<MainTimeline>();
        ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 2; }, 400));
        openLoadScreen();
    }
    void TearDown() override { game.reset(); }

    // Like a player, waits until the menu answers: its logo is still landing before that.
    void waitForTheMenu() {
        ASSERT_TRUE(game->stepUntil(
            [&] {
                return root->clips.shareButton->hasEventListener(
                    platform::TouchEvent::TOUCH_BEGIN);
            },
            400));
    }

    // As the menu's share item does: fromWhere 2, then frame 6; waits until the panel is in.
    void openLoadScreen() {
        if (root->currentFrame() == 2) waitForTheMenu();
        root->screens.fromWhere = 2;
        root->gotoAndStop(6);
        ASSERT_TRUE(game->stepUntil(
            [&] { return root->clips.createPlay && root->clips.createPlay->x() == 0; }, 120));
        game->step();
        screen = dynamic_cast<editor::LoadScreen*>(root->screens.screen(6));
        ASSERT_TRUE(screen);
    }

    fs::path putInGallery(const BitmapData& picture, const std::string& name) {
        const auto bytes = platform::encodePng(picture);
        const fs::path file = game->galleryFolder() / name;
        platform::NewFile f = platform::writeNewFile(
            game->galleryFolder(), fs::path(name).stem().string(),
            fs::path(name).extension().string(),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        EXPECT_EQ(f.path, file) << f.error;
        return file;
    }

    void tapPart(const std::string& path) {
        auto object = game->require(path);
        Rectangle b = object->getBounds(&game->stage());
        game->tap({b.x + b.width / 2, b.y + b.height / 2});
    }

    platform::SpritePtr picker() {
        return game->stage().child<platform::Sprite>(platform::kGalleryPickerName);
    }

    // Opens the picker and taps the picture at `index` (0 is the newest); -1 cancels.
    void pick(int index) {
        tapPart("createPlay.package2");
        ASSERT_TRUE(game->stepUntil([&] { return picker() != nullptr; }, 5));
        auto card = picker()->child<platform::Sprite>("card");
        auto target = card->getChildByName(index < 0 ? "cancel" : "photo" + std::to_string(index));
        ASSERT_TRUE(target);
        Rectangle b = target->getBounds(&game->stage());
        game->tap({b.x + b.width / 2, b.y + b.height / 2});
    }

    // Steps until the request of the visit has its answer.
    void settle() {
        ASSERT_TRUE(game->stepUntil([&] { return !screen->requestPending(); }, 30));
        game->step();
    }

    void look(const std::string& name) {
        game->writeLookPng(name);
    }

    std::unique_ptr<platform::GameDriver> game;
    std::shared_ptr<MainTimeline> root;
    editor::LoadScreen* screen = nullptr;
};

TEST_F(LoadScreenTest, ACardFromTheGalleryOpensItsLevelOnFrame8) {
    look("load_screen");
    const levels::SharedLevel level = firstPackLevel(7, "Ağaç Şiş");
    // Saved through the gallery as the editor does.
    platform::CameraRoll gallery;
    gallery.addBitmapData(cardPicture(levels::toJsonText(level)));
    game->step();
    ASSERT_FALSE(gallery.lastAdded().empty());
    putInGallery(*cardPicture("no level here"), "older.png");
    fs::last_write_time(game->galleryFolder() / "older.png",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    putInGallery(BitmapData(300, 200, false, 0xFF88AACC), "sky.png");
    fs::last_write_time(game->galleryFolder() / "sky.png",
                        fs::file_time_type::clock::now() - std::chrono::hours(2));

    tapPart("createPlay.package2");
    ASSERT_TRUE(game->stepUntil([&] { return picker() != nullptr; }, 5));
    look("load_picker_reading");
    game->step();
    look("load_picker");
    auto newest = picker()->child<platform::Sprite>("card")->getChildByName("photo0");
    Rectangle b = newest->getBounds(&game->stage());
    game->tap({b.x + b.width / 2, b.y + b.height / 2});
    EXPECT_FALSE(picker());

    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 120));
    EXPECT_EQ(root->screens.fromWhere, 6);
    const auto& handed = root->screens.sharedLevel();
    ASSERT_TRUE(handed);
    EXPECT_EQ(*handed, level);
    EXPECT_EQ(handed->name, "Ağaç Şiş");
}

TEST_F(LoadScreenTest, PicturesWithoutALevelAreRefusedInThePanel) {
    struct Case {
        const char* what;
        std::shared_ptr<BitmapData> picture;
        std::string message;
    };
    levels::SharedLevel broken = firstPackLevel(3, "broken");
    broken.cubePos = broken.levels->front() + 1000;
    levels::SharedLevel offStage = firstPackLevel(3, "corner");
    offStage.startX = offStage.startY = 0;
    levels::SharedLevel oneCube = firstPackLevel(3, "alone");
    oneCube.levels = {*oneCube.cubePos};
    oneCube.levels_2.emplace();
    const std::string prefix = editor::kBrokenLevelPrefix;
    const Case cases[] = {
        {"no code", std::make_shared<BitmapData>(400, 300, false, 0xFF6F94DA),
         editor::kNoLevelMessage},
        {"finder-like squares everywhere", hostile::finderGrid(), editor::kTooBusyMessage},
        {"hello", cardPicture("hello"), editor::kNoLevelMessage},
        {"JSON that is no level", cardPicture(R"({"score":12,"levels":"many"})"),
         editor::kNoLevelMessage},
        {"a broken level", cardPicture(levels::toJsonText(broken)),
         prefix + "the master cube does not start on a cube."},
        {"a board off the stage", cardPicture(levels::toJsonText(offStage)),
         prefix + "its board does not fit on the screen."},
        {"a single cube", cardPicture(levels::toJsonText(oneCube)),
         prefix + "it has only one cube, so it can never be solved."},
    };
    int n = 0;
    for (const Case& c : cases) {
        putInGallery(*c.picture, "case" + std::to_string(n++) + ".png");
        pick(0);
        settle();
        EXPECT_EQ(screen->message(), c.message) << c.what;
        EXPECT_EQ(root->currentFrame(), 6) << c.what;
        EXPECT_FALSE(root->screens.sharedLevel()) << c.what;
        EXPECT_TRUE(game->require("createPlay.messageCard")->visible()) << c.what;
        if (n == 7) look("load_refused");
        if (n == 2) look("load_too_busy");
    }
    // The details stay in the trace.
    EXPECT_TRUE(game->traced("\"cubePos\" is [" + std::to_string(*broken.cubePos) + "]"));
    EXPECT_TRUE(game->traced("\"startPoints\" [0,0] draws cubes off the stage"));
    // A file that is no picture at all.
    std::ofstream(game->galleryFolder() / "zz.png") << "not a picture";
    pick(0);
    settle();
    EXPECT_EQ(screen->message(), editor::kNoLevelMessage);

    // The screen still works: the next card opens.
    putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(1, "ok"))), "good.png");
    pick(0);
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 120));
}

TEST_F(LoadScreenTest, ACancelledPickStaysSilentAndTheButtonsStayActive) {
    putInGallery(*cardPicture("hello"), "a.png");
    pick(0);
    settle();
    ASSERT_EQ(screen->message(), editor::kNoLevelMessage);
    pick(-1);
    settle();
    EXPECT_EQ(screen->message(), "");
    EXPECT_FALSE(game->require("createPlay.messageCard")->visible());
    EXPECT_EQ(root->currentFrame(), 6);
    tapPart("createPlay.close_mc");
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 2; }, 60));
    EXPECT_EQ(root->screens.fromWhere, 6);
}

TEST_F(LoadScreenTest, OnlyOneRequestAtATimeAndOnlyTheFirstResultCounts) {
    putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(2, "one"))), "a.png");
    pick(0);
    // While the picture is on its way, another tap on the button opens nothing.
    tapPart("createPlay.package2");
    game->step(2);
    EXPECT_FALSE(picker());
    ASSERT_TRUE(game->stepUntil([&] { return !screen->requestPending(); }, 30));
    ASSERT_TRUE(root->screens.sharedLevel());
    EXPECT_EQ(root->screens.sharedLevel()->name, "one");
    // A second answer of the decoder changes nothing.
    platform::BarcodeEvent again(platform::BarcodeEvent::SUCCESS,
                                 levels::toJsonText(firstPackLevel(9, "two")));
    screen->decoder()->dispatchEvent(again);
    EXPECT_EQ(root->screens.sharedLevel()->name, "one");
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 120));
    EXPECT_EQ(root->screens.sharedLevel()->name, "one");
}

TEST_F(LoadScreenTest, AResultAfterLeavingDoesNothing) {
    putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(2, "late"))), "a.png");
    tapPart("createPlay.package2");
    ASSERT_TRUE(game->stepUntil([&] { return picker() != nullptr; }, 5));
    Rectangle photo =
        picker()->child<platform::Sprite>("card")->getChildByName("photo0")->getBounds(
            &game->stage());
    game->touchBegin({photo.x + photo.width / 2, photo.y + photo.height / 2});
    // The player closes the screen while the picture is being read.
    Rectangle close = game->require("createPlay.close_mc")->getBounds(&game->stage());
    game->runtime().touch(platform::TouchPhase::Begin, close.x + close.width / 2,
                          close.y + close.height / 2);
    game->step();
    EXPECT_TRUE(screen->decoder() != nullptr);
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 2; }, 60));
    game->step(30);
    EXPECT_EQ(root->currentFrame(), 2);
    EXPECT_FALSE(root->screens.sharedLevel());
    // Coming back starts a fresh visit with nothing pending.
    openLoadScreen();
    EXPECT_FALSE(screen->requestPending());
    EXPECT_EQ(screen->message(), "");
}

// A PNG whose header announces 20000 x 20000 pixels, with data no decoder can read.
void writeHugePngHeader(const fs::path& file) {
    // The IHDR chunk with its checksum, as a PNG encoder writes it for 20000 x 20000 RGBA.
    const unsigned char bytes[] = {
        0x89, 'P',  'N',  'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I',  'H',  'D',  'R',  0,
        0,    0x4E, 0x20, 0,   0,    0x4E, 0x20, 8,    6, 0, 0, 0,  0xE3, 0x70, 0x46, 0x39, 0,
        0,    0,    4,    'I', 'D',  'A',  'T',  1,    2, 3, 4, 0,  0,    0,    0};
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(LoadScreenTest, HugePicturesAreRefusedFromTheirSizeAlone) {
    for (int i = 0; i < 9; ++i)
        writeHugePngHeader(game->galleryFolder() / ("huge" + std::to_string(i) + ".png"));
    tapPart("createPlay.package2");
    ASSERT_TRUE(game->stepUntil([&] { return picker() != nullptr; }, 5));
    game->step();
    auto card = picker()->child<platform::Sprite>("card");
    for (int i = 0; i < 9; ++i) {
        auto tile = card->child<platform::Sprite>("photo" + std::to_string(i));
        EXPECT_FALSE(tile->getChildByName("loading")) << i;
        EXPECT_FALSE(tile->getChildByName("picture")) << i;
    }
    Rectangle b = card->getChildByName("photo4")->getBounds(&game->stage());
    game->tap({b.x + b.width / 2, b.y + b.height / 2});
    settle();
    EXPECT_EQ(screen->message(), editor::kTooLargeMessage);
    EXPECT_EQ(root->currentFrame(), 6);
}

TEST_F(LoadScreenTest, LeavingWhileACardIsReadAndEndingTheRunAreSafe) {
    putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(2, "late"))), "a.png");
    platform::holdBackgroundWork(true);
    pick(0);
    game->step(10);
    EXPECT_TRUE(screen->requestPending());
    EXPECT_EQ(screen->message(), editor::kLookingMessage);
    tapPart("createPlay.close_mc");
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 2; }, 60));
    platform::holdBackgroundWork(false);
    game->step(30);
    EXPECT_EQ(root->currentFrame(), 2);
    EXPECT_FALSE(root->screens.sharedLevel());
    // A pick still held back when the run ends.
    openLoadScreen();
    platform::holdBackgroundWork(true);
    pick(0);
    game->step(3);
    game.reset();
}

TEST_F(LoadScreenTest, ALargePhotoOfACardIsFound) {
    const std::string text = levels::toJsonText(firstPackLevel(5, "big"));
    putInGallery(*cardPicture(text, 4000, 3000), "photo.png");
    fs::last_write_time(game->galleryFolder() / "photo.png",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    // A photo with more pixels than one bitmap of the runtime may hold: the card seen from afar,
    // in the middle of a larger grey picture.
    const auto card = cardPicture(text, 1600, 1200);
    const int width = 6000, height = 4000, left = 2200, top = 1400;
    const auto bytes = platform::encodePng(width, height, [&](int y, uint32_t* row) {
        for (int x = 0; x < width; ++x) {
            const bool onCard = x >= left && x < left + 1600 && y >= top && y < top + 1200;
            row[x] = onCard ? card->getPixel32(x - left, y - top) : 0xFF9AA0A8;
        }
    });
    std::ofstream(game->galleryFolder() / "wide.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    pick(0);
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 200))
        << screen->message();
    EXPECT_EQ(root->screens.sharedLevel()->name, "big");
    // The 4000 x 3000 photo, picked as the second newest.
    root->screens.handOverSharedLevel({});
    openLoadScreen();
    pick(1);
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 200))
        << screen->message();
    EXPECT_EQ(root->screens.sharedLevel()->name, "big");
}

TEST_F(LoadScreenTest, TheCameraButtonTellsThatThereIsNoCamera) {
    tapPart("createPlay.package3");
    game->step();
    EXPECT_EQ(screen->message(), editor::kNoCameraMessage);
    EXPECT_FALSE(game->require("createPlay.hammermaske")->visible());
    look("load_camera");
}

TEST_F(LoadScreenTest, MakeALevelLeadsToTheEditorWithTheFirstPack) {
    root->progress.choosePack(2);
    tapPart("createPlay.package1");
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 7; }, 60));
    EXPECT_EQ(root->screens.fromWhere, 6);
    EXPECT_EQ(root->progress.selectedPack(), root->progress.pack());
    EXPECT_EQ(root->progress.levelType(), 2);
}

}  // namespace

namespace {

TEST_F(LoadScreenTest, OnlyComingBackFromASharedLevelFadesTheMusicOut) {
    for (int from : {7, 8}) {
        root->gotoAndStop(2);
        waitForTheMenu();
        root->sound.sT.volume = 0.4;
        root->screens.fromWhere = from;
        root->gotoAndStop(6);
        game->step(30);
        if (from == 8)
            EXPECT_LT(root->sound.sT.volume, 0.4);
        else
            EXPECT_DOUBLE_EQ(root->sound.sT.volume, 0.4);
    }
}

}  // namespace
