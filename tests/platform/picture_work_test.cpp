// What reading a picture may cost: CPU time within its size's, memory within one budget shared by
// every read at once, and no worker left once its run ends.
#include "bench/hostile_pictures.h"
#include "platform/Runtime.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/PictureMemory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("picture_work_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path write(const std::string& name, const hostile::Bytes& bytes) {
        hostile::writeBytes(folder / name, bytes);
        return folder / name;
    }

    fs::path folder;
};

hostile::Bytes noiseJpeg(int side, bool arithmetic, bool progressive = false) {
    std::mt19937 random(11);
    return hostile::jpegBytes({.width = side,
                               .height = side,
                               .quality = 95,
                               .arithmetic = arithmetic,
                               .progressive = progressive},
                              [&](int, int, int) { return std::uint8_t(random()); });
}

// Smooth shades, as a photo's are.
hostile::Bytes photoJpeg(int side, bool arithmetic, bool progressive = false) {
    return hostile::jpegBytes(
        {.width = side, .height = side, .arithmetic = arithmetic, .progressive = progressive},
        [](int x, int y, int k) { return std::uint8_t((x / 3 + y / 5 + k * 70) & 0xFF); });
}

// Honest photos of every common coding, as picture_cost writes those the README's margins are
// measured on: JPEG at quality 95 (baseline and progressive, colour at half and at full
// resolution, Huffman- and arithmetic-coded) and PNG (8 and 16 bits, plain and interlaced); only
// those whose name holds `only`.
struct CodedPhoto {
    std::string name;
    hostile::Bytes bytes;
};
std::vector<CodedPhoto> honestPhotos(int width, int height, const std::string& only = "") {
    std::vector<std::uint8_t> samples(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k)
                samples[(std::size_t(y) * width + x) * 3 + k] =
                    hostile::photoSample(x, y, k, width, height);
    const auto sample = [&](int x, int y, int k) {
        return samples[(std::size_t(y) * width + x) * 3 + k];
    };
    std::vector<CodedPhoto> photos;
    for (const bool arithmetic : {false, true})
        for (const bool progressive : {false, true})
            for (const bool subsampled : {true, false}) {
                const std::string name = std::string(arithmetic ? "arithmetic-" : "") +
                                         (progressive ? "progressive-" : "baseline-") +
                                         (subsampled ? "420" : "444") + ".jpg";
                if (name.find(only) != std::string::npos)
                    photos.push_back({name, hostile::photoJpeg(width, height, arithmetic,
                                                               progressive, subsampled, sample)});
            }
    for (const int depth : {8, 16})
        for (const bool interlaced : {false, true}) {
            const std::string name =
                std::to_string(depth) + "-bit" + (interlaced ? "-interlaced" : "") + ".png";
            if (name.find(only) != std::string::npos)
                photos.push_back(
                    {name, hostile::photoPng(width, height, depth, interlaced, sample)});
        }
    return photos;
}

// Photos in a sequential JPEG of a scan per component, Huffman- and arithmetic-coded.
std::vector<CodedPhoto> scanPerComponentPhotos(int width, int height) {
    std::vector<CodedPhoto> photos;
    for (const bool arithmetic : {false, true})
        photos.push_back({std::string(arithmetic ? "arithmetic-" : "") + "scan-per-component.jpg",
                          hostile::jpegBytes({.width = width,
                                              .height = height,
                                              .arithmetic = arithmetic,
                                              .scans = hostile::kScanPerComponent,
                                              .scanCount = 3},
                                             [&](int x, int y, int k) {
                                                 return hostile::photoSample(x, y, k, width,
                                                                             height);
                                             })});
    return photos;
}

// Waits up to a few seconds for `count` requests to wait for room.
bool untilWaiting(const MemoryBudget& budget, int count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (budget.waiting() < count && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return budget.waiting() == count;
}

int threadsOfTheProcess() {
    int threads = 0;
    for (auto entry = fs::directory_iterator("/proc/self/task"); entry != fs::directory_iterator();
         ++entry)
        ++threads;
    return threads;
}

}  // namespace

