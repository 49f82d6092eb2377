// A run's hold on its data folder: one copy of the game per folder, leftovers of cut-off writes
// removed, and notices in the game when progress cannot be saved or read.
#include "tests/app/NoticeText.h"
#include "tests/app/PlaceholderRoot.h"
#include "app/GameRoot.h"
#include "platform/Platform.h"
#include "platform/backend/Services.h"
#include "platform/services/JsonFile.h"
#include "platform/media/BackgroundWork.h"
#include "platform/media/CameraRoll.h"
#include "platform/media/FileReads.h"
#include "platform/media/GalleryFiles.h"
#include "platform/media/GalleryPicker.h"
#include "platform/media/ImageFiles.h"
#include "platform/media/Loader.h"
#include "platform/render/Bitmap.h"
#include "platform/RunContext.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/HeldFolder.h"
#include "platform/store/LinkedFileLocks.h"
#include "platform/store/TemporaryFile.h"
#include "platform/testing/GameDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

DisplayObjectPtr makePlaceholder() { return make<app::PlaceholderRoot>(); }

std::filesystem::path freshFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("cubegame-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A first copy of the game in a child process, on the folder, until `stop` is called; it runs
// `started` once it has started.
class FirstCopy {
public:
    explicit FirstCopy(const std::filesystem::path& folder,
                       const std::function<void()>& started = {}) {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            char byte = 0;
            try {
                GameDriver first(makePlaceholder, folder);
                if (started) started();
                byte = 1;
                if (::write(up[1], &byte, 1) != 1) ::_exit(2);
                (void)!::read(down[0], &byte, 1);
            } catch (...) {
                (void)!::write(up[1], &byte, 1);
            }
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        char byte = 0;
        running_ = ::read(up[0], &byte, 1) == 1 && byte == 1;
        ::close(up[0]);
        stop_ = down[1];
    }
    ~FirstCopy() { stop(); }
    bool running() const { return running_; }
    void stop() {
        if (pid_ <= 0) return;
        ::close(stop_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int stop_ = -1;
    bool running_ = false;
};

}  // namespace

// Whatever is done to the folder's files while the first copy runs, a second copy on the same
// folder refuses to start; once the first has quit, it starts.
TEST(DataFolder, ASecondCopyOnTheSameFolderIsRefused) {
    namespace fs = std::filesystem;
    const auto folder = freshFolder("locked");
    const struct {
        const char* what;
        void (*meddle)(const fs::path& folder);
    } cases[] = {
        {"nothing done", [](const fs::path&) {}},
        {"every hidden file deleted",
         [](const fs::path& f) {
             for (const auto& entry : fs::directory_iterator(f))
                 if (entry.path().filename().string()[0] == '.') fs::remove_all(entry.path());
         }},
        {"a folder in place of each hidden file",
         [](const fs::path& f) {
             for (const auto& entry : fs::directory_iterator(f))
                 if (entry.path().filename().string()[0] == '.' && !entry.is_directory()) {
                     fs::remove(entry.path());
                     fs::create_directory(entry.path());
                 }
         }},
    };
    for (const auto& c : cases) {
        FirstCopy first(folder);
        ASSERT_TRUE(first.running()) << c.what;
        c.meddle(folder);
        try {
            GameDriver second(makePlaceholder, folder);
            ADD_FAILURE() << c.what << ": a second copy started on a held folder";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("already running"), std::string::npos) << e.what();
        }
        first.stop();
        EXPECT_NO_THROW(GameDriver again(makePlaceholder, folder)) << c.what;
    }
    std::filesystem::remove_all(folder);
}

// Two data folders whose saved files link to one file (two accounts, two set-ups on one synced
// file) are not played at once: the second copy is refused as on one folder, naming the file,
// however the links are spelled and after the file has been replaced by a save of the first
// copy and by another program. Two records in one synced folder are two files, played at once.
TEST(DataFolder, ASecondCopyOnAFileThatAnotherFoldersLinkLeadsToIsRefused) {
    namespace fs = std::filesystem;
    struct Link {
        const char* at;  // in the data folder
        const char* to;  // "@": the root
    };
    const struct {
        const char* what;
        Link first, second;
        const char* shared;  // the file both lead to, from the root; null: none
    } cases[] = {
        {"both records, relative and absolute",
         {"vantu_local_data.json", "../synced/save.json"},
         {"vantu_local_data.json", "@/synced/save.json"},
         "synced/save.json"},
        {"through a folder that is a link",
         {"vantu_local_data.json", "../synced/save.json"},
         {"vantu_local_data.json", "../synced-link/save.json"},
         "synced/save.json"},
        {"a side file",
         {"rate_prompt.json", "../synced/rate.json"},
         {"rate_prompt.json", "../synced/rate.json"},
         "synced/rate.json"},
        {"two records in one synced folder",
         {"vantu_local_data.json", "../synced/first.json"},
         {"vantu_local_data.json", "../synced/second.json"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = fs::weakly_canonical(freshFolder("linked-twice"));
        fs::create_directories(root / "synced");
        fs::create_directory_symlink("synced", root / "synced-link");
        for (const auto& [folder, link] : {std::pair{"first", c.first}, {"second", c.second}}) {
            std::string to = link.to;
            if (to.starts_with("@")) to = root.string() + to.substr(1);
            fs::create_directories(root / folder);
            fs::create_symlink(to, root / folder / link.at);
            std::ofstream(root / folder / to) << R"({"soundfx": 1, "lastLevel": 50})";
        }
        FirstCopy first(root / "first", [] {
            auto record = SharedObject::getLocal("vantu_local_data");
            record->data()["lastLevel"] = 51;
            record->flush();
        });
        ASSERT_TRUE(first.running());
        // Another program (a sync) replaces every file of the synced folder too.
        for (const auto& entry : fs::directory_iterator(root / "synced")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".")) continue;
            fs::copy_file(entry.path(), root / "replacing");
            fs::rename(root / "replacing", entry.path());
        }
        try {
            GameDriver second(makePlaceholder, root / "second");
            EXPECT_FALSE(c.shared) << "a second copy started on a file held through a link";
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(c.shared) << e.what();
            const std::string told = e.what();
            EXPECT_NE(told.find("already running"), std::string::npos) << told;
            if (c.shared) {
                EXPECT_NE(told.find((root / c.shared).string()), std::string::npos) << told;
            }
        }
        first.stop();
        EXPECT_NO_THROW(GameDriver again(makePlaceholder, root / "second"));
        for (const auto& entry : fs::directory_iterator(root / "synced"))
            EXPECT_FALSE(entry.path().filename().string().starts_with(kLockFilePrefix))
                << "left behind: " << entry.path();
        fs::remove_all(root);
    }
    // One data folder whose record and side file lead to one file takes it once, and starts.
    const fs::path root = fs::weakly_canonical(freshFolder("linked-twice-in-one"));
    fs::create_directories(root / "synced");
    fs::create_directories(root / "data");
    std::ofstream(root / "synced/save.json") << R"({"soundfx": 1})";
    for (const char* name : {"vantu_local_data.json", "rate_prompt.json"})
        fs::create_symlink("../synced/save.json", root / "data" / name);
    EXPECT_NO_THROW(GameDriver game(makePlaceholder, root / "data"));
    fs::remove_all(root);
}

// The folder is held, not its name: renamed while the game runs, it still gets every save, and a
// folder made under the old name (a second copy may hold it) gets none.
TEST(DataFolder, ARenamedFolderStillGetsTheSaves) {
    namespace fs = std::filesystem;
    const auto folder = freshFolder("renamed");
    const fs::path moved = folder.string() + "-moved";
    fs::remove_all(moved);
    {
        GameDriver game(makePlaceholder, folder);
        auto record = SharedObject::getLocal("vantu_local_data");
        record->data()["lastLevel"] = 5;
        ASSERT_EQ(record->flush(), FlushStatus::Flushed);
        {
            auto probe = SharedObject::getLocal("probe");
            probe->data()["x"] = 1;
            ASSERT_EQ(probe->flush(), FlushStatus::Flushed);
        }
        fs::rename(folder, moved);
        fs::create_directories(folder);
        std::ofstream(folder / "vantu_local_data.json") << "{\"lastLevel\": 2}";

        EXPECT_EQ(SharedObject::getLocal("probe")->data()["x"].asInt(), 1);
        record->data()["lastLevel"] = 6;
        EXPECT_EQ(record->flush(), FlushStatus::Flushed);
        EXPECT_TRUE(writeJsonFile(serviceFile("leaderboards.json"), {{"b", {{"best", 3}}}}));
        EXPECT_EQ(readJsonFile(serviceFile("leaderboards.json"))["b"]["best"], 3);
        EXPECT_TRUE(record->keepFileAside("old"));
        EXPECT_TRUE(game.traced("was moved or replaced while the game runs"));
    }
    const auto read = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(folder / "vantu_local_data.json"), "{\"lastLevel\": 2}");
    std::vector<std::string> inNew, inMoved;
    for (const auto& entry : fs::directory_iterator(folder))
        inNew.push_back(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(moved))
        inMoved.push_back(entry.path().filename().string());
    EXPECT_EQ(inNew, std::vector<std::string>{"vantu_local_data.json"});
    EXPECT_TRUE(fs::exists(moved / "leaderboards.json"));
    bool keptAside = false;
    for (const auto& name : inMoved)
        if (name.starts_with("vantu_local_data.json.old-"))
            keptAside = read(moved / name).find("6") != std::string::npos;
    EXPECT_TRUE(keptAside);
    fs::remove_all(folder);
    fs::remove_all(moved);
}

