// A gallery on a share that stops answering, and pictures wanted twice at once: a stalled read
// gives its worker and its memory back, the run's end waits for no file system, a picture is read
// once for its thumbnail and its pick, and the code search stops with its run.
#include "bench/hostile_pictures.h"
#include "platform/Runtime.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/FileReads.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/Loader.h"
#include "platform/media/PictureMemory.h"
#include "platform/media/PictureReads.h"
#include "qr/QRCode.h"

#include "tests/platform/GalleryFolderFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::uintmax_t writeBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes.size();
}

// A level card: a QR code on white, `scale` times its drawn size.
BitmapDataPtr card(const std::string& text, int side, double scale = 1) {
    qr::QRCode code;
    code.encode(text);
    auto bitmap = std::make_shared<BitmapData>(side, side, false, 0xFFFFFFFF);
    Matrix m;
    m.scale(scale, scale);
    m.translate(40 * scale, 40 * scale);
    bitmap->draw(*code.bitmapData(), m);
    return bitmap;
}

hostile::Bytes progressivePhoto(int side) {
    return hostile::jpegBytes(
        {.width = side, .height = side, .progressive = true},
        [](int x, int y, int k) { return std::uint8_t((x / 3 + y / 5 + k * 70) & 0xFF); });
}

// A 24-megapixel progressive photo with its colour at full resolution, made once for the binary:
// held whole, it takes most of the picture memory budget. Shades with a camera's grain, so that
// its first scan, as a camera's, takes about 400 KB.
const hostile::Bytes& largeProgressivePhoto() {
    static const hostile::Bytes bytes = hostile::jpegBytes(
        {.width = 6000, .height = 4000, .progressive = true, .subsampled = false},
        [](int x, int y, int k) {
            std::uint32_t grain = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u ^
                                  std::uint32_t(k) * 83492791u;
            grain ^= grain >> 13;
            grain *= 0x5bd1e995u;
            grain ^= grain >> 15;
            return std::uint8_t(((x / 24 + y / 16 + k * 70) & 0xFF) / 2 + 40 + (grain & 31));
        });
    return bytes;
}

// Waits (real time, a few seconds at most) until `done` holds.
template <class Done>
bool eventually(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
}

// Lifts every stall after a minute of real time, unless gone by then: work that waits behind
// the stalls for ever (in settling too) then fails a test rather than hangs it.
class StallWatchdog {
public:
    StallWatchdog()
        : thread_([this, done = done_.get_future()] {
              if (done.wait_for(std::chrono::seconds(60)) == std::future_status::ready) return;
              fired_ = true;
              file_reads::lift();
          }) {}
    ~StallWatchdog() {
        done_.set_value();
        thread_.join();
    }
    bool fired() const { return fired_; }

private:
    std::promise<void> done_;
    std::atomic<bool> fired_ = false;
    std::thread thread_;
};

class StalledShare : public GalleryFolderFixture {
protected:
    StalledShare() : GalleryFolderFixture("stalled_share_test_") {}
    void TearDown() override {
        file_reads::forget();
        GalleryFolderFixture::TearDown();
    }
    // Frames for `ms` of the run's clock, as a player waits.
    void wait(double ms) {
        const double end = rt.timeMs() + ms;
        while (rt.timeMs() < end) step();
    }
    // A card in the gallery, older than the rest: listed and read last.
    fs::path oldestCard(const std::string& text) {
        const fs::path file = folder / "d-card.png";
        writeBytes(file, encodePng(*card(text, 400)));
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return file;
    }
    // The picker on the gallery, its pick read by `loader`.
    void showPicker(Loader& loader) {
        showGalleryPicker(rt.stage(), listGallery(folder),
                          {.onPick = [&loader](const PictureFile& picked) {
                              loader.loadFilePromise(std::make_shared<MediaPromise>(picked));
                          }});
        step();
    }
    int pictures(int tiles) {
        auto grid = picker()->child<Sprite>("card");
        int shown = 0;
        for (int i = 0; i < tiles; ++i)
            shown += grid->child<Sprite>("photo" + std::to_string(i))->getChildByName("picture") !=
                     nullptr;
        return shown;
    }
};

}  // namespace

