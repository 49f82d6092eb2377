// A level card as a player meets it: saved into the gallery, picked on the load screen, played on
// the shared-level screen to the win, replayed, restarted and closed back to the load screen.
#include "BoardFixture.h"
#include "app/GameRoot.h"
#include "bench/hostile_pictures.h"
#include "editor/load/LoadScreen.h"
#include "levels/SharedLevel.h"
#include "levels/LevelPack.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/ImageFiles.h"
#include "platform/render/TextInk.h"
#include "qr/QRCode.h"
#include "tools/replay/ReplaySession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace board::testing {
namespace {

namespace fs = std::filesystem;
using platform::BitmapData;

constexpr int kLevel = 7;  // of the first pack
const char* const kName = "Ağaç Şiş";

// A card picture: a white card with a title band and the code filling most of its width (a
// large code at its own size on a card made wider).
std::shared_ptr<BitmapData> cardPicture(const std::string& text) {
    qr::QRCode code;
    code.encode(text);
    const int codeWidth = code.bitmapData()->width();
    const double scale = std::max(1.0, std::floor(384.0 / codeWidth));
    const int width = std::max(480, codeWidth + 96);
    auto card = std::make_shared<BitmapData>(width, std::max(640, codeWidth + 200), false,
                                             0xFFFFFFFF);
    card->fillRect({0, 0, double(width), 80}, 0xFFFFC2AE);
    platform::Matrix m;
    m.scale(scale, scale);
    m.translate((width - codeWidth * scale) / 2, 100);
    card->draw(*code.bitmapData(), m);
    return card;
}

levels::SharedLevel firstPackLevel(int n, const std::string& name) {
    levels::lev pack;
    const size_t i = size_t(n - 1);
    levels::SharedLevel level;
    level.name = name;
    level.levels = pack.levels[i];
    level.levels_2 = pack.levels_2[i];
    level.startX = pack.startPoints[i][0];
    level.startY = pack.startPoints[i][1];
    level.cubePos = pack.cubePos[i];
    return level;
}

class SharedPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("shared_play_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        driver = std::make_unique<platform::GameDriver>(makeGameRoot, folder);
        root = driver->rootAs<shell::MainTimeline>();
        session = std::make_unique<replay::Session>(*driver);
        ASSERT_TRUE(session->reachMenu());
    }
    void TearDown() override {
        session.reset();
        root.reset();
        driver.reset();
        fs::remove_all(folder);
    }

    // Saves the card of a first-pack level through the gallery and opens it from the load screen.
    void winAndWaitForTheReplayedBoard();
    void openCardOfLevel(int n) { openCard(firstPackLevel(n, kName)); }
    void openCard(const levels::SharedLevel& level) {
        platform::CameraRoll gallery;
        gallery.addBitmapData(cardPicture(levels::toJsonText(level)));
        driver->step();
        ASSERT_FALSE(gallery.lastAdded().empty());
        const auto refusal = session->openNewestCard();
        ASSERT_FALSE(refusal) << *refusal;
        ASSERT_EQ(root->currentFrame(), 8);
    }

    PlayLayer& layer() { return *std::dynamic_pointer_cast<PlayLayer>(root->clips.levelPlay); }
    BoardState& s() { return *root->board; }
    bool playable() { return !s().oyunhazir() && !s().loadagirdi() && !s().passnew(); }
    void tapMiddle(const platform::DisplayObjectPtr& object) { driver->tapMiddle(object); }
    void look(const std::string& name) {
        driver->writeLookPng(name);
    }

    fs::path folder;
    std::unique_ptr<platform::GameDriver> driver;
    std::shared_ptr<shell::MainTimeline> root;
    std::unique_ptr<replay::Session> session;
};