// The folder is held as the file system sees it, whatever its spelling (a trailing slash, "/.",
// a link to it), and so is the gallery inside it: after a rename, progress and a card saved into
// the gallery both go into the folder held, and the folder now under the old name gets nothing.
TEST(DataFolder, EverySpellingOfTheFolderIsHeldAndTheGalleryInItMovesWithIt) {
    namespace fs = std::filesystem;
    const auto root = freshFolder("spelled");
    const fs::path real = root / "data", moved = root / "moved", link = root / "link";
    const struct {
        const char* what;
        fs::path spelled;
        fs::path gallery;  // when not the "gallery" under the spelling
    } cases[] = {
        {"a trailing slash", real.string() + "/", {}},
        {"a doubled slash", real.string() + "//", {}},
        {"slash dot", real / ".", {}},
        {"a link", link, {}},
        {"a link and a slash", link.string() + "/", {}},
        {"a link, the gallery by the folder's name", link, real / "gallery"},
        {"the folder, the gallery through the link", real, link / "gallery"},
    };
    for (const auto& c : cases) {
        for (const auto& old : {real, moved, link}) fs::remove_all(old);
        fs::create_directories(real);
        fs::create_directory_symlink(real, link);
        {
            GameDriver game(makePlaceholder, c.spelled);
            std::string error;
            if (!c.gallery.empty()) {
                ASSERT_TRUE(useDataFolders({c.spelled, c.gallery}, &error)) << error;
            }
            auto record = SharedObject::getLocal("vantu_local_data");
            record->data()["lastLevel"] = 5;
            ASSERT_EQ(record->flush(), FlushStatus::Flushed) << c.what;
            fs::rename(real, moved);
            fs::create_directories(real);  // where a second copy may start

            record->data()["lastLevel"] = 6;
            EXPECT_EQ(record->flush(), FlushStatus::Flushed) << c.what;
            CameraRoll roll;
            std::vector<std::string> answers;
            for (const char* type : {Event::COMPLETE, ErrorEvent::ERROR})
                roll.addEventListener(type, ListenerKey::tagged(&answers, type),
                                      [&](Event& e) { answers.push_back(e.type()); });
            roll.requestPermission();
            roll.addBitmapData(std::make_shared<BitmapData>(8, 8, false));
            EXPECT_TRUE(game.stepUntil([&] { return !answers.empty(); }, 10)) << c.what;
            EXPECT_EQ(answers, std::vector<std::string>{Event::COMPLETE}) << c.what;
        }
        std::vector<fs::path> underOldName;
        for (const auto& entry : fs::recursive_directory_iterator(real))
            underOldName.push_back(entry.path());
        EXPECT_EQ(underOldName, std::vector<fs::path>{}) << c.what;
        std::ifstream in(moved / "vantu_local_data.json");
        const std::string saved(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(saved.find("6"), std::string::npos) << c.what << ": " << saved;
        EXPECT_EQ(galleryPictures(moved / "gallery").size(), 1u) << c.what;
    }
    fs::remove_all(root);
}

// State of the run made at first use, as a frame of the game makes it.
template <int>
struct FirstUse {
    int value = 0;
};
template <int... N>
void makeStateAtFirstUse(std::integer_sequence<int, N...>) {
    (++RunContext::require().get<FirstUse<N>>().value, ...);
}

// A card is encoded and written on a worker while the main thread goes on with its frame (saving
// progress into a folder that has been moved, making state of the run at first use). The worker
// is handed the gallery's place and reaches nothing of the run, whose state belongs to the main
// thread: the card is stored in the folder held, and the move is told once. The ThreadSanitizer
// build runs this too (scripts/tsan).
TEST(DataFolder, ACardIsWrittenOnAWorkerThatReachesNothingOfTheRun) {
    namespace fs = std::filesystem;
    const auto folder = freshFolder("card-worker");
    const fs::path moved = folder.string() + "-moved";
    fs::remove_all(moved);
    {
        GameDriver game(makePlaceholder, folder);
        auto record = SharedObject::getLocal("vantu_local_data");
        fs::rename(folder, moved);
        CameraRoll roll;
        std::vector<std::string> answers;
        for (const char* type : {Event::COMPLETE, ErrorEvent::ERROR})
            roll.addEventListener(type, ListenerKey::tagged(&answers, type),
                                  [&](Event& e) { answers.push_back(e.type()); });
        roll.addBitmapData(std::make_shared<BitmapData>(300, 300, false));
        for (int i = 1; i <= 20; ++i) {
            record->data()["lastLevel"] = i;
            EXPECT_EQ(record->flush(), FlushStatus::Flushed);
        }
        makeStateAtFirstUse(std::make_integer_sequence<int, 24>{});
        EXPECT_TRUE(game.stepUntil([&] { return !answers.empty(); }, 10));
        EXPECT_EQ(answers, std::vector<std::string>{Event::COMPLETE});
        int told = 0;
        for (const auto& line : game.traces())
            told += line.find("was moved or replaced") != std::string::npos;
        EXPECT_EQ(told, 1);
    }
    EXPECT_EQ(galleryPictures(moved / "gallery").size(), 1u);
    EXPECT_FALSE(fs::exists(folder));
    fs::remove_all(moved);
}

// A card save, and the question whether cards may be saved, look the gallery up on a worker
// only: a gallery on a share that stops answering never stops a frame. The gallery in the data
// folder, and elsewhere.
TEST(DataFolder, ACardSaveLooksTheGalleryUpOnAWorkerOnly) {
    namespace fs = std::filesystem;
    const auto folder = freshFolder("card-lookups");
    const auto elsewhere = freshFolder("card-lookups-share");
    for (const fs::path& gallery : {folder / "gallery", elsewhere / "pictures"}) {
        SCOPED_TRACE(gallery.string());
        GameDriver game(makePlaceholder, folder);
        std::string error;
        ASSERT_TRUE(useDataFolders({folder, gallery}, &error)) << error;
        std::mutex mutex;
        std::vector<std::thread::id> lookups;  // the thread of each
        watchHeldFolderLookups([&](const fs::path&) {
            std::lock_guard lock(mutex);
            lookups.push_back(std::this_thread::get_id());
        });
        CameraRoll roll;
        int answers = 0;
        for (const char* type :
             {Event::COMPLETE, ErrorEvent::ERROR, PermissionEvent::PERMISSION_STATUS})
            roll.addEventListener(type, ListenerKey::tagged(&answers, type),
                                  [&](Event&) { ++answers; });
        roll.requestPermission();
        roll.addBitmapData(std::make_shared<BitmapData>(8, 8, false));
        EXPECT_TRUE(game.stepUntil([&] { return answers == 2; }, 10));
        watchHeldFolderLookups({});
        EXPECT_FALSE(lookups.empty()) << "looked up on the workers";
        EXPECT_EQ(std::count(lookups.begin(), lookups.end(), std::this_thread::get_id()), 0)
            << "looked up on the main thread";
        EXPECT_EQ(galleryPictures(gallery).size(), 1u);
    }
    fs::remove_all(folder);
    fs::remove_all(elsewhere);
}

// With the data folder renamed while the game runs, the picker lists the gallery in the folder
// held, as saves go there, and reads its thumbnails and the picture picked from it; a folder
// put under the old name meanwhile, with a picture of the same name, is not read. The gallery is
// looked up on workers only, and the move is told once.
TEST(DataFolder, ThePickerFollowsTheRenamedFolderAsSavesDo) {
    namespace fs = std::filesystem;
    const auto picture = [](const fs::path& file, int width) {
        const auto png = encodePng(BitmapData(width, 10, false, 0xFF336699));
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                    std::streamsize(png.size()));
    };
    const struct {
        const char* what;
        bool otherUnderOldName;
    } cases[] = {{"nothing under the old name", false},
                 {"another gallery under the old name", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = freshFolder("picker-moved");
        const fs::path moved = folder.string() + "-moved";
        fs::remove_all(moved);
        {
            GameDriver game(makePlaceholder, folder);
            fs::create_directories(folder / "gallery");
            picture(folder / "gallery" / "card.png", 40);
            picture(folder / "gallery" / "older.png", 30);
            fs::last_write_time(folder / "gallery" / "older.png",
                                fs::file_time_type::clock::now() - std::chrono::hours(1));
            fs::rename(folder, moved);
            if (c.otherUnderOldName) {
                fs::create_directories(folder / "gallery");
                picture(folder / "gallery" / "card.png", 20);
            }
            std::mutex mutex;
            int mainThreadLookups = 0;
            watchHeldFolderLookups([&, main = std::this_thread::get_id()](const fs::path&) {
                std::lock_guard lock(mutex);
                mainThreadLookups += std::this_thread::get_id() == main;
            });
            CameraRoll roll;
            Loader loader;
            roll.addEventListener(MediaEvent::SELECT, ListenerKey::tagged(&loader, "select"),
                                  [&](Event& e) {
                                      loader.loadFilePromise(static_cast<MediaEvent&>(e).data);
                                  });
            roll.browseForImage();
            const auto card = [&]() -> SpritePtr {
                auto picker = game.stage().child<Sprite>(kGalleryPickerName);
                return picker ? picker->child<Sprite>("card") : nullptr;
            };
            ASSERT_TRUE(game.stepUntil([&] { return card() != nullptr; }, 60));
            EXPECT_TRUE(card()->getChildByName("photo1")) << "both pictures are listed";
            EXPECT_FALSE(card()->getChildByName("photo2"));
            // The player looks at the thumbnails a second, then picks the newest.
            game.step(60);
            std::vector<int> widths;
            for (const char* tile : {"photo0", "photo1"}) {
                auto shown = card() ? card()->child<Sprite>(tile) : nullptr;
                auto bitmap = shown ? std::dynamic_pointer_cast<Bitmap>(
                                          shown->getChildByName("picture"))
                                    : nullptr;
                widths.push_back(bitmap ? bitmap->bitmapData()->width() : 0);
            }
            EXPECT_EQ(widths, (std::vector<int>{40, 30})) << "the thumbnails";
            if (c.otherUnderOldName) game.writeLookPng("picker_after_the_folder_was_renamed");
            if (card() && card()->getChildByName("photo0"))
                game.tapMiddle(card()->getChildByName("photo0"));
            EXPECT_TRUE(game.stepUntil([&] { return loader.content() != nullptr; }, 60));
            EXPECT_EQ(loader.content() ? loader.content()->width() : 0, 40) << "the pick";
            watchHeldFolderLookups({});
            EXPECT_EQ(mainThreadLookups, 0);
            int told = 0;
            for (const auto& line : game.traces())
                told += line.find("was moved or replaced") != std::string::npos;
            EXPECT_EQ(told, 1);
        }
        fs::remove_all(folder);
        fs::remove_all(moved);
    }
}

// Quitting asks a worker busy with a picture to stop (reads give up between rows) and waits for
// it: the run ends soon, no worker is left, and a new start finds the folder free.
TEST(DataFolder, TheRunEndsAndFreesTheFolderWhileAWorkerIsBusy) {
    const auto folder = freshFolder("busy-worker");
    struct Work {
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::promise<void> started;
        std::atomic<bool> stopped{false};
    };
    auto work = std::make_shared<Work>();
    auto game = std::make_unique<GameDriver>(makePlaceholder, folder);
    auto owner = std::make_shared<int>(0);
    startBackgroundWork(owner, [work] {
        work->started.set_value();
        while (!backgroundWorkStopping() &&
               work->released.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        }
        work->stopped = true;
        return BackgroundAnswer{};
    });
    work->started.get_future().wait();

    // A watchdog frees the worker if the run's end is not passed on to it, so that a failure
    // ends too.
    std::promise<void> ended;
    std::atomic<bool> waitedForTheWatchdog{false};
    std::thread watchdog([&, done = ended.get_future()] {
        if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return;
        waitedForTheWatchdog = true;
        work->release.set_value();
    });
    game.reset();
    EXPECT_TRUE(work->stopped) << "the run ended before its worker";
    ended.set_value();
    watchdog.join();
    EXPECT_FALSE(waitedForTheWatchdog) << "the busy worker was not asked to stop";
    EXPECT_NO_THROW(GameDriver again(makePlaceholder, folder)) << "the folder is still held";
    std::filesystem::remove_all(folder);
}

namespace {

// Whether another process can take the folder as a second copy of the game would.
bool anotherProcessTakes(const std::filesystem::path& folder) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

// A run that ends while a read of its gallery is stuck in the file system (a share that stopped
// answering) lets go of the data folder all the same: a copy of the game in another process, or
// a new run in this one (as a test or the random-play tool starts again), takes it at once.
TEST(DataFolder, TheFolderIsFreeOnceTheRunEndsWhateverAStuckReadHolds) {
    namespace fs = std::filesystem;
    const struct {
        const char* who;
        bool (*takes)(const fs::path& folder);
    } cases[] = {
        {"another process", anotherProcessTakes},
        {"a new run in this process",
         [](const fs::path& folder) {
             try {
                 GameDriver again(makePlaceholder, folder);
                 return true;
             } catch (const std::runtime_error&) {
                 return false;
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        const auto folder = freshFolder("stuck-read");
        const fs::path file = folder / "gallery" / "hangs.png";
        {
            GameDriver game(makePlaceholder, folder);
            const auto png = encodePng(BitmapData(200, 200, false, 0xFF336699));
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
            file_reads::watch(file, png.size() / 2);
            CameraRoll roll;
            roll.browseForImage();
            game.step();
            ASSERT_TRUE(file_reads::untilStalled(1)) << "the thumbnail's read stalls";
            game.step(2);
        }
        ASSERT_EQ(file_reads::stalled(), 1) << "the read is still stuck as the run has ended";
        EXPECT_TRUE(c.takes(folder)) << "the folder is still held";
        file_reads::forget();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (workersLeftAtTheEnd() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        fs::remove_all(folder);
    }
}

TEST(DataFolder, LeftoversOfCutOffWritesAreRemovedAtStart) {
    const auto folder = freshFolder("leftovers");
    // Ours: left by writes that a killed copy never finished.
    const char* ours[] = {".cubegame-tmp.vantu_local_data.json.a1B2c3",
                          ".cubegame-tmp.rate_prompt.json.zzzzzz"};
    // Not ours, though named like temporary files.
    const char* theirs[] = {"notes.tmp-1",          "holiday.tmp-backup", "thesis.tmp-final1",
                            "budget.xls.tmp-2024q1", ".bashrc.tmp-abcdef",
                            "vantu_local_data.json.tmp-a1B2c3"};
    for (const char* name : ours) std::ofstream(folder / name) << "{}";
    for (const char* name : theirs) std::ofstream(folder / name) << "{}";
    std::ofstream(folder / "vantu_local_data.json") << "{}";
    { GameDriver game(makePlaceholder, folder); }
    for (const char* name : ours) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const char* name : theirs)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name << " is not one of ours";
    EXPECT_TRUE(std::filesystem::exists(folder / "vantu_local_data.json"));
    std::filesystem::remove_all(folder);
}

// Runs in a child without the right to write the folder (root writes anywhere). The game starts
// and tells that progress cannot be saved, with the gallery inside the folder or, when it could
// not be made there, with card saves that say why they fail.
TEST(DataFolder, AFolderThatCannotBeWrittenIsPlayedWithANotice) {
    for (const bool galleryMade : {true, false}) {
        SCOPED_TRACE(galleryMade ? "gallery made before" : "no gallery");
        const auto folder = freshFolder("readonly");
        if (galleryMade) std::filesystem::create_directories(folder / "gallery");
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
        const auto png = std::filesystem::temp_directory_path() /
                         ("cubegame-notice-" + std::to_string(::getpid()) + ".png");
        pid_t child = ::fork();
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(76);
            if (::access(folder.c_str(), W_OK) == 0) ::_exit(77);
            try {
                GameDriver game(makePlaceholder, folder);
                if (game.stage().getChildByName("saveNoticeOverlay")) ::_exit(3);  // never inside
                game.step();
                if (!game.stage().getChildByName("saveNoticeOverlay")) ::_exit(4);
                if (!game.traced("Progress cannot be saved")) ::_exit(5);
                game.writePng(png);
                if (!galleryMade) {
                    CameraRoll roll;
                    std::string told;
                    roll.addEventListener(
                        ErrorEvent::ERROR, ListenerKey::tagged(&roll, "error"),
                        [&](Event& e) { told = static_cast<ErrorEvent&>(e).text; });
                    roll.addBitmapData(std::make_shared<BitmapData>(8, 8, false, 0xFFFFFFFF));
                    game.step();
                    if (told != "no permission") ::_exit(7);
                }
                ::_exit(0);
            } catch (...) {
                ::_exit(6);
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
        if (auto dir = GameDriver::lookDir(); dir && std::filesystem::exists(png))
            std::filesystem::copy_file(png, *dir / "save_notice.png",
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(png);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 76)
            GTEST_SKIP() << "cannot take the write right away here";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

namespace {

namespace fs = std::filesystem;

void closeNotice(Stage& stage, const std::string& name) {
    closeOverlay(stage.child<Sprite>(name));
}

}  // namespace

// A file cannot take the record's place while a folder stands there, so every write fails.
TEST(DataFolder, AFailedSaveIsToldOncePerRunOfFailuresAndTriedAgainOnEachChange) {
    const auto folder = freshFolder("failing");
    {
        GameDriver game(makePlaceholder, folder);
        auto store = SharedObject::getLocal("vantu_local_data");
        const fs::path file = store->filePath();
        auto flushWith = [&](int level) {
            store->data()["lastLevel"] = level;
            const FlushStatus status = store->flush();
            game.step();
            return status;
        };
        auto told = [&] { return !noticeText(game.stage(), "saveNoticeOverlay").empty(); };

        EXPECT_EQ(flushWith(2), FlushStatus::Flushed);
        EXPECT_FALSE(told());

        fs::remove(file);
        fs::create_directory(file);
        EXPECT_EQ(flushWith(3), FlushStatus::Failed);
        ASSERT_TRUE(told()) << "a failed save is told in the game";
        const std::string text = noticeText(game.stage(), "saveNoticeOverlay");
        EXPECT_NE(text.find("Progress not saved"), std::string::npos) << text;
        EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
        EXPECT_NE(text.find("is a directory"), std::string::npos) << text;
        game.writeLookPng("save_failed_notice");
        closeNotice(game.stage(), "saveNoticeOverlay");

        EXPECT_EQ(flushWith(4), FlushStatus::Failed);
        EXPECT_FALSE(told()) << "the same run of failures is told once";

        fs::remove(file);
        EXPECT_EQ(flushWith(5), FlushStatus::Flushed);
        EXPECT_FALSE(told());
        std::ifstream in(file);
        EXPECT_EQ(nlohmann::json::parse(in, nullptr, false).value("lastLevel", 0), 5)
            << "a later write saves what the failed ones did not";

        fs::remove(file);
        fs::create_directory(file);
        EXPECT_EQ(flushWith(6), FlushStatus::Failed);
        EXPECT_TRUE(told()) << "a new run of failures is told again";
        fs::remove(file);
    }
    fs::remove_all(folder);
}

// Every record the game cannot take as it is: the file is kept aside untouched, and the player
// is told once, at start, what was lost and the name it was kept under.
TEST(DataFolder, ASaveSetBackIsKeptAsideAndToldOnceAtStartWithTheNameItWasKeptAs) {
    struct Case {
        const char* what;
        std::string text;
        const char* overlay;
        const char* keptAs;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"unreadable", "{\"lastLevel\": 12,", "unreadableSaveOverlay", "corrupt",
         {"could not be read", "starts afresh"}},
        {"progress without soundfx", R"({"lastLevel": 49, "lastLevel_2": 30, "hammer3": 4})",
         "resetSaveOverlay", "incomplete", {"incomplete", "starts afresh"}},
        {"soundfx null and nothing else", R"({"soundfx": null})", "resetSaveOverlay",
         "incomplete", {"incomplete", "starts afresh"}},
        {"progress that is no number",
         R"({"soundfx": 1, "lastLevel": "fifty", "lastLevel_2": "thirty", "hammer14": true})",
         "resetSaveOverlay", "reset",
         {"unlocked in pack 1 (you now play it from level 1), the levels you unlocked in pack 2 "
          "(you now play it from level 1) and your hammers (you now have 0)",
          "as you left it"}},
        {"hammers above the stock",
         R"({"soundfx": 1, "lastLevel": 49, "hammer3": 4, "hammer40": 100000})",
         "resetSaveOverlay", "reset", {"your hammers (you now have 1003)"}},
        {"one stock above the cap", R"({"soundfx": 1, "lastLevel": 49, "hammer3": 1500})",
         "resetSaveOverlay", "reset", {"your hammers (you now have 999)", "as you left it"}},
        {"a null stock beside an intact one",
         R"({"soundfx": 1, "lastLevel": 49, "hammer3": null, "hammer8": 2})", "resetSaveOverlay",
         "reset", {"your hammers (you now have 2)", "as you left it"}},
        {"an earlier version's stocks without hammer3",
         R"({"soundfx": 1, "lastLevel": 49, "lastLevel_2": [2], "hammer8": 5})",
         "resetSaveOverlay", "reset", {"pack 2 (you now play it from level 1) and your hammers"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto folder = freshFolder("set-back");
        std::ofstream(folder / "vantu_local_data.json") << c.text;
        {
            GameDriver game(makeGameRoot, folder);
            game.step();
            fs::path keptAs;
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename().string().starts_with(
                        std::string("vantu_local_data.json.") + c.keptAs + "-"))
                    keptAs = entry.path();
            ASSERT_FALSE(keptAs.empty()) << "the file was not kept aside";
            std::ifstream kept(keptAs);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text)
                << "kept as it was";
            const std::string text = noticeText(game.stage(), c.overlay);
            for (const std::string& words : c.said)
                EXPECT_NE(text.find(words), std::string::npos) << text;
            EXPECT_NE(text.find(keptAs.filename().string() + " in " + folder.string()),
                      std::string::npos)
                << text;
            game.writeLookPng(std::string("set_back_notice_") + c.keptAs + "_" +
                              std::to_string(&c - cases));
            closeNotice(game.stage(), c.overlay);
            game.step(200);
            EXPECT_TRUE(noticeText(game.stage(), c.overlay).empty()) << "told once";
        }
        {
            GameDriver again(makeGameRoot, folder);
            again.step(200);
            EXPECT_TRUE(noticeText(again.stage(), c.overlay).empty())
                << "the record written at the first start reads well";
            int aside = 0;
            for (const auto& entry : fs::directory_iterator(folder))
                aside += entry.path().filename().string().find(".json.") != std::string::npos;
            EXPECT_EQ(aside, 1) << "kept aside once";
        }
        fs::remove_all(folder);
    }
}

// A side file that cannot be read is kept aside and told as the game starts, as the record is,
// each file with a notice of its own, one after another.
TEST(DataFolder, ASideFileThatCannotBeReadIsKeptAsideAndToldOnceAtStart) {
    struct Damaged {
        const char* file;
        const char* text;
        const char* overlay;
        const char* said;
    };
    const Damaged record{"vantu_local_data.json", "{\"lastLevel\": 12,", "unreadableSaveOverlay",
                         "progress could not be read"};
    const Damaged rate{"rate_prompt.json", "{\"launches\": 3, \"finished\": tr",
                       "unreadableRatePromptOverlay", "rated the game could not be read"};
    const Damaged scores{"leaderboards.json", "[200]", "unreadableLeaderboardsOverlay",
                         "best scores could not be read"};
    const std::vector<Damaged> cases[] = {{rate}, {scores}, {record, scores, rate}};
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.size() == 1 ? damaged[0].file : "all three");
        const auto folder = freshFolder("side-files");
        for (const Damaged& d : damaged) std::ofstream(folder / d.file) << d.text;
        {
            GameDriver game(makeGameRoot, folder);
            for (const Damaged& d : damaged) {
                SCOPED_TRACE(d.file);
                ASSERT_TRUE(game.stepUntil([&] { return !noticeText(game.stage(), d.overlay).empty(); },
                                           900))
                    << "not told";
                fs::path keptAs;
                for (const auto& entry : fs::directory_iterator(folder))
                    if (entry.path().filename().string().starts_with(std::string(d.file) +
                                                                     ".corrupt-"))
                        keptAs = entry.path();
                ASSERT_FALSE(keptAs.empty()) << "not kept aside";
                std::ifstream kept(keptAs);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), d.text);
                const std::string text = noticeText(game.stage(), d.overlay);
                EXPECT_NE(text.find(d.said), std::string::npos) << text;
                EXPECT_NE(text.find(keptAs.filename().string() + " in " + folder.string()),
                          std::string::npos)
                    << text;
                game.writeLookPng("side_file_notice_" + fs::path(d.file).stem().string());
                closeNotice(game.stage(), d.overlay);
            }
            game.step(300);
            for (const Damaged& d : damaged)
                EXPECT_TRUE(noticeText(game.stage(), d.overlay).empty()) << "told once";
        }
        {
            GameDriver again(makeGameRoot, folder);
            again.step(300);
            for (const Damaged& d : damaged)
                EXPECT_TRUE(noticeText(again.stage(), d.overlay).empty())
                    << d.file << ": the fresh file reads well";
        }
        fs::remove_all(folder);
    }
}

namespace {

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The copies of the record kept aside in the folder.
std::vector<fs::path> keptCopies(const fs::path& folder) {
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("vantu_local_data.json."))
            kept.push_back(entry.path());
    return kept;
}

bool isRecord(const fs::path& target) { return target.filename() == "vantu_local_data.json"; }

}  // namespace

// A side file kept aside as the player presses or drags on the menu is told all the same: the
// notice comes up under the finger, and a touch made before it could be seen leaves it up.
TEST(DataFolder, ASideFileKeptAsideWhileThePlayerTouchesTheMenuIsToldOnce) {
    // Two megabytes cut off in the middle of a list.
    std::string cut = "{\"launches\": 3, \"x\": [0";
    while (cut.size() < (2u << 20)) cut += ",0";
    struct Gesture {
        const char* what;
        int downBefore;  // frames before the read that the finger goes down (0: as it is read)
        bool drags;
    };
    const Gesture gestures[] = {
        {"a press landing as the file is read", 0, false},
        {"a drag beginning as the file is read", 0, true},
        {"a press held across the read", 10, false},
        {"a drag across the read", 10, true},
    };
    const Point on{120, 700};  // on the menu, below where a notice's card stands
    auto menuOpens = [](GameDriver& game) {
        return std::dynamic_pointer_cast<MovieClip>(game.root())->currentFrame() == 2;
    };
    // The steps until the menu opens, and the prompt's file is read, on a folder without it.
    int readAt = 0;
    const auto probeFolder = freshFolder("untouched-side-file");
    {
        GameDriver probe(makeGameRoot, probeFolder);
        while (!menuOpens(probe) && readAt < 900) {
            probe.step();
            ++readAt;
        }
    }
    fs::remove_all(probeFolder);
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.what);
        const auto folder = freshFolder("touched-side-file");
        std::ofstream(folder / "rate_prompt.json", std::ios::binary) << cut;
        GameDriver game(makeGameRoot, folder);
        bool down = false;
        for (int frame = 0; !menuOpens(game) && frame < 900; ++frame) {
            if (g.downBefore && !down && frame + g.downBefore >= readAt) {
                game.touchBegin(on);
                down = true;
                continue;
            }
            game.step();
        }
        ASSERT_TRUE(menuOpens(game));
        ASSERT_EQ(down, g.downBefore > 0);
        if (!down) game.touchBegin(on);
        for (int frame = 0; frame < 20; ++frame) {
            if (g.drags) game.touchMove({on.x + 8.0 * frame, on.y - 4.0 * frame});
            game.step();
        }
        game.touchEnd(g.drags ? Point{on.x + 160, on.y - 80} : on);
        game.step(60);
        const std::string said = noticeText(game.stage(), "unreadableRatePromptOverlay");
        EXPECT_NE(said.find("rated the game could not be read"), std::string::npos)
            << "not told: " << said;
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().starts_with("rate_prompt.json.corrupt-")) {
                ++aside;
                EXPECT_EQ(readWhole(entry.path()), cut) << "kept byte for byte";
            }
        EXPECT_EQ(aside, 1);
        game.writeLookPng("side_file_notice_after_a_touch_" + std::to_string(&g - gestures));
        if (auto notice = game.stage().child<Sprite>("unreadableRatePromptOverlay")) {
            game.tapMiddle(notice->child<Sprite>("card")->requireChild("button:OK"));
            game.step(300);
            EXPECT_TRUE(noticeText(game.stage(), "unreadableRatePromptOverlay").empty())
                << "told once";
        }
        fs::remove_all(folder);
    }
}