// The pick of a picture whose thumbnail is being read takes that read over: the file is opened
// once, and the pick answers with the picture at photo size.
TEST_F(StalledShare, APickOfAPictureWhoseThumbnailIsUnderWayReadsTheFileOnce) {
    const fs::path file = folder / "card.png";
    const auto bytes = writeBytes(file, encodePng(*card("read once", 600)));
    file_reads::watch(file, bytes / 2);
    Loader loader;
    int loaded = 0;
    loader.contentLoaderInfo().addEventListener(Event::COMPLETE, ListenerKey::tagged(this, "l"),
                                                [&](Event&) { ++loaded; });
    showGalleryPicker(rt.stage(), listGallery(folder),
                      {.onPick = [&](const PictureFile& picked) {
                          loader.loadFilePromise(std::make_shared<MediaPromise>(picked));
                      }});
    step();
    ASSERT_TRUE(file_reads::untilStalled(1)) << "the thumbnail's read is under way";
    tapChild("photo0");
    step(), step();
    EXPECT_EQ(loaded, 0) << "the pick waits for the read under way";
    file_reads::lift();
    step();
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(loader.content());
    EXPECT_EQ(loader.content()->width(), 600) << "at photo size, not the thumbnail's";
    EXPECT_EQ(file_reads::opens(file), 1);
    std::string bytesFound;
    EXPECT_TRUE(decodeQrBytes(*loader.content(), bytesFound));
    EXPECT_EQ(bytesFound, "read once");
}

// Three stalled files and a stalled progressive photo hold no worker and no memory once past the
// limit: the card beside them shows and is picked, within the cap of what stuck reads may hold.
TEST_F(StalledShare, StalledReadsGiveTheirWorkersAndMemoryToTheReadsBehindThem) {
    // Stalled past the first 64 KB the reader takes, once its coefficients are reserved.
    const fs::path photo = folder / "a-photo.jpg";
    const auto photoBytes = writeBytes(photo, progressivePhoto(1536));
    ASSERT_GT(photoBytes, 2u << 16);
    file_reads::watch(photo, photoBytes - 1000);
    for (const char* name : {"b.png", "c.png"}) {
        const auto bytes = writeBytes(folder / name, encodePng(*card("stalled", 400)));
        file_reads::watch(folder / name, bytes / 2);
    }
    oldestCard("goes on");
    Loader loader;
    showPicker(loader);
    ASSERT_TRUE(file_reads::untilStalled(2)) << "both workers stall";
    wait(kStalledWorkMs / 2);
    EXPECT_EQ(pictures(4), 0) << "the card waits behind the stalled reads";
    // Past the limit, both stuck workers are replaced: the photo's read stalls in turn, holding
    // its coefficients, and the card shows beside it.
    wait(kStalledWorkMs / 2 + 100);
    ASSERT_TRUE(file_reads::untilStalled(3));
    step();
    EXPECT_EQ(stuckBackgroundWorkers(), 2);
    EXPECT_EQ(pictures(4), 1);
    EXPECT_GT(pictureMemory().held(), 8u << 20) << "the stalled photo's coefficients";
    wait(kStalledWorkMs + 100);
    EXPECT_EQ(stuckBackgroundWorkers(), 3);
    EXPECT_EQ(pictureMemory().held(), 0u) << "the stuck reads hold nothing of the budget";
    EXPECT_GT(pictureMemory().heldAside(), 6u << 20) << "the coefficients, all written";
    EXPECT_LE(pictureMemory().heldAside(), kPictureMemoryAside);
    tapChild("photo3");
    step();
    ASSERT_TRUE(loader.content());
    EXPECT_EQ(loader.content()->width(), 400);
    // The share answers again: the stuck reads end and free what they held.
    file_reads::lift();
    EXPECT_TRUE(eventually([&] {
        step();
        return stuckBackgroundWorkers() == 0;
    }));
    EXPECT_EQ(pictureMemory().heldAside(), 0u);
}

