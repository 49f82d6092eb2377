#include "app/GameRoot.h"
#include "bench/hostile_pictures.h"
#include "editor/load/LoadScreen.h"
#include "levels/SharedLevel.h"
#include "levels/LevelPack.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/FileReads.h"
#include "platform/media/GalleryFiles.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/services/Overlay.h"
#include "platform/testing/GameDriver.h"
#include "qr/QRCode.h"
#include "shell/MainTimeline.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

    // `count` small cards a minute apart, "card-0.png" the newest.
    void putCards(int count) {
        const auto now = fs::file_time_type::clock::now();
        for (int i = 0; i < count; ++i) {
            const std::string name = "card-" + std::to_string(i) + ".png";
            putInGallery(*cardPicture("card " + std::to_string(i), 240, 320), name);
            fs::last_write_time(game->galleryFolder() / name, now - std::chrono::minutes(i));
        }
    }

    void tapPart(const std::string& path) {
        auto object = game->require(path);
        Rectangle b = object->getBounds(&game->stage());
        game->tap({b.x + b.width / 2, b.y + b.height / 2});
    }

    platform::SpritePtr picker() {
        return game->stage().child<platform::Sprite>(platform::kGalleryPickerName);
    }

    // Taps the gallery button and waits for the picker.
    void openPicker() {
        tapPart("createPlay.package2");
        ASSERT_TRUE(game->stepUntil([&] { return picker() != nullptr; }, 5));
    }

    // Opens the picker and taps the picture at `index` (0 is the newest); -1 cancels.
    void pick(int index) {
        openPicker();
        tapInPicker(index);
    }

    // Taps the picture at `index` in the open picker; -1 cancels.
    void tapInPicker(int index) {
        ASSERT_TRUE(picker());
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

// On a gallery of three pages, "Newer" on the first page and "Older" on the last are shown
// unavailable, and a tap on one leaves the page as it is; the others turn the page.
TEST_F(LoadScreenTest, ThePickersPageButtonsLeadOnlyWhereThereIsAPage) {
    putCards(20);
    openPicker();
    const auto card = [&] { return picker()->child<platform::Sprite>("card"); };
    // The newest picture the page shows.
    const auto firstShown = [&] {
        for (int i = 0; i < 20; ++i)
            if (card()->getChildByName("photo" + std::to_string(i))) return i;
        return -1;
    };
    const auto tapButton = [&](const char* name) {
        game->step(60);  // a second, as a player looks before the next tap
        game->tapMiddle(card()->getChildByName(name));
        game->step();
    };
    const struct {
        int first;  // the first picture of the page
        bool newer, older;
        const char* look;
    } pages[] = {{0, false, true, "load_picker_first_page"},
                 {9, true, true, "load_picker_middle_page"},
                 {18, true, false, "load_picker_last_page"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.look);
        ASSERT_TRUE(picker());
        ASSERT_EQ(firstShown(), page.first);
        game->step(30);  // the thumbnails arrive
        look(page.look);
        for (const auto& [name, available] : {std::pair{"newer", page.newer},
                                               std::pair{"older", page.older}}) {
            const auto button = card()->getChildByName(name);
            ASSERT_TRUE(button) << name;
            EXPECT_EQ(button->alpha(), available ? 1.0 : platform::kUnavailableAlpha) << name;
            if (available) continue;
            tapButton(name);
            EXPECT_TRUE(picker()) << name;
            EXPECT_EQ(firstShown(), page.first) << "a tap on " << name << " leaves the page";
        }
        if (page.older) tapButton("older");
    }
    tapButton("newer");
    EXPECT_EQ(firstShown(), 9) << "back to the middle page";
    tapInPicker(-1);
}

// On a gallery of ten pictures the last page holds one: the panel and its buttons stand where
// they stood on the full first page, so a tap where Newer was turns back to that page.
TEST_F(LoadScreenTest, ThePickersButtonsStayInPlaceOnAShortLastPage) {
    putCards(10);
    openPicker();
    const auto card = [&] { return picker()->child<platform::Sprite>("card"); };
    const auto placeOf = [&](const std::string& name) {
        const auto part = name == "card" ? card() : card()->getChildByName(name);
        return part ? part->getBounds(&game->stage()) : Rectangle{};
    };
    const char* parts[] = {"card", "newer", "cancel", "older"};
    game->step(30);  // the thumbnails arrive
    look("load_picker_full_page");
    std::vector<Rectangle> full;
    for (const char* part : parts) full.push_back(placeOf(part));
    ASSERT_GT(full[1].width, 0) << "the full page has a Newer button";

    game->step(60);  // a second, as a player looks before the next tap
    game->tapMiddle(card()->getChildByName("older"));
    game->step(30);
    ASSERT_TRUE(card()->getChildByName("photo9"));
    ASSERT_FALSE(card()->getChildByName("photo8")) << "the last page shows one picture";
    look("load_picker_one_picture_page");
    for (size_t i = 0; i < std::size(parts); ++i) {
        const Rectangle shortPage = placeOf(parts[i]);
        EXPECT_EQ(shortPage.x, full[i].x) << parts[i];
        EXPECT_EQ(shortPage.y, full[i].y) << parts[i];
        EXPECT_EQ(shortPage.width, full[i].width) << parts[i];
        EXPECT_EQ(shortPage.height, full[i].height) << parts[i];
    }

    game->step(60);
    game->tap({full[1].x + full[1].width / 2, full[1].y + full[1].height / 2});
    game->step();
    ASSERT_TRUE(picker());
    EXPECT_TRUE(card()->getChildByName("photo0")) << "a tap where Newer stood turns back";
    tapInPicker(-1);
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
    EXPECT_EQ(screen->message(), editor::kNotAPictureMessage);

    // The screen still works: the next card opens.
    putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(1, "ok"))), "good.png");
    pick(0);
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 120));
}