// A record set back at start that cannot be written then (the disk full, acted out by the write
// hook, or the game killed at that instant): the record stays whole under its name, the notice
// says that progress cannot be saved now, and the next start sets it back again, naming the copy
// kept the first time rather than keeping another.
TEST(DataFolder, ASetBackRecordThatCannotBeWrittenStaysWholeAndIsSetBackAgainAtTheNextStart) {
    struct Case {
        const char* what;
        std::string text;
        const char* overlay;
        const char* keptAs;
        nlohmann::json after;  // what the record holds once written
    };
    const Case cases[] = {
        {"hammers that are no number",
         R"({"soundfx": 1, "lastLevel": 50, "lastLevel_2": 30, "hammer8": 2, "hammer3": "x"})",
         "resetSaveOverlay", "reset",
         {{"lastLevel", 50}, {"lastLevel_2", 30}, {"hammer8", 2}, {"hammer3", 0}}},
        {"no soundfx", R"({"lastLevel": 50, "lastLevel_2": 30, "hammer8": 2})", "resetSaveOverlay",
         "incomplete", {{"lastLevel", 1}, {"soundfx", 1}}},
        {"unreadable", R"({"lastLevel": 50, "lastLevel_2": 30, "hammer8": 2,)",
         "unreadableSaveOverlay", "corrupt", {{"lastLevel", 1}, {"soundfx", 1}}},
    };
    for (const Case& c : cases)
        for (const bool killed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (killed ? ", killed" : ", disk full"));
            const auto folder = freshFolder("not-written");
            const fs::path record = folder / "vantu_local_data.json";
            std::ofstream(record) << c.text;
            if (killed) {
                pid_t child = ::fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    GameDriver game([] {
                        setAtomicWriteHook([](const fs::path& target) {
                            if (isRecord(target)) ::_exit(0);
                            return 0;
                        });
                        return makeGameRoot();
                    }, folder, {});
                    ::_exit(1);
                }
                int status = 0;
                ::waitpid(child, &status, 0);
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            } else {
                GameDriver game([] {
                    setAtomicWriteHook(
                        [](const fs::path& target) { return isRecord(target) ? ENOSPC : 0; });
                    return makeGameRoot();
                }, folder);
                game.step();
                const std::string text = noticeText(game.stage(), c.overlay);
                EXPECT_NE(text.find("Progress cannot be saved now (disk full)"), std::string::npos)
                    << text;
                for (const char* untrue : {"as you left it", "starts afresh"})
                    EXPECT_EQ(text.find(untrue), std::string::npos) << text;
                game.writeLookPng(std::string("unsaved_notice_") + c.keptAs);
                closeNotice(game.stage(), c.overlay);
                game.step(60);
                EXPECT_TRUE(noticeText(game.stage(), "saveNoticeOverlay").empty())
                    << "the failure was told in the notice already";
            }
            EXPECT_EQ(readWhole(record), c.text) << "the record stays whole under its name";
            const std::vector<fs::path> kept = keptCopies(folder);
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(readWhole(kept[0]), c.text);

            {
                GameDriver again(makeGameRoot, folder);
                again.step();
                const std::string text = noticeText(again.stage(), c.overlay);
                EXPECT_NE(text.find(kept[0].filename().string()), std::string::npos) << text;
                EXPECT_EQ(text.find("cannot be saved"), std::string::npos) << text;
            }
            EXPECT_EQ(keptCopies(folder), kept) << "kept once";
            EXPECT_EQ(readWhole(kept[0]), c.text);
            const auto written = nlohmann::json::parse(readWhole(record), nullptr, false);
            for (const auto& [key, value] : c.after.items()) EXPECT_EQ(written[key], value) << key;
            fs::remove_all(folder);
        }
}