// Stuck workers are set aside up to a bound, the last of it kept for work the player waits for:
// past the bound a stuck worker stays in the pool, so the threads stuck reads hold stay bounded
// however many reads hang, and a pick and a listing still answer beside them.
TEST_F(StalledShare, StuckWorkersSetAsideAreBoundedWithRoomKeptForWhatThePlayerWaitsFor) {
    std::vector<fs::path> files;
    for (int i = 0; i < 20; ++i) {
        files.push_back(folder / ("stalled" + std::to_string(i) + ".png"));
        file_reads::watch(files.back(), writeBytes(files.back(), encodePng(*card("x", 100))) / 2);
    }
    const fs::path good = folder / "good.png";
    writeBytes(good, encodePng(*card("goes on", 100)));
    auto owner = std::make_shared<int>(0);
    const auto read = [&](const fs::path& file, BackgroundOrder order, bool& answered) {
        runInBackground(owner, [file] { return readImageFile(file).bitmap != nullptr; },
                        [&answered](bool ok) { answered = ok; }, order);
    };
    bool ignored = false;
    for (const auto& file : files) read(file, {}, ignored);
    // Two workers take other work: each time they are stuck, two more are set aside, up to the
    // room left beside what is kept for the player.
    const int plainRoom = kMostStuckWorkers - kStuckKeptForThePlayer;
    for (int stuck = 0; stuck < plainRoom; stuck += 2) {
        ASSERT_TRUE(file_reads::untilStalled(stuck + 2));
        wait(kStalledWorkMs + 100);
    }
    ASSERT_TRUE(file_reads::untilStalled(plainRoom + 2));
    wait(3 * kStalledWorkMs);
    EXPECT_EQ(stuckBackgroundWorkers(), plainRoom);
    EXPECT_EQ(file_reads::stalled(), plainRoom + 2) << "the stuck workers left in the pool";
    EXPECT_EQ(backgroundWorkerThreads(), 4 + plainRoom);
    bool picked = false, listed = false, behind = false;
    read(good, {.first = true}, picked);
    read(good, {.listing = true}, listed);
    read(good, {}, behind);
    step(), step();
    EXPECT_TRUE(picked) << "the picture picked";
    EXPECT_TRUE(listed) << "the listing";
    EXPECT_FALSE(behind) << "plain work waits for a worker";
    // Picks that hang take the room kept for the player, and no more.
    for (int i = 0; i <= kStuckKeptForThePlayer; ++i)
        read(files[std::size_t(i)], {.first = true}, ignored);
    for (int stuck = plainRoom; stuck < kMostStuckWorkers; ++stuck) {
        ASSERT_TRUE(file_reads::untilStalled(stuck + 3));
        wait(kStalledWorkMs + 100);
    }
    ASSERT_TRUE(file_reads::untilStalled(kMostStuckWorkers + 3));
    wait(3 * kStalledWorkMs);
    EXPECT_EQ(stuckBackgroundWorkers(), kMostStuckWorkers);
    EXPECT_EQ(backgroundWorkerThreads(), 4 + kMostStuckWorkers);
    // The share answers again: the stuck reads end, and the work behind them goes on.
    file_reads::lift();
    EXPECT_TRUE(eventually([&] {
        step();
        return stuckBackgroundWorkers() == 0 && behind;
    }));
    EXPECT_EQ(backgroundWorkerThreads(), 4);
}

