// What a stalled gallery and a pick under way cost, as the game meets them (a Release build):
//
//   stall_cost quit DIR    ends a run whose gallery reads are stalled (thumbnails and the pick),
//                          beside one whose reads all finished; prints how long each end took
//   stall_cost pick FILE   picks FILE while its thumbnail is being read, and prints the time to
//                          the picture, the CPU time and how often the file was opened; beside
//                          it, the thumbnail read and then the pick read one after the other
//   stall_cost search      ends a run 50 ms into the code search of a 4095 x 4095 picture; prints
//                          how long the end took, beside the whole search
//   stall_cost thumbnail FILE   CPU time of FILE's thumbnail as the picker reads it, beside a
//                          read at photo size reduced to the thumbnail's
//   stall_cost share PHOTO DIR   a gallery in DIR of three copies of PHOTO (a large photo) that
//                          stall after 64 KB, the newest, beside a card; prints when the card's
//                          thumbnail shows, when a pick of a healthy copy answers, and when the
//                          picker opened again is listed, beside the same with nothing stalled
//   stall_cost pages DIR SECONDS [COUNT]   a gallery in DIR of COUNT (99) pictures that hang from
//                          their first byte and a card, the oldest; its pages turned once a
//                          second for SECONDS, frames at 60 a second on the real clock; prints the
//                          process's threads as it goes, then, on the picker opened again at the
//                          card's page, when the card's thumbnail shows (or what its tile shows
//                          instead) and when a pick of it from its tile answers
//   stall_cost picks DIR COUNT   a gallery in DIR of 20 pictures that hang from their first byte
//                          and a card, the first tile of the third page; COUNT hung pictures
//                          picked one after another from the first two pages (each given up
//                          after 20 s, as the load screen does), then the card from its tile;
//                          prints how the hung picks ended, when the card's tile showed its
//                          thumbnail (or what it shows instead), when the card's pick answered,
//                          and the process's threads
//
// Stalls are made by the file reads' test hook (FileReads.h), as no share can be stopped here.
#include "platform/Runtime.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/BarcodeDecoder.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/FileReads.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/Loader.h"
#include "platform/media/PictureReads.h"
#include "platform/media/PictureMemory.h"
#include "platform/services/Overlay.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace {

namespace fs = std::filesystem;
using namespace platform;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double processCpuSeconds() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// Tells that the work the figures are of did not happen; the command then exits with 1.
int notDone(const std::string& what) {
    std::fprintf(stderr, "stall_cost: %s; no figure\n", what.c_str());
    return 1;
}

// Steps frames, each after the work of the one before, until `done` or a minute has passed.
template <class Done>
void stepUntil(Runtime& rt, Done done) {
    const auto start = Clock::now();
    while (!done() && msSince(start) < 60000) {
        settleBackgroundWork();
        rt.step();
    }
}

// A run with the gallery's picker up and a picture picked; `stall` stalls every read half way.
// Returns how long the end of the run took, in milliseconds, and the workers it left stalled;
// nothing when the pick was not read with no read stalled.
std::optional<std::pair<double, int>> endOfRun(const fs::path& dir, bool stall) {
    std::vector<fs::path> pictures = galleryPictures(dir);
    for (const auto& file : pictures)
        file_reads::watch(file, stall ? std::optional(fs::file_size(file) / 2) : std::nullopt);
    auto rt = std::make_unique<Runtime>();
    CameraRoll::setFolder(dir);
    Loader loader;
    showGalleryPicker(rt->stage(), listGallery(dir), {});
    loader.loadFilePromise(std::make_shared<MediaPromise>(pictures.back()));
    if (stall)
        file_reads::untilStalled(3);
    else
        stepUntil(*rt, [&] { return loader.content() != nullptr; });
    const bool read = stall || loader.content() != nullptr;
    rt->step();
    const auto start = Clock::now();
    rt.reset();
    const double ms = msSince(start);
    const int left = workersLeftAtTheEnd();
    file_reads::forget();
    while (workersLeftAtTheEnd() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!read) return std::nullopt;
    return std::pair{ms, left};
}