TEST_F(SharedPlayTest, ACardIsPlayedToTheWinReplayedAndClosedBackToTheLoadScreen) {
    openCardOfLevel(kLevel);
    const levels::lev pack;
    EXPECT_EQ(root->progress.curr(), 1);
    EXPECT_EQ(layer().isim->text(), std::string("level by\n") + kName);
    EXPECT_TRUE(layer().isim->visible());
    EXPECT_FALSE(layer().hammer_mc->visible());
    EXPECT_FALSE(layer().tutorial->visible());
    EXPECT_EQ(s().startpointX, pack.startPoints[kLevel - 1][0]);
    EXPECT_EQ(s().startpointY, pack.startPoints[kLevel - 1][1] - 50);
    const auto built = s().kalanKutular();
    const Konum start = s().masterKonum();
    driver->step(40);  // the board and the controls fade in
    look("shared_play");
    const platform::Value savedBefore = root->saved.savedFile->data();

    for (const std::string& move : storedSolution(1, kLevel))
        ASSERT_FALSE(session->play(move).blocked) << move;
    ASSERT_TRUE(session->won());

    // The replay: the banner shows the card's sign, taps do not cut it short, the title comes
    // back with the board.
    EXPECT_FALSE(layer().isim->visible());
    int frames = 0;
    while (!playable() && frames < 600) {
        if (frames % 20 == 0) driver->tap({240, 380});
        if (frames == 150) {
            EXPECT_EQ(childText(layer().levelGecis, "levelTxt")->text(), kSharedBanner);
            look("shared_play_replay_banner");
        }
        driver->step();
        ++frames;
    }
    ASSERT_TRUE(playable());
    // The transition and the whole intro ran: a tap that skipped the intro would have made the
    // board playable right after the banner's zoom (1.5 s).
    EXPECT_GT(frames, 60 * 4);
    EXPECT_EQ(root->progress.curr(), 1);
    EXPECT_EQ(root->progress.lastt(), 1);
    EXPECT_EQ(s().kalanKutular(), built);
    EXPECT_EQ(s().masterKonum(), start);
    EXPECT_TRUE(layer().isim->visible());
    EXPECT_FALSE(layer().hammer_mc->visible());
    EXPECT_EQ(root->saved.savedFile->data(), savedBefore) << "shared play stores no progress";

    ASSERT_TRUE(session->closeToLoadScreen());
    EXPECT_EQ(root->screens.fromWhere, 8);
    EXPECT_EQ(root->saved.savedFile->data(), savedBefore);

    // The same card again, on a second visit: the board takes swipes as before.
    driver->step(40);
    const auto again = session->openNewestCard();
    ASSERT_FALSE(again) << *again;
    EXPECT_EQ(s().kalanKutular(), built);
    EXPECT_FALSE(session->play(storedSolution(1, kLevel).front()).blocked);
}

// Every level the board holds is played from a card, beyond the editor's 80 cubes: the largest
// built-in level, 120 cubes, opens, takes its moves and is won.
TEST_F(SharedPlayTest, ACardOfTheLargestBuiltInLevelIsPlayedToTheWin) {
    struct Largest {
        int pack = 0, level = 0;
        std::size_t cubes = 0;
    } largest;
    const levels::lev first;
    const levels::lev_2 second;
    for (int p : {1, 2}) {
        const levels::LevelPack& pack = p == 1 ? static_cast<const levels::LevelPack&>(first) : second;
        for (std::size_t i = 0; i < pack.size(); ++i)
            if (const std::size_t n = pack.levels[i].size() + pack.levels_2[i].size();
                n > largest.cubes)
                largest = {p, int(i + 1), n};
    }
    ASSERT_EQ(largest.cubes, 120u);
    const levels::LevelPack& pack =
        largest.pack == 1 ? static_cast<const levels::LevelPack&>(first) : second;
    openCard(levels::sharedLevelOf(pack, std::size_t(largest.level - 1), "big"));
    EXPECT_EQ(s().kalanKutular().size() + s().kalanKutular_2().size(), 120u);
    ASSERT_TRUE(driver->stepUntil([&] { return playable(); }, 600));
    driver->step(40);  // the board and the controls fade in
    look("shared_play_120_cubes");
    for (const std::string& move : storedSolution(largest.pack, largest.level))
        ASSERT_FALSE(session->play(move).blocked) << move;
    EXPECT_TRUE(session->won());
}