// A record of an earlier version that the start upgrades and repairs is written once, whole: a
// start cut off at any instant leaves the old record or the whole new one, never one in between.
TEST(DataFolder, AnEarlierVersionsRecordIsUpgradedAndRepairedInOneWrite) {
    const auto folder = freshFolder("earlier");
    const fs::path record = folder / "vantu_local_data.json";
    std::ofstream(record) << R"({"soundfx": 1, "soundmusic": 0, "lastLevel": 50, "currentLevel": 50,
                                "selectedColor": "x"})";
    auto writes = std::make_shared<int>(0);
    {
        GameDriver game([writes, record] {
            setAtomicWriteHook([writes, record](const fs::path& target) {
                *writes += target == record;
                return 0;
            });
            return makeGameRoot();
        }, folder);
        game.step();
    }
    EXPECT_EQ(*writes, 1);
    const auto written = nlohmann::json::parse(readWhole(record), nullptr, false);
    for (const char* key : {"fastplaytutorial", "levelCursor", "hammertutorial", "fastStore",
                            "lastLevel_2", "rated", "hammer3", "hammer8", "hammer14", "hammer40"})
        EXPECT_TRUE(written.contains(key)) << key;
    EXPECT_EQ(written["lastLevel"], 50);
    EXPECT_EQ(written["selectedColor"], 1);
    EXPECT_EQ(written["fastStore"], nlohmann::json({{"typ", 1}, {"lvl", 50}}));
    fs::remove_all(folder);
}