// A photo of a card beside another code (a poster's web address): the card's level is played
// whichever code the search finds first; a broken level beside another code says what is broken.
TEST_F(LoadScreenTest, ACardBesideAnotherCodeIsPlayedWhicheverIsFoundFirst) {
    const auto photo = [](const std::string& leftText, const std::string& rightText) {
        auto picture = std::make_shared<BitmapData>(1000, 560, false, 0xFFFFFFFF);
        for (const auto& [text, x] : {std::pair{leftText, 30.0}, std::pair{rightText, 520.0}}) {
            qr::QRCode code;
            code.encode(text);
            const double scale = std::floor(450.0 / code.bitmapData()->width());
            platform::Matrix m;
            m.scale(scale, scale);
            m.translate(x, 40);
            picture->draw(*code.bitmapData(), m);
        }
        return picture;
    };
    // A long address makes a larger code than the card's, which the search gives first.
    const std::string poster = "https://example.org/festival/tickets?show=2026-spring&seat=any" +
                               std::string("&ref=") + std::string(300, 'x');
    const std::string card = levels::toJsonText(firstPackLevel(4, "beside"));
    int n = 0, posterFirst = 0;
    for (const auto& [left, right] : {std::pair{poster, card}, std::pair{card, poster}}) {
        SCOPED_TRACE(left == poster ? "poster on the left" : "poster on the right");
        const auto picture = photo(left, right);
        const platform::QrSearch search = platform::searchQrCode(*picture);
        ASSERT_EQ(search.all.size(), 2u);
        posterFirst += search.all.front() == poster;
        putInGallery(*picture, "poster" + std::to_string(n++) + ".png");
        pick(0);
        ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 120))
            << screen->message();
        EXPECT_EQ(root->screens.sharedLevel()->name, "beside");
        root->screens.handOverSharedLevel({});
        openLoadScreen();
    }
    EXPECT_GT(posterFirst, 0) << "the poster's code was never found first";
    levels::SharedLevel broken = firstPackLevel(3, "broken");
    broken.cubePos = broken.levels->front() + 1000;
    putInGallery(*photo(poster, levels::toJsonText(broken)), "broken.png");
    pick(0);
    settle();
    EXPECT_EQ(screen->message(),
              std::string(editor::kBrokenLevelPrefix) + "the master cube does not start on a cube.");
}