// A card's name is shown inside the title's box on the stage and readable: whole where it fits,
// else shortened with an ellipsis; line breaks and control characters read as spaces; marks
// stacked on a letter stay within the name's own lines, off the heading.
TEST_F(SharedPlayTest, TheNameOfAnyCardIsShownReadablyInsideTheTitle) {
    std::string stacked = "Ze";
    for (int i = 0; i < 40; ++i) stacked += i % 2 ? "\u0301" : "\u0308";  // acute, diaeresis
    stacked += "lgo";
    std::string thumbs;
    for (int i = 0; i < 25; ++i) thumbs += "\U0001F44D\U0001F3FD";
    struct Case {
        const char* what;
        std::string name;
        std::string shown;  // the name as the title shows it; empty: shortened
    } cases[] = {
        {"short", kName, kName},
        {"a hundred wide letters", std::string(100, 'W'), ""},
        {"words past three lines", [] {
             std::string words;
             for (int i = 0; i < 30; ++i) words += "cube ";
             return words;
         }(), ""},
        {"99 line breaks then a letter", std::string(99, '\n') + "A", "A"},
        {"tabs and breaks between words", "one\ttwo\r\nthree\u2028four", "one two three four"},
        {"stacked marks", stacked, ""},
        {"two marks on a letter", "Vie\u0323\u0302t", "Vie\u0323\u0302t"},
        {"25 thumbs up with a skin tone", thumbs, thumbs},
        {"joined emoji, flags and keycaps", [] {
             std::string words;
             for (int i = 0; i < 30; ++i)
                 words += "\U0001F468\u200D\U0001F469\u200D\U0001F467 "  // a family
                          "\U0001F1EB\U0001F1F7 1\uFE0F\u20E3 ";  // a flag, a keycap
             return words;
         }(), ""},
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openCard(firstPackLevel(kLevel, c.name));
        ASSERT_TRUE(driver->stepUntil([&] { return playable(); }, 600));
        driver->step(40);
        const platform::TextField& title = *layer().isim;
        const std::string heading = kSharedTitlePrefix;
        ASSERT_EQ(title.text().rfind(heading, 0), 0u) << title.text();
        const std::string name = title.text().substr(heading.size());
        if (!c.shown.empty()) {
            EXPECT_EQ(name, c.shown);
        } else if (c.name == stacked) {
            EXPECT_EQ(name.rfind("Ze", 0), 0u) << name;
            EXPECT_EQ(name.substr(name.size() - 3), "lgo") << name;
            EXPECT_LE(name.size(), std::string("Zelgo").size() + 2 * 2) << "two marks at most";
        } else {
            const std::string ellipsis = "\u2026";
            ASSERT_GT(name.size(), ellipsis.size());
            EXPECT_EQ(name.substr(name.size() - ellipsis.size()), ellipsis) << name;
            EXPECT_EQ(c.name.rfind(name.substr(0, name.size() - ellipsis.size()), 0), 0u)
                << "the start of the name: " << name;
            EXPECT_GT(name.size(), 30u) << "a few lines of it";
        }
        // Inside the box, and the box inside the stage.
        const platform::Rectangle ink = platform::textFieldInkBounds(title);
        EXPECT_GT(ink.width, 0);
        EXPECT_TRUE(ink.left() >= 0 && ink.top() >= 0 && ink.right() <= title.boxWidth() &&
                    ink.bottom() <= title.boxHeight())
            << "ink " << ink.left() << ".." << ink.right() << " x " << ink.top() << ".."
            << ink.bottom() << " in a box of " << title.boxWidth() << " x " << title.boxHeight();
        const platform::Rectangle box = title.getBounds(&driver->stage());
        EXPECT_TRUE(box.left() >= 0 && box.top() >= 0 && box.right() <= 480 && box.bottom() <= 800)
            << box.left() << ".." << box.right() << " x " << box.top() << ".." << box.bottom();
        // The name set alone keeps its ink within its lines, so nothing reaches the heading.
        platform::TextField alone;
        alone.setSize(title.size());
        alone.setBold(title.bold());
        alone.setMultiline(true);
        alone.setWordWrap(true);
        alone.setWidth(title.boxWidth());
        alone.setHeight(title.boxHeight());
        alone.setText(name);
        const platform::Rectangle nameInk = platform::textFieldInkBounds(alone);
        EXPECT_GE(nameInk.top(), alone.textOrigin().y - 1);
        look("shared_play_name_" + std::to_string(++shot));
        ASSERT_TRUE(session->closeToLoadScreen());
    }
}