int quit(const fs::path& dir) {
    if (galleryPictures(dir).size() < 3) {
        std::fprintf(stderr, "stall_cost quit: DIR needs three pictures or more\n");
        return 2;
    }
    for (int round = 0; round < 3; ++round) {
        const auto stalledRun = endOfRun(dir, true), idleRun = endOfRun(dir, false);
        if (!stalledRun || !idleRun) return notDone("the pick was not read");
        const auto [stalled, left] = *stalledRun;
        const auto [idle, none] = *idleRun;
        std::printf("end of the run: %.1f ms with every read stalled (%d workers left stalled), "
                    "%.1f ms with none (%d left)\n",
                    stalled, left, idle, none);
    }
    return 0;
}

struct PickCost {
    double ms = 0, cpu = 0;
    int opens = 0;
    bool read = false;
};

// The pick as the game makes it: the picker's thumbnail read is under way when FILE is picked.
PickCost pickDuringThumbnail(const fs::path& file) {
    file_reads::watch(file);
    Runtime rt;
    Loader loader;
    const double cpu = processCpuSeconds();
    const auto start = Clock::now();
    showGalleryPicker(rt.stage(), {{file}, 0}, {});
    // The thumbnail's read is taken by a worker at once; the pick comes a frame later.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    loader.loadFilePromise(std::make_shared<MediaPromise>(file));
    stepUntil(rt, [&] { return loader.content() != nullptr; });
    PickCost cost{msSince(start), processCpuSeconds() - cpu, file_reads::opens(file),
                  loader.content() != nullptr};
    file_reads::forget();
    return cost;
}

// What the pick cost when it waited for the thumbnail's own read and then read the file again.
PickCost pickAfterThumbnail(const fs::path& file) {
    file_reads::watch(file);
    const double cpu = processCpuSeconds();
    const auto start = Clock::now();
    readImageFile(file, kThumbnailSide);
    const bool read = readImageFile(file).bitmap != nullptr;
    PickCost cost{msSince(start), processCpuSeconds() - cpu, file_reads::opens(file), read};
    file_reads::forget();
    return cost;
}

int pick(const fs::path& file) {
    for (int round = 0; round < 3; ++round) {
        const PickCost now = pickDuringThumbnail(file), before = pickAfterThumbnail(file);
        if (!now.read || !before.read) return notDone(file.string() + " was not read");
        std::printf("pick during its thumbnail's read: %.2f s, %.2f s CPU, opened %d time(s); "
                    "thumbnail read, then the pick's: %.2f s, %.2f s CPU, opened %d times\n",
                    now.ms / 1000, now.cpu, now.opens, before.ms / 1000, before.cpu, before.opens);
    }
    return 0;
}

int search() {
    // Smooth shades, as a photo's: nothing refuses the search early.
    auto picture = std::make_shared<BitmapData>(4095, 4095, false, 0);
    for (int y = 0; y < 4095; ++y)
        for (int x = 0; x < 4095; ++x)
            picture->setPixel32(
                x, y, 0xFF000000u | std::uint32_t((x / 16 + y / 16) & 0xFF) * 0x10101u);
    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        searchQrCode(*picture);
        const double whole = msSince(start);
        double end = 0;
        auto finished = std::make_shared<std::atomic<bool>>(false);
        {
            Runtime rt;
            auto owner = std::make_shared<int>(0);
            runInBackground(
                owner,
                [picture, finished] {
                    const bool found = searchQrCode(*picture).found;
                    *finished = true;
                    return found;
                },
                [](bool) {});
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (*finished) return notDone("the search was over within 50 ms");
            start = Clock::now();
        }
        end = msSince(start);
        std::printf("code search: the end of the run %.1f ms into it took %.1f ms; the whole "
                    "search %.1f ms\n", 50.0, end, whole);
    }
    return 0;
}

double cpuOf(const std::function<void()>& work) {
    const double cpu = processCpuSeconds();
    work();
    return processCpuSeconds() - cpu;
}