// A picture that cannot be read says why, in a player's words: damaged, not a picture, gone
// since the picker listed it, or without the right to read it.
TEST_F(LoadScreenTest, APictureThatCannotBeReadSaysWhy) {
    const auto png = platform::encodePng(*cardPicture("cut short"));
    // A photo of a level card, cut off before its end: the code's lower rows are lost.
    const auto card = cardPicture(levels::toJsonText(firstPackLevel(2, "photo")));
    const auto jpeg = hostile::jpegBytes(
        {.width = card->width(), .height = card->height()}, [&](int x, int y, int k) {
            return std::uint8_t(card->getPixel32(x, y) >> (16 - 8 * k) & 0xFF);
        });
    const auto cutTo = [](const std::vector<unsigned char>& bytes, std::size_t size) {
        return [&bytes, size](const fs::path& file) {
            std::ofstream(file, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
        };
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> spoil;  // after the picker has listed the file
        std::string message;
    };
    const Case cases[] = {
        {"cut short", cutTo(png, png.size() / 2), editor::kDamagedMessage},
        {"photo cut short", cutTo(jpeg, jpeg.size() * 2 / 3), editor::kDamagedMessage},
        {"text", [](const fs::path& file) { std::ofstream(file, std::ios::trunc) << "hello"; },
         editor::kNotAPictureMessage},
        {"removed", [](const fs::path& file) { fs::remove(file); }, editor::kGoneMessage},
    };
    for (const Case& c : cases) {
        const fs::path file = putInGallery(*cardPicture("x"), std::string(c.what) + ".png");
        openPicker();
        c.spoil(file);
        tapInPicker(0);
        settle();
        EXPECT_EQ(screen->message(), c.message) << c.what;
        EXPECT_EQ(root->currentFrame(), 6) << c.what;
        if (c.message == editor::kDamagedMessage) look("load_damaged");
        if (c.message == editor::kGoneMessage) look("load_gone");
        fs::remove(file);
    }
}

// Root reads every file: the test gives up its rights for the pick (the effective user only, so
// they come back after).
TEST_F(LoadScreenTest, APictureWithoutTheRightToReadItSaysSo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs to run as root to take a right away";
    const fs::path file = putInGallery(*cardPicture("locked"), "locked.png");
    fs::permissions(file, fs::perms::none);
    // The folders stay open to others, as a gallery shared with other programs is.
    for (const fs::path& folder : {game->dataFolder(), game->galleryFolder()})
        fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
    struct AsNobody {
        AsNobody() { ok = ::setegid(65534) == 0 && ::seteuid(65534) == 0; }
        ~AsNobody() {
            if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
        }
        bool ok = false;
    };
    {
        AsNobody nobody;
        ASSERT_TRUE(nobody.ok);
        pick(0);
        settle();
    }
    EXPECT_EQ(screen->message(), editor::kNoPermissionMessage);
    look("load_no_permission");
}

// A gallery folder that cannot be read (a file stands in its place here) is told in the picker,
// not shown as an empty gallery.
TEST_F(LoadScreenTest, AGalleryFolderThatCannotBeReadIsToldInThePicker) {
    fs::remove_all(game->galleryFolder());
    std::ofstream(game->galleryFolder()) << "not a folder";
    openPicker();
    std::string drawn;
    for (const auto& item : picker()->child<platform::Sprite>("card")->graphics().items())
        if (item.isText) drawn += item.text.text + "\n";
    EXPECT_NE(drawn.find("The gallery folder cannot be read."), std::string::npos) << drawn;
    look("load_picker_folder_unreadable");
    tapInPicker(-1);
    settle();
    EXPECT_EQ(screen->message(), "");
    fs::remove(game->galleryFolder());
    fs::create_directories(game->galleryFolder());
}

// A picture replaced by a pipe once the picker has listed it is refused at once (the open never
// waits for a writer), and the button opens the picker again.
TEST_F(LoadScreenTest, APictureReplacedByAPipeIsRefusedAndThePickerStaysFree) {
    const fs::path file = putInGallery(*cardPicture("soon a pipe"), "pipe.png");
    openPicker();
    game->step();
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    tapInPicker(0);
    settle();
    EXPECT_EQ(screen->message(), editor::kNotAFileMessage);
    look("load_not_a_file");
    fs::remove(file);
    putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(2, "after"))), "after.png");
    pick(0);
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 120));
    EXPECT_EQ(root->screens.sharedLevel()->name, "after");
}