// Plays the card's level to the win and waits a second on the replayed board, its close shown.
void SharedPlayTest::winAndWaitForTheReplayedBoard() {
    openCardOfLevel(kLevel);
    for (const std::string& move : storedSolution(1, kLevel))
        ASSERT_FALSE(session->play(move).blocked) << move;
    ASSERT_TRUE(session->won());
    ASSERT_TRUE(
        driver->stepUntil([&] { return playable() && layer().close_mc->alpha() > 0; }, 600));
    driver->step(60);
}

// The close button answers its first tap while confetti falls over the board, even at a moment
// when a piece is edge-on. (The win's own burst has mostly fallen by the time the replayed board
// takes touches; a burst on the layer stands for its last pieces.)
TEST_F(SharedPlayTest, TheCloseAnswersItsFirstTapWhileConfettiFalls) {
    ASSERT_NO_FATAL_FAILURE(winAndWaitForTheReplayedBoard());
    auto& random = ConfettiShower::random();
    const auto kept = random;
    random = [] { return 0.5; };  // one kind of piece, falling down the middle, clear of the close
    layer().loadConfetti();
    random = kept;
    driver->step(60);
    const auto edgeOn = [&] {
        for (const auto& piece : layer()._cons)
            if (auto bit = piece->getChildByName("bit"); bit && bit->scaleX() == 0) return true;
        return false;
    };
    ASSERT_TRUE(driver->stepUntil(edgeOn, 60));
    EXPECT_TRUE(session->closeToLoadScreen());
}

// Confetti is only decoration: pieces lying still over the close button let its tap through.
TEST_F(SharedPlayTest, ConfettiOverTheCloseButtonLetsItsTapThrough) {
    ASSERT_NO_FATAL_FAILURE(winAndWaitForTheReplayedBoard());
    layer().loadConfetti();
    const platform::Rectangle close = layer().close_mc->getBounds(&driver->stage());
    const double midX = close.x + close.width / 2, midY = close.y + close.height / 2;
    for (const auto& piece : layer()._cons) {
        piece->xArtis = piece->yArtis = 0;
        piece->setX(midX);
        piece->setY(midY);
    }
    driver->step(60);
    bool covered = false;
    for (const auto& piece : layer()._cons)
        covered = covered || piece->getBounds(&driver->stage()).contains(midX, midY);
    ASSERT_TRUE(covered) << "no piece lies over the close button";
    EXPECT_TRUE(session->closeToLoadScreen());
}

TEST_F(SharedPlayTest, ARestartReplaysAChangedBoardAndLeavesAnUntouchedOneAlone) {
    openCardOfLevel(kLevel);
    const auto built = s().kalanKutular();
    tapMiddle(layer().refresh_mc);
    driver->step();
    EXPECT_FALSE(s().passnew()) << "an untouched board is not restarted";

    ASSERT_FALSE(session->play(storedSolution(1, kLevel).front()).blocked);
    ASSERT_NE(s().kalanKutular(), built);
    tapMiddle(layer().refresh_mc);
    EXPECT_TRUE(s().passnew());
    EXPECT_TRUE(driver->stepUntil([&] { return playable(); }, 600));
    EXPECT_EQ(s().kalanKutular(), built);
    EXPECT_EQ(root->progress.curr(), 1);
}

TEST_F(SharedPlayTest, ClosingRightAfterARestartLeavesForTheLoadScreen) {
    openCardOfLevel(kLevel);
    ASSERT_FALSE(session->play(storedSolution(1, kLevel).front()).blocked);
    tapMiddle(layer().refresh_mc);
    driver->step(5);
    ASSERT_TRUE(session->closeToLoadScreen());
    driver->step(400);
    EXPECT_EQ(root->currentFrame(), 6) << "the killed transition must not come back";
}