// Files whose reads hang take one place each, however often the player opens the picker on them
// and picks them: their tiles say they are slow to come, they are not read again, and a pick of
// one the player gave up on frees its worker; the card beside them shows and opens every time.
TEST_F(StalledShare, HungFilesTakeOnePlaceEachHoweverOftenTheyAreShownOrPicked) {
    const fs::path hung[] = {folder / "hung1.png", folder / "hung2.png"};
    for (const auto& file : hung) {
        writeBytes(file, encodePng(*card("hung", 100)));
        file_reads::watch(file, 0);
    }
    const fs::path cardFile = oldestCard("goes on");
    for (int visit = 0; visit < 8; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        auto loader = std::make_unique<Loader>();
        showPicker(*loader);
        wait(kThumbnailWaitMs + 100);
        EXPECT_EQ(pictures(3), 1) << "the card's thumbnail";
        for (const char* name : {"photo0", "photo1"}) {
            auto tile = picker()->child<Sprite>("card")->child<Sprite>(name);
            EXPECT_TRUE(tile->getChildByName("slow")) << name;
            EXPECT_FALSE(tile->getChildByName("loading")) << name;
        }
        tapChild("photo" + std::to_string(visit % 2));
        wait(kStalledWorkMs + 500);
        EXPECT_FALSE(loader->content());
        loader.reset();  // the player is told it took too long
        step(), step();
    }
    for (const auto& file : hung) EXPECT_EQ(file_reads::opens(file), 1);
    EXPECT_EQ(file_reads::stalled(), 2);
    EXPECT_EQ(stuckBackgroundWorkers(), 2);
    EXPECT_EQ(backgroundWorkerThreads(), 6);
    Loader loader;
    loader.loadFilePromise(std::make_shared<MediaPromise>(cardFile));
    step(), step();
    EXPECT_TRUE(loader.content());
    file_reads::lift();
    EXPECT_TRUE(eventually([&] {
        step();
        return stuckBackgroundWorkers() == 0;
    }));
}

// A player turns the picker's pages for a minute on a share where every photo hangs from its
// first byte: the threads the stuck reads hold stop growing at the bound, and the card on the
// last page still opens.
TEST_F(StalledShare, TurningPagesOfAHungShareHoldsBoundedThreads) {
    for (int i = 0; i < 99; ++i) {
        const fs::path file = folder / ("hung" + std::to_string(i) + ".png");
        writeBytes(file, encodePng(*card("hung", 64)));
        file_reads::watch(file, 0);
    }
    oldestCard("goes on");
    Loader loader;
    showPicker(loader);
    const int bound = 4 + kMostStuckWorkers - kStuckKeptForThePlayer;
    int most = 0;
    for (int page = 1; page < 12; ++page) {
        wait(2500);
        most = std::max(most, backgroundWorkerThreads());
        tapChild("older");
    }
    for (int turn = 0; turn < 20; ++turn) {
        wait(2500);
        most = std::max(most, backgroundWorkerThreads());
        tapChild(turn % 2 ? "older" : "newer");
    }
    EXPECT_EQ(most, bound);
    EXPECT_EQ(stuckBackgroundWorkers(), bound - 4);
    tapChild("photo99");
    wait(500);
    ASSERT_TRUE(loader.content()) << "the card";
    EXPECT_EQ(loader.content()->width(), 400);
    file_reads::lift();
    EXPECT_TRUE(eventually([&] {
        step();
        return stuckBackgroundWorkers() == 0;
    }));
}