// A read that takes more CPU time than its size allows is stopped between rows, and says why.
TEST_F(PictureFolder, ReadsBeyondTheirSizesCpuTimeStopWithTheReason) {
    const PictureLimits none{.cpuSeconds = 0, .cpuSecondsPerMegapixel = 0};
    const struct {
        const char* name;
        hostile::Bytes bytes;
    } pictures[] = {
        {"baseline.jpg", photoJpeg(256, false)},
        {"progressive.jpg", photoJpeg(256, false, true)},
        {"arithmetic.jpg", photoJpeg(256, true)},
        {"rows.png", encodePng(256, 256, [](int y, std::uint32_t* row) {
             for (int x = 0; x < 256; ++x) row[x] = 0xFF000000u | std::uint32_t(x * y);
         })},
    };
    for (const auto& picture : pictures) {
        const fs::path file = write(picture.name, picture.bytes);
        const ReadImage stopped = readImageFile(file, kMaxPhotoSide, none);
        EXPECT_FALSE(stopped.bitmap) << picture.name;
        EXPECT_EQ(stopped.error, kPictureTooCostly) << picture.name;
        EXPECT_TRUE(readImageFile(file).bitmap) << picture.name << " within its size's time";
    }
}

// Every honest photo is read within the CPU time its size allows on a machine four times slower
// than this one (its time counted four times over), whatever its coding.
TEST_F(PictureFolder, HonestPhotosOfEveryCodingAreReadOnAMachineFourTimesSlower) {
    const PictureLimits fourTimesSlower{.cpuSeconds = 0, .cpuSlowdown = 4};
    for (const CodedPhoto& photo : honestPhotos(1024, 768)) {
        const ReadImage read =
            readImageFile(write(photo.name, photo.bytes), kMaxPhotoSide, fourTimesSlower);
        ASSERT_TRUE(read.bitmap) << photo.name << ": " << read.error;
        EXPECT_EQ(read.bitmap->width(), 1024) << photo.name;
    }
}

// Arithmetic coding costs several times Huffman's for the same data: its coded data is bounded
// to what reads within the work of its size, whatever the machine's speed.
TEST_F(PictureFolder, ArithmeticCodedPicturesAreReadWithinTheWorkOfTheirSize) {
    const PictureLimits noClock{.cpuSeconds = 1e9};
    // Honest photos at quality 95 take well under the data allowed: a third of it reads them.
    const PictureLimits third{.cpuSeconds = 1e9,
                              .arithmeticBytesPerSample =
                                  PictureLimits{}.arithmeticBytesPerSample / 3};
    for (const CodedPhoto& photo : honestPhotos(1024, 768, "arithmetic")) {
        const ReadImage read = readImageFile(write(photo.name, photo.bytes), kMaxPhotoSide, third);
        EXPECT_TRUE(read.bitmap) << photo.name << ": " << read.error;
    }
    for (const bool progressive : {false, true}) {
        const std::string kind = progressive ? "progressive" : "baseline";
        const ReadImage noise =
            readImageFile(write(kind + "-noise.jpg", noiseJpeg(1024, true, progressive)),
                          kMaxPhotoSide, noClock);
        EXPECT_EQ(noise.error, kPictureTooCostly) << kind;
        const ReadImage huffman =
            readImageFile(write(kind + "-huffman.jpg", noiseJpeg(1024, false, progressive)),
                          kMaxPhotoSide, noClock);
        EXPECT_TRUE(huffman.bitmap) << kind << ": the same noise, Huffman-coded";
        const ReadImage photo =
            readImageFile(write(kind + "-photo.jpg", photoJpeg(512, true, progressive)),
                          kMaxPhotoSide, noClock);
        ASSERT_TRUE(photo.bitmap) << kind << ": " << photo.error;
        EXPECT_EQ(photo.bitmap->width(), 512);
    }
}

// A file cut off before its end lost what followed the cut: whatever the coding, and wherever
// the cut, it is damaged rather than read with the rest made up (arithmetic-coded data, which may
// end early by its own rule, is told cut only before the last row of blocks of its last scan).
TEST_F(PictureFolder, FilesCutOffBeforeTheirEndAreDamaged) {
    std::vector<CodedPhoto> photos = honestPhotos(256, 192);
    for (CodedPhoto& photo : scanPerComponentPhotos(256, 192)) photos.push_back(std::move(photo));
    for (const CodedPhoto& photo : photos) {
        ASSERT_TRUE(readImageFile(write(photo.name, photo.bytes)).bitmap) << photo.name;
        for (const int percent : {30, 60, 90}) {
            const hostile::Bytes cut(photo.bytes.begin(),
                                     photo.bytes.begin() + long(photo.bytes.size() * percent / 100));
            const ReadImage read = readImageFile(write("cut-" + photo.name, cut));
            EXPECT_FALSE(read.bitmap) << photo.name << " cut at " << percent << "%";
            EXPECT_EQ(read.reason, kPictureDamaged) << photo.name << " cut at " << percent << "%";
        }
    }
}