int thumbnail(const fs::path& file) {
    for (int round = 0; round < 3; ++round) {
        bool read = true;
        const double picker = cpuOf([&] { read = readThumbnail(file).bitmap != nullptr; });
        const double photo = cpuOf([&] {
            const auto bitmap = readImageFile(file).bitmap;
            if (bitmap) reduceBitmap(*bitmap, kThumbnailSide);
            read = read && bitmap;
        });
        if (!read) return notDone(file.string() + " was not read");
        std::printf("thumbnail: %.3f s CPU as the picker reads it, %.3f s read at photo size and "
                    "reduced\n",
                    picker, photo);
    }
    return 0;
}

// What a player sees of a gallery on a share: seconds from the picker's opening to the card's
// thumbnail, from the pick to its picture, from the picker's second opening to its listing
// (negative: not within the wait the game allows, kShareWaitMs).
struct ShareTimes {
    double card = -1, pick = -1, listing = -1;
    double asideMb = 0;  // what stuck reads hold set aside, at the end
    int stuck = 0;       // workers set aside, at the end
};
constexpr double kShareWaitMs = 20000;

// A run on the gallery in a folder, its frames on the real clock as in a window.
struct GalleryRun {
    explicit GalleryRun(const fs::path& gallery) {
        rt.useRealClock([from = start] { return msSince(from); });
        CameraRoll::setFolder(gallery);
    }
    const Clock::time_point start = Clock::now();
    Runtime rt;
    CameraRoll roll;
    Loader loader;
};

// The tile's picture, once shown.
bool tileShown(Runtime& rt, int tile) {
    auto picker = rt.stage().child<Sprite>(kGalleryPickerName);
    auto card = picker ? picker->child<Sprite>("card") : nullptr;
    auto found = card ? card->getChildByName("photo" + std::to_string(tile)) : nullptr;
    auto sprite = std::dynamic_pointer_cast<Sprite>(found);
    return sprite && sprite->getChildByName("picture");
}