// A read that never ends (its worker held here) holds the screen no longer than the wait: the
// player is told, may pick again, and the late answer is dropped.
TEST_F(LoadScreenTest, AReadThatNeverEndsFreesThePickerInTime) {
    putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(2, "stuck"))), "stuck.png");
    openPicker();
    game->step();
    platform::holdBackgroundWork(true);
    tapInPicker(0);
    const int frames = int(editor::kPictureWaitMs / (1000 / platform::Runtime::kFrameRate));
    game->step(frames - 30);
    EXPECT_TRUE(screen->requestPending());
    EXPECT_EQ(screen->message(), editor::kLookingMessage);
    game->step(60);
    EXPECT_FALSE(screen->requestPending());
    EXPECT_EQ(screen->message(), editor::kTooSlowMessage);
    look("load_too_slow");
    platform::holdBackgroundWork(false);
    game->step(10);
    EXPECT_EQ(root->currentFrame(), 6) << "the late answer was taken";
    EXPECT_EQ(screen->message(), editor::kTooSlowMessage);
    pick(0);
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 120));
    EXPECT_EQ(root->screens.sharedLevel()->name, "stuck");
}

// A gallery that is never listed (its worker held here) holds the button no longer than the wait;
// the player may browse an open picker as long as they like.
TEST_F(LoadScreenTest, AGalleryNeverListedFreesTheButtonInTimeAndBrowsingHasNoLimit) {
    putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(2, "slow"))), "slow.png");
    const int frames = int(editor::kPictureWaitMs / (1000 / platform::Runtime::kFrameRate));
    platform::holdBackgroundWork(true);
    tapPart("createPlay.package2");
    game->step(frames - 30);
    EXPECT_TRUE(screen->requestPending());
    game->step(60);
    EXPECT_FALSE(screen->requestPending());
    EXPECT_EQ(screen->message(), editor::kGalleryTooSlowMessage);
    platform::holdBackgroundWork(false);
    game->step(10);
    EXPECT_FALSE(picker()) << "the late listing opened a picker";

    openPicker();
    game->step(frames + 60);
    ASSERT_TRUE(picker());
    EXPECT_TRUE(screen->requestPending());
    tapInPicker(0);
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 120));
    EXPECT_EQ(root->screens.sharedLevel()->name, "slow");
}

// Worker threads the system refuses (a process limit) never leave "Open a level card" dead: with
// only a few threads to be had, with none for a few seconds, and after a hung share whose stuck
// workers could not be replaced, the gallery opens and its card plays.
TEST_F(LoadScreenTest, OpenALevelCardWorksAfterRefusedThreads) {
    struct Case {
        const char* name;
        int threads;       // made before the first refusal
        double refusedMs;  // from the start of the case
        bool hungShare;    // the newest picture hangs until the refusals are over
    };
    const Case cases[] = {
        {"three threads and no more", 3, 1e9, false},
        {"none for three seconds", 0, 3000, false},
        {"a hung share while threads are refused", 4, 6000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {  // a new run for each case
            TearDown();
            SetUp();
        }
        const fs::path cardFile =
            putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(2, c.name))), "card.png");
        if (c.hungShare) {
            fs::last_write_time(cardFile, fs::file_time_type::clock::now() - std::chrono::hours(1));
            platform::file_reads::watch(putInGallery(*cardPicture("hung"), "hung.png"), 0);
        }
        const double from = game->runtime().timeMs();
        int made = 0;
        platform::setWorkerThreadHook([&, this] {
            if (made < c.threads) return ++made, 0;
            return game->runtime().timeMs() - from < c.refusedMs ? EAGAIN : 0;
        });
        if (c.hungShare) {
            // The player looks at the picker while a read hangs, then gives up on it.
            openPicker();
            ASSERT_TRUE(platform::file_reads::untilStalled(1));
            game->step(int(c.refusedMs / 1000 * platform::Runtime::kFrameRate));
            platform::file_reads::lift();
            tapInPicker(-1);
            game->step(60);
        }
        tapPart("createPlay.package2");
        ASSERT_TRUE(game->stepUntil([&] { return picker() != nullptr; }, 300));
        game->step(60);
        look(std::string("load_refused_threads_") +
             (c.hungShare ? "hung" : std::to_string(c.threads)));
        tapInPicker(c.hungShare ? 1 : 0);
        ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 300));
        EXPECT_EQ(root->screens.sharedLevel()->name, c.name);
        platform::file_reads::forget();
    }
}