// A JPEG that lacks only its 2-byte end marker (as some transfers leave them) lost nothing: it is
// read as the whole file is, whatever its coding. One that lacks its last scan lost detail, or
// a component.
TEST_F(PictureFolder, JpegsLackingOnlyTheirEndMarkerAreReadWhole) {
    std::vector<CodedPhoto> photos = honestPhotos(256, 192, ".jpg");
    photos.push_back({"baseline-restarts.jpg",
                      hostile::jpegBytes({.width = 256, .height = 192, .restartInterval = 5},
                                         [](int x, int y, int k) {
                                             return hostile::photoSample(x, y, k, 256, 192);
                                         })});
    for (CodedPhoto& photo : scanPerComponentPhotos(256, 192)) photos.push_back(std::move(photo));
    for (const CodedPhoto& photo : photos) {
        const ReadImage whole = readImageFile(write(photo.name, photo.bytes));
        ASSERT_TRUE(whole.bitmap) << photo.name;
        const hostile::Bytes unended(photo.bytes.begin(), photo.bytes.end() - 2);
        const ReadImage read = readImageFile(write("unended-" + photo.name, unended));
        ASSERT_TRUE(read.bitmap) << photo.name << ": " << read.error;
        EXPECT_TRUE(read.bitmap->pixels() == whole.bitmap->pixels()) << photo.name;
        if (photo.name.find("progressive") == std::string::npos &&
            photo.name.find("scan-per-component") == std::string::npos)
            continue;
        const ReadImage lost =
            readImageFile(write("scan-lost-" + photo.name, hostile::withoutLastScan(photo.bytes)));
        EXPECT_FALSE(lost.bitmap) << photo.name << " without its last scan";
        EXPECT_EQ(lost.reason, kPictureDamaged) << photo.name << " without its last scan";
    }
}

// Arithmetic-coded data that ends before its last row of blocks, as a plain bottom half makes it
// end (it codes to the zeros the coder drops), reads the same whether the file lacks only its end
// marker or was cut there: the decoder would make up the rest. Without its end marker it is
// damaged, whatever its scans; whole, it is read.
TEST_F(PictureFolder, ArithmeticCodedDataEndingRowsEarlyNeedsItsEndMarker) {
    const auto plainBottom = [](int x, int y, int k) {
        return y < 96 ? hostile::photoSample(x, y, k, 256, 192) : std::uint8_t(255);
    };
    const struct {
        const char* name;
        hostile::JpegRecipe recipe;
    } codings[] = {
        {"sequential", {.arithmetic = true}},
        {"progressive", {.arithmetic = true, .progressive = true}},
        {"scan per component",
         {.arithmetic = true, .scans = hostile::kScanPerComponent, .scanCount = 3}},
    };
    for (const auto& coding : codings) {
        hostile::JpegRecipe recipe = coding.recipe;
        recipe.width = 256, recipe.height = 192;
        const hostile::Bytes bytes = hostile::jpegBytes(recipe, plainBottom);
        const ReadImage whole = readImageFile(write("whole.jpg", bytes));
        ASSERT_TRUE(whole.bitmap) << coding.name << ": " << whole.error;
        const ReadImage unended = readImageFile(
            write("unended.jpg", hostile::Bytes(bytes.begin(), bytes.end() - 2)));
        EXPECT_FALSE(unended.bitmap) << coding.name;
        EXPECT_EQ(unended.reason, kPictureDamaged) << coding.name;
    }
}