// The picker opened on the gallery, frames at 60 a second on the real clock as in a window;
// the copy is picked once the card shows (or the wait is over), then the picker is closed and
// opened again.
ShareTimes shareAsPlayed(const fs::path& gallery, const std::vector<fs::path>& stalled,
                         const fs::path& copy, bool stall) {
    for (const auto& file : stalled)
        file_reads::watch(file, stall ? std::optional<std::uint64_t>(64u << 10) : std::nullopt);
    ShareTimes times;
    {
        GalleryRun run(gallery);
        auto& [start, rt, roll, loader] = run;
        const auto frame = [&] {
            rt.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        };
        // Seconds until `done`, from now.
        const auto frameUntil = [&](auto done) {
            const auto from = Clock::now();
            while (!done() && msSince(from) < kShareWaitMs) frame();
            return done() ? msSince(from) / 1000 : -1.0;
        };
        roll.browseForImage();
        times.card = frameUntil([&] { return tileShown(rt, int(stalled.size())); });
        loader.loadFilePromise(std::make_shared<MediaPromise>(copy));
        times.pick = frameUntil([&] { return loader.content() != nullptr; });
        closeOverlay(rt.stage().child<Sprite>(kGalleryPickerName));
        frame();
        roll.browseForImage();
        times.listing =
            frameUntil([&] { return rt.stage().child<Sprite>(kGalleryPickerName) != nullptr; });
        // Long enough for every stalled read to be found stuck.
        const auto from = Clock::now();
        while (msSince(from) < 2 * kStalledWorkMs + 500) frame();
        times.asideMb = double(pictureMemory().heldAside()) / (1 << 20);
        times.stuck = stuckBackgroundWorkers();
    }
    file_reads::forget();
    while (workersLeftAtTheEnd() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return times;
}

// Threads of the process now.
int processThreads() {
    std::error_code ec;
    int count = 0;
    for (auto it = fs::directory_iterator("/proc/self/task", ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        ++count;
    return count;
}

// How many of `wanted` threads a library could start now, all at once (under a per-user process
// limit, `ulimit -u`, the game's workers must leave it some). They wait until the process ends.
int threadsALibraryCouldStart(int wanted) {
    static int never[2] = {-1, -1};
    if (never[0] < 0 && ::pipe(never) != 0) return -1;
    int made = 0;
    for (int i = 0; i < wanted; ++i) {
        pthread_t thread;
        made += ::pthread_create(
                    &thread, nullptr,
                    [](void*) -> void* {
                        char byte;
                        return ::read(never[0], &byte, 1) < 0 ? nullptr : nullptr;
                    },
                    nullptr) == 0;
    }
    return made;
}

// A tap on the picker's child `name`, in the middle of where it is drawn; false when there is
// no such child.
bool tapPickerChild(Runtime& rt, const std::string& name) {
    auto picker = rt.stage().child<Sprite>(kGalleryPickerName);
    auto card = picker ? picker->child<Sprite>("card") : nullptr;
    auto target = card ? card->getChildByName(name) : nullptr;
    if (!target) return false;
    const Rectangle b = target->getBounds(&rt.stage());
    rt.touch(TouchPhase::Begin, b.x + b.width / 2, b.y + b.height / 2);
    rt.touch(TouchPhase::End, b.x + b.width / 2, b.y + b.height / 2);
    return true;
}

// Frames at 60 a second on the real clock, as in a window, until `done` or `ms` have passed;
// whether `done` held.
template <class Done>
bool framesUntil(Runtime& rt, double ms, Done done) {
    const auto from = Clock::now();
    while (!done() && msSince(from) < ms) {
        const auto frameStart = Clock::now();
        rt.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(16) - (Clock::now() - frameStart));
    }
    return done();
}

// Writes the bitmap as a PNG file; false when it cannot be written.
bool writeTo(const fs::path& file, const BitmapData& bitmap) {
    const auto png = encodePng(bitmap);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    std::fwrite(png.data(), 1, png.size(), out);
    return std::fclose(out) == 0;
}

// The picker up on the gallery at the page of the picture at `index` (turned to it as a player
// does, a few frames apart), its pick read by `loader`, as the load screen does.
void openPickerAt(Runtime& rt, const fs::path& gallery, int index, Loader& loader) {
    showGalleryPicker(rt.stage(), listGallery(gallery),
                      {.onPick = [&loader](const auto& picked) {
                          loader.loadFilePromise(std::make_shared<MediaPromise>(picked));
                      }});
    for (int page = 0; page < index / 9; ++page) {
        framesUntil(rt, 300, [] { return false; });
        tapPickerChild(rt, "older");
    }
    framesUntil(rt, 300, [] { return false; });
}

// What the tile of the picture at `index` shows within 5 s of its page: when its thumbnail came,
// or what it shows instead.
std::string tileAfterItsPage(Runtime& rt, int index) {
    const auto from = Clock::now();
    char text[64];
    if (framesUntil(rt, 5000, [&] { return tileShown(rt, index); })) {
        std::snprintf(text, sizeof text, "shown %.2f s after its page", msSince(from) / 1000);
        return text;
    }
    auto picker = rt.stage().child<Sprite>(kGalleryPickerName);
    auto card = picker ? picker->child<Sprite>("card") : nullptr;
    auto tile = card ? card->child<Sprite>("photo" + std::to_string(index)) : nullptr;
    return std::string("not shown in 5 s: its tile ") +
           (tile && tile->getChildByName("slow") ? "says it is slow to read" : "shows its dots");
}

int pages(const fs::path& dir, double seconds, int count) {
    const fs::path gallery = dir / "hung";
    fs::create_directories(gallery);
    const auto now = fs::file_time_type::clock::now();
    const fs::path card = gallery / "card.png";
    if (!writeTo(card, BitmapData(600, 800, false, 0xFFFFFFFF))) return 2;
    fs::last_write_time(card, now - std::chrono::hours(1));
    const BitmapData photo(320, 240, false, 0xFF8090A0);
    for (int i = 0; i < count; ++i) {
        const fs::path file = gallery / ("hung" + std::to_string(i) + ".png");
        if (!writeTo(file, photo)) return 2;
        file_reads::watch(file, 0);
    }
    int missed = 0;  // page turns that found no picker
    {
        GalleryRun run(gallery);
        auto& [start, rt, roll, loader] = run;
        roll.browseForImage();
        std::printf("threads: %d at the start", processThreads());
        int page = 0, direction = 1;
        double nextPrint = 10;
        while (msSince(start) < seconds * 1000) {
            const auto frameStart = Clock::now();
            rt.step();
            if (msSince(start) >= (page + 1) * 1000.0) {
                ++page;
                // Older to the last page, then back and forth.
                if (page % (count / 9 + 1) == 0) direction = -direction;
                missed += !tapPickerChild(rt, direction > 0 ? "older" : "newer");
            }
            if (msSince(start) >= nextPrint * 1000) {
                std::printf(", %d after %.0f s", processThreads(), nextPrint);
                std::fflush(stdout);
                nextPrint += nextPrint < 60 ? 10 : 60;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(16) -
                                        (Clock::now() - frameStart));
        }
        std::printf(", %d at the end (%.0f s); %d workers set aside as stuck\n", processThreads(),
                    msSince(start) / 1000, stuckBackgroundWorkers());
        // The picker opened again on the card's page, and the card picked from its tile.
        closeOverlay(rt.stage().child<Sprite>(kGalleryPickerName));
        openPickerAt(rt, gallery, count, loader);
        std::printf("the card's thumbnail %s", tileAfterItsPage(rt, count).c_str());
        const auto picked = Clock::now();
        tapPickerChild(rt, "photo" + std::to_string(count));
        framesUntil(rt, kShareWaitMs, [&] { return loader.content() != nullptr; });
        if (loader.content())
            std::printf("; pick of the card: %.3f s", msSince(picked) / 1000);
        else
            std::printf("; pick of the card: none in %.0f s", kShareWaitMs / 1000);
        std::printf("; a library could start %d of 4 threads\n", threadsALibraryCouldStart(4));
    }
    file_reads::forget();
    while (workersLeftAtTheEnd() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fs::remove_all(gallery);
    return missed > 0 ? notDone("the picker was not there to turn its pages") : 0;
}

int picks(const fs::path& dir, int count) {
    const fs::path gallery = dir / "picks";
    fs::create_directories(gallery);
    const auto now = fs::file_time_type::clock::now();
    const BitmapData photo(320, 240, false, 0xFF8090A0);
    for (int i = 0; i < 20; ++i) {
        const fs::path file = gallery / ("hung" + std::to_string(100 + i) + ".png");
        if (!writeTo(file, photo)) return 2;
        // The last two are older than the card, which so opens the third page.
        if (i >= 18) fs::last_write_time(file, now - std::chrono::hours(2));
        file_reads::watch(file, 0);
    }
    const fs::path card = gallery / "card.png";
    if (!writeTo(card, BitmapData(600, 800, false, 0xFFFFFFFF))) return 2;
    fs::last_write_time(card, now - std::chrono::hours(1));
    // Tiles of the first page and of the second, in turn.
    const int tiles[] = {0, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 8, 16, 17};
    {
        GalleryRun run(gallery);
        Runtime& rt = run.rt;
        int tooLong = 0;
        for (int i = 0; i < count; ++i) {
            auto loader = std::make_unique<Loader>();
            const int tile = tiles[std::size_t(i) % std::size(tiles)];
            openPickerAt(rt, gallery, tile, *loader);
            tapPickerChild(rt, "photo" + std::to_string(tile));
            // The player is told it took too long, and the screen takes new components.
            if (!framesUntil(rt, kShareWaitMs, [&] { return loader->content() != nullptr; }))
                ++tooLong;
        }
        Loader loader;
        openPickerAt(rt, gallery, 18, loader);
        const std::string thumbnail = tileAfterItsPage(rt, 18);
        const auto picked = Clock::now();
        tapPickerChild(rt, "photo18");
        framesUntil(rt, kShareWaitMs, [&] { return loader.content() != nullptr; });
        std::printf("%d hung picks, %d given up after %.0f s; the card's thumbnail %s; ", count,
                    tooLong, kShareWaitMs / 1000, thumbnail.c_str());
        if (loader.content())
            std::printf("the card's pick %.3f s", msSince(picked) / 1000);
        else
            std::printf("the card's pick none in %.0f s", kShareWaitMs / 1000);
        std::printf("; %d threads, %d workers set aside", processThreads(),
                    stuckBackgroundWorkers());
        std::printf("; a library could start %d of 4 threads\n", threadsALibraryCouldStart(4));
    }
    file_reads::forget();
    while (workersLeftAtTheEnd() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    fs::remove_all(gallery);
    return 0;
}

int share(const fs::path& photo, const fs::path& dir) {
    const fs::path gallery = dir / "share", copy = dir / "copy.jpg";
    fs::create_directories(gallery);
    const auto now = fs::file_time_type::clock::now();
    // A card, older than the photos: read after them.
    auto cardBitmap = std::make_shared<BitmapData>(600, 800, false, 0xFFFFFFFF);
    const auto png = encodePng(*cardBitmap);
    const fs::path card = gallery / "card.png";
    std::FILE* out = std::fopen(card.c_str(), "wb");
    if (!out) return 2;
    std::fwrite(png.data(), 1, png.size(), out);
    std::fclose(out);
    fs::last_write_time(card, now - std::chrono::hours(1));
    std::vector<fs::path> stalled;
    for (int i = 0; i < 3; ++i) {
        stalled.push_back(gallery / ("photo" + std::to_string(i) + ".jpg"));
        fs::copy_file(photo, stalled.back(), fs::copy_options::overwrite_existing);
        fs::last_write_time(stalled.back(), now - std::chrono::minutes(i));
    }
    fs::copy_file(photo, copy, fs::copy_options::overwrite_existing);
    const auto seconds = [](double s) {
        char text[32];
        if (s < 0)
            std::snprintf(text, sizeof text, "none in %.0f s", kShareWaitMs / 1000);
        else
            std::snprintf(text, sizeof text, "%.2f s", s);
        return std::string(text);
    };
    const auto print = [&](const char* what, const ShareTimes& t) {
        std::printf("%s: card's thumbnail %s, pick of a healthy copy %s, picker listed again "
                    "%s; %d workers stuck, %.0f MB set aside\n",
                    what, seconds(t.card).c_str(), seconds(t.pick).c_str(),
                    seconds(t.listing).c_str(), t.stuck, t.asideMb);
    };
    for (int round = 0; round < 3; ++round) {
        const ShareTimes held = shareAsPlayed(gallery, stalled, copy, true);
        const ShareTimes healthy = shareAsPlayed(gallery, stalled, copy, false);
        if (healthy.card < 0 || healthy.pick < 0 || healthy.listing < 0)
            return notDone("with nothing stalled, the card, the pick or the listing did not come");
        print("three photos stalled after 64 KB", held);
        print("nothing stalled", healthy);
    }
    std::printf("picture memory: at most %.0f MB held at once\n",
                double(pictureMemory().peak()) / (1 << 20));
    fs::remove_all(gallery);
    fs::remove(copy);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "quit") == 0) return quit(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "pick") == 0) return pick(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "thumbnail") == 0) return thumbnail(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "search") == 0) return search();
    if (argc == 4 && std::strcmp(argv[1], "share") == 0) return share(argv[2], argv[3]);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "pages") == 0)
        return pages(argv[2], std::atof(argv[3]), argc == 5 ? std::atoi(argv[4]) : 99);
    if (argc == 4 && std::strcmp(argv[1], "picks") == 0) return picks(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: stall_cost quit DIR | pick FILE | thumbnail FILE | search | "
                         "share PHOTO DIR | pages DIR SECONDS [COUNT] | picks DIR COUNT\n");
    return 2;
}