// A share where twenty pictures hang from their first byte and one card reads, on the third page:
// the player picks hung pictures one after another, on the first page and the second, and is told
// each took too long; a pick of the card then still plays, however many hung picks came before.
TEST_F(LoadScreenTest, TheCardPlaysAfterManyHungPicks) {
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 20; ++i) {
        const fs::path file =
            putInGallery(*cardPicture("hung"), "hung" + std::to_string(100 + i) + ".png");
        // The last two are older than the card, so the card opens the third page.
        if (i >= 18) fs::last_write_time(file, now - std::chrono::hours(2));
        platform::file_reads::watch(file, 0);
    }
    const fs::path cardFile =
        putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(3, "after hung picks"))),
                     "card.png");
    fs::last_write_time(cardFile, now - std::chrono::hours(1));
    const auto turnTo = [&](int page) {
        for (int i = 0; i < page; ++i) {
            game->step(30);
            game->tapMiddle(picker()->child<platform::Sprite>("card")->getChildByName("older"));
        }
        game->step(30);
    };
    // Tiles of the first page (their thumbnails' reads hang) and of the second (read by the pick).
    const int hungPicks[][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 2}, {1, 1}, {0, 3},
                                {1, 2}, {0, 4}, {1, 3}, {0, 5}, {1, 4}, {0, 6}};
    for (const auto& [page, tile] : hungPicks) {
        SCOPED_TRACE("hung pick on page " + std::to_string(page + 1) + ", tile " +
                     std::to_string(tile));
        openPicker();
        turnTo(page);
        tapInPicker(page * 9 + tile);
        game->step(60);
        EXPECT_EQ(screen->message(), editor::kLookingMessage);
        ASSERT_TRUE(game->stepUntil([&] { return !screen->requestPending(); },
                                    int(editor::kPictureWaitMs / 1000 * 60) + 120));
        EXPECT_EQ(screen->message(), editor::kTooSlowMessage);
        game->step(60);
    }
    openPicker();
    turnTo(2);
    game->step(int(platform::kThumbnailWaitMs / 1000 * 60));
    // No place is free for the third page's thumbnails: its tiles say so, and may be picked.
    auto cardTile = picker()->child<platform::Sprite>("card")->child<platform::Sprite>("photo18");
    EXPECT_TRUE(cardTile->getChildByName("slow"));
    look("load_picker_slow_tiles");
    tapInPicker(18);
    ASSERT_TRUE(game->stepUntil([&] { return root->currentFrame() == 8; }, 300))
        << screen->message();
    EXPECT_EQ(root->screens.sharedLevel()->name, "after hung picks");
    platform::file_reads::forget();
}

// The notice card holds its text with the same margin above and below, however many lines.
TEST_F(LoadScreenTest, TheNoticeCardFitsItsText) {
    for (const char* button : {"createPlay.package3", "createPlay.package2"}) {
        if (std::string(button).ends_with("2")) putInGallery(*cardPicture("hello"), "a.png");
        if (std::string(button).ends_with("2")) {
            pick(0);
            settle();
        } else {
            tapPart(button);
            game->step();
        }
        SCOPED_TRACE(screen->message());
        auto card = game->require("createPlay.messageCard");
        auto text = std::dynamic_pointer_cast<platform::TextField>(game->require("createPlay.loadtxt"));
        ASSERT_TRUE(card->visible());
        const Rectangle box = card->getBounds(root->clips.createPlay.get());
        const double top = text->y() + text->textOrigin().y;
        const double bottom = top + text->textHeight();
        EXPECT_NEAR(top - box.y, box.y + box.height - bottom, 3);
        EXPECT_LE(top - box.y, 20);
        EXPECT_GE(top - box.y, 10);
    }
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

// Arithmetic-coded noise would take several times an honest picture's time to read.
TEST_F(LoadScreenTest, PicturesThatTakeTooLongToReadSaySo) {
    std::mt19937 random(3);
    hostile::writeBytes(game->galleryFolder() / "arithmetic.jpg",
                        hostile::jpegBytes({.width = 1024,
                                            .height = 1024,
                                            .quality = 95,
                                            .arithmetic = true},
                                           [&](int, int, int) { return std::uint8_t(random()); }));
    pick(0);
    settle();
    EXPECT_EQ(screen->message(), editor::kTooCostlyMessage);
    EXPECT_EQ(root->currentFrame(), 6);
}

TEST_F(LoadScreenTest, LeavingWhileACardIsReadAndEndingTheRunAreSafe) {
    putInGallery(*cardPicture(levels::toJsonText(firstPackLevel(2, "late"))), "a.png");
    openPicker();
    platform::holdBackgroundWork(true);
    tapInPicker(0);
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
    openPicker();
    platform::holdBackgroundWork(true);
    tapInPicker(0);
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