// Requests wait while the budget is spent; the one the player waits for goes before the rest.
TEST(PictureMemory, RequestsWaitForRoomAndThePlayersGoesFirst) {
    MemoryBudget budget(100);
    const auto never = [] { return false; };
    {
        auto a = budget.reserve(60, false, never), b = budget.reserve(40, false, never);
        EXPECT_EQ(budget.held(), 100u);
        std::mutex mutex;
        std::vector<std::string> granted;
        const auto wait = [&](std::string name, std::uint64_t bytes, bool first) {
            return std::thread([&, name, bytes, first] {
                auto held = budget.reserve(bytes, first, never);
                {
                    std::lock_guard lock(mutex);
                    granted.push_back(name);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            });
        };
        std::thread thumbnail = wait("thumbnail", 40, false);
        EXPECT_TRUE(untilWaiting(budget, 1));
        std::thread pick = wait("pick", 70, true);
        EXPECT_TRUE(untilWaiting(budget, 2));
        a = {};
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        {
            std::lock_guard lock(mutex);
            EXPECT_TRUE(granted.empty()) << "the thumbnail's 40 fit, but not before the pick's 70";
        }
        b = {};
        pick.join(), thumbnail.join();
        EXPECT_EQ(granted, (std::vector<std::string>{"pick", "thumbnail"}));
    }
    EXPECT_EQ(budget.held(), 0u);
    EXPECT_EQ(budget.peak(), 100u);
    // More than the whole budget goes alone; a wait is given up when asked.
    auto whole = budget.reserve(150, false, never);
    EXPECT_TRUE(whole);
    EXPECT_FALSE(budget.reserve(1, true, [] { return true; }));
}

// Stuck work keeps only the room it has put to use: set aside within the cap, and counted
// against the budget beyond it. Woken, it takes room for the rest before it goes on.
TEST(PictureMemory, StuckWorkKeepsOnlyTheRoomItUses) {
    Runtime rt;
    MemoryBudget budget(100, 50);
    const auto never = [] { return false; };
    struct Stuck {
        std::promise<const void*> reserved;  // with the work's tag
        std::promise<void> wake;
        std::atomic<bool> wentOn = false;
    };
    auto owner = std::make_shared<int>(0);
    const auto stuck = [&](Stuck& work, std::uint64_t used) {
        runInBackground(
            owner,
            [&budget, &work, used, never] {
                auto room = budget.reserve(80, false, never);
                room.inUse(used, never);
                work.reserved.set_value(backgroundWorkTag());
                {
                    WaitOutsideTheGame outside;
                    work.wake.get_future().wait();
                }
                work.wentOn = room.inUse(80, never);
                return 0;
            },
            [](int) {});
        return work.reserved.get_future().get();
    };
    Stuck early, late;
    budget.setAside(stuck(early, 30));
    EXPECT_EQ(budget.held(), 0u);
    EXPECT_EQ(budget.heldAside(), 30u);
    budget.setAside(stuck(late, 40));
    EXPECT_EQ(budget.held(), 40u) << "beyond the cap";
    EXPECT_EQ(budget.heldAside(), 30u);
    auto other = budget.reserve(20, false, never);
    early.wake.set_value();
    EXPECT_TRUE(untilWaiting(budget, 1)) << "no room for the other 50 beside 60";
    EXPECT_FALSE(early.wentOn);
    other = {};
    settleBackgroundWork();
    EXPECT_TRUE(early.wentOn);
    late.wake.set_value();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!late.wentOn && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(late.wentOn);
    settleBackgroundWork();
    EXPECT_EQ(budget.held(), 0u);
    EXPECT_EQ(budget.heldAside(), 0u);
    EXPECT_EQ(budget.peak(), 90u);
}

// Pictures read at once hold no more together than the budget: each reserves the coefficients
// and rows it holds whole, and the bitmap it makes, before it allocates them.
TEST_F(PictureFolder, PicturesReadAtOnceStayWithinOneMemoryBudget) {
    const fs::path progressive = write("progressive.jpg", photoJpeg(1024, false, true));
    // A 1024 x 1024 progressive RGB JPEG holds 3 MB of coefficients (4:2:0) and makes a 4 MB
    // bitmap: two fit in 16 MB, three do not.
    MemoryBudget budget(16u << 20);
    const PictureLimits limits{.memory = &budget};
    auto blocker = budget.reserve(10u << 20, false, [] { return false; });
    std::atomic<int> read = 0;
    std::vector<std::thread> reads;
    for (int i = 0; i < 4; ++i)
        reads.emplace_back(
            [&] { read += bool(readImageFile(progressive, kMaxPhotoSide, limits).bitmap); });
    EXPECT_TRUE(untilWaiting(budget, 4)) << "no room beside the 10 MB held";
    blocker = {};
    for (auto& thread : reads) thread.join();
    EXPECT_EQ(read, 4);
    EXPECT_GE(budget.peak(), 14u << 20) << "two reads at once, each with what it holds whole";
    EXPECT_LE(budget.peak(), 16u << 20);
}

// At the end of a run, a read under way stops at its next row, and every worker has ended
// before the run is gone.
TEST_F(PictureFolder, NoWorkerOutlivesItsRunAndAReadUnderWayStops) {
    const fs::path photo = write("photo.jpg", photoJpeg(512, false));
    const int threadsBefore = threadsOfTheProcess();
    std::atomic<bool> started = false, ended = false;
    auto outcome = std::make_shared<std::string>();
    {
        Runtime rt;
        auto owner = std::make_shared<int>(0);
        runInBackground(
            owner,
            [&, outcome, photo] {
                started = true;
                while (!backgroundWorkStopping())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                *outcome = readImageFile(photo).error;
                // Work a little longer than the run used to wait for its workers.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ended = true;
                return 0;
            },
            [](int) {});
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ended) << "the run waits for its workers";
    EXPECT_EQ(threadsOfTheProcess(), threadsBefore);
    EXPECT_EQ(*outcome, kPictureReadStopped);
    EXPECT_FALSE(backgroundWorkStopping()) << "asked off a worker";
}