TEST_F(SharedPlayTest, TheReplayToolRefusesACardWithoutALevel) {
    const fs::path hello = folder / "hello.png";
    {
        const auto bytes = platform::encodePng(*cardPicture("hello"));
        std::ofstream(hello, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const auto refusal = session->openCard(hello);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, editor::kNoLevelMessage);
    EXPECT_EQ(root->currentFrame(), 6);
}

// A card saved as JPEG, as a camera or a transfer leaves it: one that lacks only its end marker
// lost nothing and is played, whatever its scans; one that lost scan data is damaged. An
// arithmetic-coded card ends its data rows of blocks before its last (its plain bottom codes to
// nothing): without its end marker it cannot be told from a cut one.
TEST_F(SharedPlayTest, AJpegCardLackingOnlyItsEndMarkerIsPlayed) {
    const auto card = cardPicture(levels::toJsonText(firstPackLevel(kLevel, kName)));
    const auto jpeg = [&](hostile::JpegRecipe recipe) {
        recipe.width = card->width();
        recipe.height = card->height();
        return hostile::jpegBytes(recipe, [&](int x, int y, int k) {
            return std::uint8_t(card->getPixel32(x, y) >> (16 - 8 * k) & 0xFF);
        });
    };
    const hostile::Bytes baseline = jpeg({}), progressive = jpeg({.progressive = true}),
                         scans = jpeg({.scans = hostile::kScanPerComponent, .scanCount = 3}),
                         arithmetic = jpeg({.arithmetic = true});
    const auto upTo = [](const hostile::Bytes& bytes, std::size_t size) {
        return hostile::Bytes(bytes.begin(), bytes.begin() + long(size));
    };
    const auto unended = [&](const hostile::Bytes& bytes) {
        return upTo(bytes, bytes.size() - 2);
    };
    const struct {
        const char* what;
        hostile::Bytes bytes;
        std::optional<std::string> refusal;
    } cases[] = {
        {"baseline without its end marker", unended(baseline), std::nullopt},
        {"progressive without its end marker", unended(progressive), std::nullopt},
        {"a scan per component without its end marker", unended(scans), std::nullopt},
        {"arithmetic-coded, whole", arithmetic, std::nullopt},
        {"arithmetic-coded without its end marker", unended(arithmetic),
         editor::kDamagedMessage},
        {"baseline cut in its scan data", upTo(baseline, baseline.size() * 9 / 10),
         editor::kDamagedMessage},
        {"arithmetic-coded cut in its scan data", upTo(arithmetic, arithmetic.size() * 9 / 10),
         editor::kDamagedMessage},
        {"progressive without its last scan", hostile::withoutLastScan(progressive),
         editor::kDamagedMessage},
        {"a scan per component without its last scan", hostile::withoutLastScan(scans),
         editor::kDamagedMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder / "picture.jpg";
        hostile::writeBytes(file, c.bytes);
        const auto refusal = session->openCard(file);
        ASSERT_EQ(refusal, c.refusal);
        if (refusal) continue;
        EXPECT_EQ(layer().isim->text(), std::string("level by\n") + kName);
        EXPECT_EQ(s().startpointX, levels::lev().startPoints[kLevel - 1][0]);
        ASSERT_FALSE(session->play(storedSolution(1, kLevel).front()).blocked);
        ASSERT_TRUE(session->closeToLoadScreen());
    }
}

// The replay tool as run from the command line: a card is played to the win (the last move
// leaves one cube), a picture without a level is refused with status 3.
TEST_F(SharedPlayTest, TheReplayToolPlaysACardOrSaysWhyItWasRefused) {
    auto writeCard = [&](const std::string& text, const std::string& name) {
        const auto bytes = platform::encodePng(*cardPicture(text));
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder / name;
    };
    auto run = [&](const fs::path& card, const std::string& moves, std::string& out) {
        const fs::path output = folder / "out.txt";
        const std::string command = std::string(REPLAY_TOOL) + " --card '" + card.string() +
                                    "' --moves '" + moves + "' >'" + output.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(output);
        out.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string moves;
    for (const std::string& m : storedSolution(1, kLevel)) moves += m + " ";
    std::string out;
    EXPECT_EQ(
        run(writeCard(levels::toJsonText(firstPackLevel(kLevel, kName)), "level.png"), moves, out),
        0)
        << out;
    EXPECT_NE(out.find(", 1 cube left\nwon\n"), std::string::npos) << out;
    EXPECT_EQ(run(writeCard("hello", "hello.png"), moves, out), 3) << out;
    EXPECT_EQ(out, std::string("refused: ") + editor::kNoLevelMessage + "\n");
}

}  // namespace
}  // namespace board::testing