// A share that hangs on the newest photos, three 24-megapixel progressive ones stalled after
// their first 64 KB, holds back neither the card beside them, nor the pick of a healthy copy,
// nor the next listing: a stalled read holds only the memory it has put to use, and the memory
// of the stuck reads stays within the cap.
TEST_F(StalledShare, LargePhotosStalledEarlyHoldBackNoCardPickOrListing) {
    const hostile::Bytes& photo = largeProgressivePhoto();
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        writeBytes(folder / name, photo);
        file_reads::watch(folder / name, 64u << 10);
    }
    oldestCard("goes on");
    // A healthy copy of the photo, kept elsewhere (as on another page of the picker).
    const fs::path copy = folder.string() + "-copy.jpg";
    writeBytes(copy, photo);
    StallWatchdog watchdog;
    CameraRoll roll;
    Loader loader;
    roll.browseForImage();
    step(), step();
    ASSERT_TRUE(picker());
    ASSERT_TRUE(file_reads::untilStalled(1));
    // A read may wait for a stuck one to be set aside, and that one for another: two stall
    // limits at most, far below the 20 seconds after which a pick is given up.
    const double soon = 2 * kStalledWorkMs + 1000;
    const double shown = rt.timeMs();
    while (pictures(4) == 0 && rt.timeMs() - shown < 10000) step();
    EXPECT_LE(rt.timeMs() - shown, soon) << "the card's thumbnail";
    EXPECT_EQ(pictures(4), 1);
    // The player looks at the picker a while, then picks the copy.
    wait(1000);
    const double picked = rt.timeMs();
    loader.loadFilePromise(std::make_shared<MediaPromise>(copy));
    while (!loader.content() && rt.timeMs() - picked < 20000) step();
    EXPECT_LE(rt.timeMs() - picked, soon) << "the pick";
    ASSERT_TRUE(loader.content());
    EXPECT_GT(loader.content()->width(), kThumbnailSide) << "at photo size";
    // The picker is opened again: the share's listing answers at once.
    tapChild("cancel");
    roll.browseForImage();
    step(), step();
    EXPECT_TRUE(picker());
    wait(kStalledWorkMs * 2);
    EXPECT_FALSE(watchdog.fired()) << "work waited behind the stalls for a minute";
    EXPECT_EQ(file_reads::stalled(), 3);
    EXPECT_EQ(pictureMemory().held(), 0u) << "the stuck reads hold nothing of the budget";
    EXPECT_LE(pictureMemory().heldAside(), kPictureMemoryAside);
    // The share answers again: each stuck read takes room for the rest of what it holds whole
    // before it goes on, one at a time, and frees all it held when it ends.
    file_reads::lift();
    EXPECT_TRUE(eventually([&] {
        step();
        EXPECT_LE(pictureMemory().held(), kPictureMemoryBudget);
        return stuckBackgroundWorkers() == 0;
    }));
    EXPECT_EQ(pictureMemory().heldAside(), 0u);
    EXPECT_EQ(pictureMemory().held(), 0u);
    fs::remove(copy);
}

// The run ends without waiting for a read stuck in its file system; the worker left behind
// touches nothing of the game when the share answers again, and ends.
TEST(StalledRunEnd, TheRunEndsWithoutWaitingForAStalledRead) {
    const fs::path file = fs::temp_directory_path() /
                          ("stalled_run_end_" + std::to_string(::getpid()) + ".png");
    file_reads::watch(file, writeBytes(file, encodePng(*card("stalled", 300))) / 2);
    auto answered = std::make_shared<std::atomic<int>>(0);
    // Should the run wait for the read, it would wait until this lifts the stall.
    std::promise<void> checked;
    std::thread watchdog([done = checked.get_future()] {
        done.wait_for(std::chrono::seconds(3));
        file_reads::lift();
    });
    {
        Runtime rt;
        auto owner = std::make_shared<int>(0);
        runInBackground(
            owner, [file] { return readImageFile(file).reason; },
            [answered](const std::string&) { ++*answered; });
        ASSERT_TRUE(file_reads::untilStalled(1));
    }
    EXPECT_EQ(file_reads::stalled(), 1) << "the run ended while the read was stalled";
    EXPECT_EQ(workersLeftAtTheEnd(), 1);
    checked.set_value();
    watchdog.join();
    EXPECT_TRUE(eventually([] { return workersLeftAtTheEnd() == 0; }));
    EXPECT_EQ(*answered, 0);
    file_reads::forget();
    fs::remove(file);
}

// The code search gives up when its run ends, rather than search on to its end.
TEST(StalledRunEnd, TheCodeSearchStopsAtTheEndOfItsRun) {
    const auto bitmap = card("search stopped", 4000, 8);
    std::string found;
    ASSERT_TRUE(decodeQrBytes(*bitmap, found)) << "the picture holds a code";
    struct Outcome {
        std::atomic<bool> started = false, done = false;
        QrSearch search;
    };
    auto outcome = std::make_shared<Outcome>();
    {
        Runtime rt;
        auto owner = std::make_shared<int>(0);
        runInBackground(
            owner,
            [bitmap, outcome] {
                outcome->started = true;
                outcome->search = searchQrCode(*bitmap);
                outcome->done = true;
                return 0;
            },
            [](int) {});
        ASSERT_TRUE(eventually([&] { return outcome->started.load(); }));
    }
    ASSERT_TRUE(eventually([&] { return outcome->done.load(); }));
    EXPECT_TRUE(outcome->search.stopped);
    EXPECT_FALSE(outcome->search.found);
}