// The gallery may be a pictures folder of the player's, shared by copies on other data folders:
// only the game's own leftovers go, not a card another copy is writing now.
TEST(DataFolder, LeftoversOfCutOffCardSavesAreRemovedFromTheGalleryAtStart) {
    const auto folder = freshFolder("gallery-leftovers");
    const auto gallery = folder / "pictures";
    fs::create_directories(gallery);
    const char* kept[] = {"level-20240101-120000.png",
                          "holiday.tmp-1",
                          "holiday.tmp-backup",
                          "thesis.tmp-final1",
                          "budget.xls.tmp-2024q1",
                          ".bashrc.tmp-abcdef",
                          ".level-20240101-120000.tmp-a1B2c3"};
    for (const char* name : kept) std::ofstream(gallery / name) << "x";
    // A card save cut off before the card had its name.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writeNewFile(gallery, "level-20240101-120002", ".png", "card", [] { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    fs::path leftover;
    for (const auto& entry : fs::directory_iterator(gallery))
        if (isTemporaryName(entry.path().filename().string())) leftover = entry.path();
    ASSERT_FALSE(leftover.empty());
    TemporaryFile beingWritten = createTemporaryFile(gallery, "level-20240101-120001.png", 0666);
    ASSERT_GE(beingWritten.fd, 0);
    {
        Runtime runtime;
        ASSERT_TRUE(useDataFolders({folder, gallery}));
    }
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(beingWritten.path)) << "another copy is writing it";
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(gallery / name)) << name << " is not one of ours";
    ::close(beingWritten.fd);
    fs::remove_all(folder);
}
