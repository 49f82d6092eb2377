// Saved files that are symbolic links to files kept elsewhere (another drive, a synced folder):
// written through the link in the linked file's folder, and left as they are when that file
// cannot be reached.
#include "tests/app/NoticeText.h"
#include "tests/app/PlaceholderRoot.h"
#include "app/GameRoot.h"
#include "platform/Platform.h"
#include "platform/render/Renderer.h"
#include "platform/services/JsonFile.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/MountPoints.h"
#include "platform/store/TemporaryFile.h"
#include "platform/testing/GameDriver.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

DisplayObjectPtr makePlaceholder() { return make<app::PlaceholderRoot>(); }

// A fresh folder holding "data", the game's data folder.
fs::path freshRoot(const std::string& name) {
    const fs::path root = fs::temp_directory_path() /
                          ("cubegame-links-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data/gallery");
    return fs::weakly_canonical(root);
}

std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeWhole(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every file and folder under the folder (none when it is not there), links as links.
std::vector<fs::path> everythingIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        found.push_back(it->path());
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<fs::path> temporaryFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const fs::path& path : everythingIn(folder))
        if (isTemporaryName(path.filename().string())) found.push_back(path);
    return found;
}

const std::string kLevel50 = R"({"soundfx": 1, "lastLevel": 50})";

}  // namespace

// A record that is a link, in the shapes a player makes: the file it leads to is written, in its
// own folder (the temporary file is there, not beside the link), a copy kept aside lands beside
// it, and the links stay as they were.
TEST(LinkedSaves, ASaveThroughALinkWritesTheFileItLeadsToAndKeepsTheLink) {
    struct Link {
        fs::path at;  // from the root
        fs::path to;
    };
    const struct {
        const char* what;
        std::vector<Link> links;
        bool folderLink;  // "synced" is a link to "drive/cube"
    } cases[] = {
        {"absolute", {{"data/vantu_local_data.json", "@/drive/cube/save.json"}}, false},
        {"relative", {{"data/vantu_local_data.json", "../drive/cube/save.json"}}, false},
        {"a chain of relative and absolute links",
         {{"data/vantu_local_data.json", "../hops/first"},
          {"hops/first", "@/hops/second"},
          {"hops/second", "../drive/cube/save.json"}},
         false},
        {"through a folder that is a link",
         {{"data/vantu_local_data.json", "../synced/save.json"}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = freshRoot("through");
        const fs::path target = root / "drive/cube/save.json";
        writeWhole(target, kLevel50);
        if (c.folderLink) fs::create_directory_symlink(root / "drive/cube", root / "synced");
        std::vector<fs::path> linkedTo;
        for (const Link& link : c.links) {
            std::string to = link.to.string();
            if (to.starts_with("@")) to = root.string() + to.substr(1);
            fs::create_directories((root / link.at).parent_path());
            fs::create_symlink(to, root / link.at);
            linkedTo.push_back(to);
        }
        const std::vector<fs::path> before = everythingIn(root);
        const std::vector<fs::path> dataBefore = everythingIn(root / "data");
        {
            std::vector<fs::path> writtenBeside;  // temporary files beside the target
            GameDriver game(
                [&] {
                    setAtomicWriteHook([&](const fs::path&) {
                        writtenBeside = temporaryFilesIn(root / "drive/cube");
                        EXPECT_EQ(temporaryFilesIn(root / "data"), std::vector<fs::path>{});
                        return 0;
                    });
                    return makePlaceholder();
                },
                root / "data");
            auto record = SharedObject::getLocal("vantu_local_data");
            EXPECT_EQ(record->data()["lastLevel"].asInt(), 50) << "read through the link";
            record->data()["lastLevel"] = 51;
            ASSERT_EQ(record->flush(), FlushStatus::Flushed) << record->lastError();
            EXPECT_EQ(writtenBeside.size(), 1u) << "written in the target's folder";
            EXPECT_EQ(nlohmann::json::parse(readWhole(target), nullptr, false)["lastLevel"], 51);

            ASSERT_TRUE(record->keepFileAside("reset"));
            record->data()["lastLevel"] = 52;
            ASSERT_EQ(record->flush(), FlushStatus::Flushed) << record->lastError();
            EXPECT_TRUE(game.traced(root.string() + "/drive/cube/save.json.reset-"))
                << "the kept copy is named where it is";
        }
        EXPECT_EQ(everythingIn(root / "data"), dataBefore) << "nothing but the links in data";
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            ASSERT_TRUE(fs::is_symlink(root / c.links[i].at)) << c.links[i].at;
            EXPECT_EQ(fs::read_symlink(root / c.links[i].at), linkedTo[i]) << c.links[i].at;
        }
        EXPECT_EQ(nlohmann::json::parse(readWhole(target), nullptr, false)["lastLevel"], 52);
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(root / "drive/cube"))
            if (entry.path().filename().string().starts_with("save.json.reset-"))
                kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u) << "kept beside the file the link leads to";
        EXPECT_EQ(nlohmann::json::parse(readWhole(kept[0]), nullptr, false)["lastLevel"], 51);
        std::vector<fs::path> after = everythingIn(root);
        std::erase(after, kept[0]);
        EXPECT_EQ(after, before) << "no file added or left over but the kept copy";
        fs::remove_all(root);
    }
}

// A save through a link that fails (a full drive) is told with the folder of the file the link
// leads to, where the player finds it, not the data folder the link is in.
TEST(LinkedSaves, AFailedSaveThroughALinkNamesTheFolderOfTheFileItLeadsTo) {
    const fs::path root = freshRoot("failing");
    const fs::path target = root / "drive/cube/save.json";
    writeWhole(target, kLevel50);
    fs::create_symlink(target, root / "data/vantu_local_data.json");
    {
        GameDriver game(makePlaceholder, root / "data");
        setAtomicWriteHook([](const fs::path&) { return ENOSPC; });
        auto record = SharedObject::getLocal("vantu_local_data");
        record->data()["lastLevel"] = 51;
        EXPECT_EQ(record->flush(), FlushStatus::Failed);
        game.step();
        const std::string text = noticeText(game.stage(), "saveNoticeOverlay");
        EXPECT_NE(text.find("Progress not saved"), std::string::npos) << text;
        EXPECT_NE(text.find((root / "drive/cube").string() + " ("), std::string::npos) << text;
        game.writeLookPng("save_failed_through_link_notice");
        setAtomicWriteHook({});
    }
    EXPECT_EQ(nlohmann::json::parse(readWhole(target), nullptr, false)["lastLevel"], 50);
    fs::remove_all(root);
}

// A record that is a link to a file that cannot be reached at start (a drive not mounted, its
// mount point missing or standing empty, a loop of links, a folder in its place): the game
// starts, says where the progress is expected and that nothing is saved there until it can be
// reached, and leaves the link and its file as they are. Back in reach while the game runs, the
// player's level 50 is not written over with this run's progress (this run never read it), and
// the next start plays from it.
TEST(LinkedSaves, ARecordOutOfReachIsLeftAsItIsAndPlayedFromOnceItIsBack) {
    const struct {
        const char* what;
        const char* reason;
        void (*away)(const fs::path& root);  // makes the link's file unreachable
        void (*back)(const fs::path& root);  // puts the player's level-50 record there
    } cases[] = {
        {"a drive not mounted", "folder missing", [](const fs::path&) {},
         [](const fs::path& root) { writeWhole(root / "drive/cube/save.json", kLevel50); }},
        {"a mount point standing empty", "drive not mounted",
         [](const fs::path& root) {
             fs::create_directories(root / "drive/cube");
             writeWhole(root / "fstab", "/dev/sdz1 " + (root / "drive/cube").string() +
                                            " ext4 defaults,noauto 0 2\n");
         },
         [](const fs::path& root) { writeWhole(root / "drive/cube/save.json", kLevel50); }},
        {"a folder in its place", "not a file",
         [](const fs::path& root) { fs::create_directories(root / "drive/cube/save.json"); },
         [](const fs::path& root) {
             fs::remove(root / "drive/cube/save.json");
             writeWhole(root / "drive/cube/save.json", kLevel50);
         }},
        {"a loop of links", "too many links",
         [](const fs::path& root) {
             fs::create_directories(root / "drive");
             fs::create_symlink("cube", root / "drive/loop");
             fs::create_symlink("loop", root / "drive/cube");
         },
         [](const fs::path& root) {
             fs::remove(root / "drive/cube");
             writeWhole(root / "drive/cube/save.json", kLevel50);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = freshRoot("away");
        const fs::path link = root / "data/vantu_local_data.json";
        const fs::path target = root / "drive/cube/save.json";
        fs::create_symlink(target, link);
        c.away(root);
        const std::vector<fs::path> before = everythingIn(root / "drive");
        // Nothing of the record's but the link in the data folder (no first run, no kept copy).
        auto recordFilesInData = [&] {
            std::vector<fs::path> found;
            for (const fs::path& path : everythingIn(root / "data"))
                if (path.filename().string().starts_with("vantu_local_data.json"))
                    found.push_back(path);
            return found;
        };
        // The system's table of drives, as the case has it, from before the game starts.
        setMountTable(root / "fstab");
        {
            GameDriver game(makeGameRoot, root / "data");
            game.step();
            const std::string text = noticeText(game.stage(), "outOfReachSaveOverlay");
            for (const std::string& words :
                 {std::string("Saved progress out of reach"), target.string(),
                  "cannot be reached now (" + std::string(c.reason) + ")",
                  std::string("saves nothing there until it can be reached")})
                EXPECT_NE(text.find(words), std::string::npos) << words << " in: " << text;
            EXPECT_TRUE(noticeText(game.stage(), "saveNoticeOverlay").empty());
            if (&c == cases) game.writeLookPng("record_out_of_reach_notice");
            closeOverlay(game.stage().child<Sprite>("outOfReachSaveOverlay"));
            game.step(60);
            EXPECT_EQ(everythingIn(root / "drive"), before) << "nothing written there";
            EXPECT_EQ(recordFilesInData(), std::vector<fs::path>{link});
            EXPECT_TRUE(fs::is_symlink(link)) << "no first run written over the link";

            c.back(root);
            auto record = SharedObject::getLocal("vantu_local_data");
            for (int level : {2, 3}) {
                record->data()["lastLevel"] = level;
                EXPECT_EQ(record->flush(), FlushStatus::Failed);
                game.step(30);
                if (level == 2) {
                    const std::string back = noticeText(game.stage(), "outOfReachSaveOverlay");
                    EXPECT_NE(back.find(target.string() + " can be reached again"),
                              std::string::npos)
                        << back;
                    EXPECT_NE(back.find("nothing of this run is saved over it"),
                              std::string::npos)
                        << back;
                    if (&c == cases) game.writeLookPng("record_back_in_reach_notice");
                    closeOverlay(game.stage().child<Sprite>("outOfReachSaveOverlay"));
                } else {
                    EXPECT_TRUE(noticeText(game.stage(), "outOfReachSaveOverlay").empty())
                        << "told back once";
                }
                EXPECT_TRUE(noticeText(game.stage(), "saveNoticeOverlay").empty());
            }
            EXPECT_EQ(readWhole(target), kLevel50) << "level 50 is not written over";
        }
        ASSERT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), target);
        {
            GameDriver again(makeGameRoot, root / "data");
            again.step(5);
            EXPECT_TRUE(noticeText(again.stage(), "outOfReachSaveOverlay").empty());
            EXPECT_EQ(SharedObject::getLocal("vantu_local_data")->data()["lastLevel"].asInt(), 50)
                << "played from the player's level";
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(nlohmann::json::parse(readWhole(target), nullptr, false)["lastLevel"], 50);
        fs::remove_all(root);
        setMountTable({});
    }
}

// The usual way to move saves into a synced folder: the link first, to a file not there yet in a
// folder that is. The game starts afresh there (a first run), tells once where the progress is
// kept, and from the next start on plays from it, the link as the player made it.
TEST(LinkedSaves, ARecordLinkedToAFileNotThereYetStartsThereAndIsToldOnce) {
    const fs::path root = freshRoot("started");
    const fs::path link = root / "data/vantu_local_data.json";
    const fs::path target = root / "synced/cube/save.json";
    fs::create_directories(target.parent_path());
    fs::create_symlink("../synced/cube/save.json", link);
    {
        GameDriver game(makeGameRoot, root / "data");
        game.step();
        const std::string text = noticeText(game.stage(), "startedSaveOverlay");
        for (const std::string& words :
             {std::string("Saved progress started"),
              "vantu_local_data.json is a link to " + target.string() +
                  ", a file that is not there yet.",
              std::string("The game starts afresh and saves there from now on.")})
            EXPECT_NE(text.find(words), std::string::npos) << words << " in: " << text;
        EXPECT_TRUE(noticeText(game.stage(), "outOfReachSaveOverlay").empty());
        game.writeLookPng("record_started_through_link_notice");
        closeOverlay(game.stage().child<Sprite>("startedSaveOverlay"));
        auto record = SharedObject::getLocal("vantu_local_data");
        record->data()["lastLevel"] = 7;
        ASSERT_EQ(record->flush(), FlushStatus::Flushed) << record->lastError();
        game.step(30);
        EXPECT_TRUE(noticeText(game.stage(), "startedSaveOverlay").empty()) << "told once";
        EXPECT_TRUE(noticeText(game.stage(), "saveNoticeOverlay").empty());
    }
    ASSERT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../synced/cube/save.json");
    ASSERT_TRUE(fs::is_regular_file(target));
    EXPECT_EQ(nlohmann::json::parse(readWhole(target), nullptr, false)["lastLevel"], 7);
    {
        GameDriver again(makeGameRoot, root / "data");
        again.step(5);
        EXPECT_TRUE(noticeText(again.stage(), "startedSaveOverlay").empty());
        EXPECT_EQ(SharedObject::getLocal("vantu_local_data")->data()["lastLevel"].asInt(), 7);
    }
    fs::remove_all(root);
}

// A folder missing at start that turns up empty while the game runs brings back no record: the
// run is not told it is back in reach, and saves nothing there; the next start begins the record
// there.
TEST(LinkedSaves, AFolderThatTurnsUpEmptyIsNoRecordBackInReach) {
    const fs::path root = freshRoot("empty-back");
    const fs::path target = root / "drive/cube/save.json";
    fs::create_symlink(target, root / "data/vantu_local_data.json");
    {
        GameDriver game(makePlaceholder, root / "data");
        auto record = SharedObject::getLocal("vantu_local_data");
        game.step();
        closeOverlay(game.stage().child<Sprite>("outOfReachSaveOverlay"));
        fs::create_directories(target.parent_path());
        record->data()["lastLevel"] = 2;
        EXPECT_EQ(record->flush(), FlushStatus::Failed);
        game.step(30);
        EXPECT_TRUE(noticeText(game.stage(), "outOfReachSaveOverlay").empty());
        EXPECT_FALSE(fs::exists(target));
    }
    {
        GameDriver again(makePlaceholder, root / "data");
        auto record = SharedObject::getLocal("vantu_local_data");
        EXPECT_TRUE(record->keepFileAside("reset")) << "nothing there to keep";
        EXPECT_EQ(record->flush(), FlushStatus::Flushed) << record->lastError();
        again.step();
        EXPECT_FALSE(noticeText(again.stage(), "startedSaveOverlay").empty());
    }
    EXPECT_TRUE(fs::is_regular_file(target));
    fs::remove_all(root);
}

// A side file linked to a file not there yet is started there the same way: read as empty, told
// once, and made there by its first write.
TEST(LinkedSaves, ASideFileLinkedToAFileNotThereYetStartsThere) {
    for (const char* name : {"rate_prompt.json", "leaderboards.json"}) {
        SCOPED_TRACE(name);
        const fs::path root = freshRoot("side-started");
        const fs::path link = root / "data" / name;
        const fs::path target = root / "synced" / name;
        fs::create_directories(target.parent_path());
        fs::create_symlink(target, link);
        {
            GameDriver game(makePlaceholder, root / "data");
            EXPECT_EQ(readJsonFile(serviceFile(name)), nlohmann::json::object());
            game.step();
            const std::string text = noticeText(game.stage(), "startedSaveOverlay");
            EXPECT_NE(text.find(std::string(name) + " is a link to " + target.string()),
                      std::string::npos)
                << text;
            closeOverlay(game.stage().child<Sprite>("startedSaveOverlay"));
            EXPECT_EQ(readJsonFile(serviceFile(name)), nlohmann::json::object());
            game.step(30);
            EXPECT_TRUE(noticeText(game.stage(), "startedSaveOverlay").empty()) << "told once";
            EXPECT_TRUE(writeJsonFile(serviceFile(name), {{"launches", 1}}));
            EXPECT_EQ(readJsonFile(serviceFile(name))["launches"], 1);
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(nlohmann::json::parse(readWhole(target), nullptr, false)["launches"], 1);
        fs::remove_all(root);
    }
}

// A side file that is a link to a file out of reach is the same: read as empty, told, left as it
// is and not written; once a later read reaches it, its values are read and written through the
// link.
TEST(LinkedSaves, ASideFileOutOfReachIsLeftAsItIsAndWrittenOnceReadAgain) {
    const struct {
        const char* name;
        nlohmann::json held;     // the player's values in it
        nlohmann::json changed;  // what the game writes once it reads them
    } cases[] = {
        {"rate_prompt.json", {{"launches", 7}, {"finished", true}},
         {{"launches", 8}, {"finished", true}}},
        {"leaderboards.json", {{"vantuleaderboard", {{"best", 200}}}},
         {{"vantuleaderboard", {{"best", 210}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = freshRoot("side");
        const fs::path link = root / "data" / c.name;
        const fs::path target = root / "drive" / c.name;
        fs::create_symlink("../drive/" + std::string(c.name), link);
        {
            GameDriver game(makePlaceholder, root / "data");
            const std::vector<fs::path> before = everythingIn(root);
            EXPECT_EQ(readJsonFile(serviceFile(c.name)), nlohmann::json::object());
            game.step();
            const std::string text = noticeText(game.stage(), "outOfReachSaveOverlay");
            for (const std::string& words :
                 {std::string(c.name) + " is a link to " + target.string(),
                  std::string("cannot be reached now (folder missing)")})
                EXPECT_NE(text.find(words), std::string::npos) << words << " in: " << text;
            if (&c == cases) game.writeLookPng("side_file_out_of_reach_notice");
            EXPECT_FALSE(writeJsonFile(serviceFile(c.name), {{"launches", 1}}));
            EXPECT_EQ(everythingIn(root), before) << "left as it is";

            writeWhole(target, c.held.dump());
            EXPECT_FALSE(writeJsonFile(serviceFile(c.name), {{"launches", 1}}))
                << "not written over before it is read";
            EXPECT_EQ(readWhole(target), c.held.dump());
            EXPECT_EQ(readJsonFile(serviceFile(c.name)), c.held);
            EXPECT_TRUE(writeJsonFile(serviceFile(c.name), c.changed));
            game.step();
            EXPECT_TRUE(noticeText(game.stage(), "saveNoticeOverlay").empty());
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(nlohmann::json::parse(readWhole(target), nullptr, false), c.changed);
        fs::remove_all(root);
    }
}

// A write through a link cut off before its rename leaves its temporary file beside the file the
// link leads to: the next start removes it there, and nothing else of that folder.
TEST(LinkedSaves, LeftoversBesideTheFileALinkLeadsToAreRemovedAtStart) {
    const fs::path root = freshRoot("leftovers");
    const fs::path drive = root / "drive/cube";
    writeWhole(drive / "save.json", kLevel50);
    fs::create_symlink("../drive/cube/save.json", root / "data/vantu_local_data.json");
    const fs::path leftover = drive / ".cubegame-tmp.save.json.a1B2c3";
    const fs::path theirs = drive / "notes.tmp-a1B2c3";
    writeWhole(leftover, "{}");
    writeWhole(theirs, "mine");
    {
        GameDriver game(makeGameRoot, root / "data");
        game.step();
    }
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(readWhole(theirs), "mine");
    EXPECT_EQ(nlohmann::json::parse(readWhole(drive / "save.json"), nullptr, false)["lastLevel"],
              50);
    fs::remove_all(root);
}

// Links in the data folder that are none of the game's files (a note, a photo folder) lead to
// folders the game never writes: files named like its temporary files there stay, however old,
// and so do those of the folder above a linked folder. Only the leftovers of the files the record
// and the side files lead to go, once the game reads those files.
TEST(LinkedSaves, OnlyTheFoldersTheGameWritesThroughItsLinksAreCleared) {
    const fs::path root = freshRoot("cleared");
    const fs::path notes = root / "P", photos = root / "Q/Phone", saves = root / "R";
    writeWhole(notes / "notes.txt", "mine");
    writeWhole(photos / "one.jpg", "mine");
    writeWhole(saves / "save.json", kLevel50);
    writeWhole(saves / "rate.json", R"({"launches": 3})");
    fs::create_symlink(notes / "notes.txt", root / "data/notes");
    fs::create_symlink(photos, root / "data/photos");
    fs::create_symlink(saves / "save.json", root / "data/vantu_local_data.json");
    fs::create_symlink("../R/rate.json", root / "data/rate_prompt.json");
    const std::vector<fs::path> stay = {notes / ".cubegame-tmp.notes.txt.a1B2c3",
                                        photos / ".cubegame-tmp.one.jpg.a1B2c3",
                                        root / "Q/.cubegame-tmp.Phone.a1B2c3",
                                        saves / ".cubegame-tmp.other.json.a1B2c3"};
    const std::vector<fs::path> go = {saves / ".cubegame-tmp.save.json.a1B2c3",
                                      saves / ".cubegame-tmp.rate.json.zZ9zZ9"};
    // Two hours old: no write of any copy could still be going on.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const auto& list : {stay, go})
        for (const fs::path& file : list) {
            writeWhole(file, "{}");
            fs::last_write_time(file, old);
        }
    {
        GameDriver game(makePlaceholder, root / "data");
        EXPECT_EQ(SharedObject::getLocal("vantu_local_data")->data()["lastLevel"].asInt(), 50);
        EXPECT_EQ(readJsonFile(serviceFile("rate_prompt.json"))["launches"], 3);
        for (const fs::path& file : go) EXPECT_FALSE(fs::exists(file)) << file;
    }
    for (const fs::path& file : stay) EXPECT_TRUE(fs::exists(file)) << file << " is not the game's";
    fs::remove_all(root);
}

namespace {

// The title of the notice on the stage and whether its card, title to buttons, lies on the stage
// as drawn at scale 1: the backdrop shows above and below it, and every button is on the stage.
struct NoticeOnStage {
    std::string title;
    bool whole = false;
};

NoticeOnStage noticeOnStage(GameDriver& game, const std::string& name) {
    auto notice = game.stage().child<Sprite>(name);
    if (!notice) return {};
    auto card = notice->child<Sprite>("card");
    NoticeOnStage seen;
    for (const auto& item : card->graphics().items())
        if (item.isText) {
            seen.title = asRead(item.text.text);
            break;
        }
    Renderer renderer(1);
    const Frame& frame = renderer.render(game.stage());
    auto white = [&](int y) {
        return (frame.pixels[size_t(y) * size_t(frame.width) + size_t(frame.width / 2)] &
                0xFFFFFF) == 0xFFFFFF;
    };
    seen.whole = !white(0) && !white(frame.height - 1);
    for (const auto& button : card->children()) {
        const Rectangle b = button->getBounds(&game.stage());
        seen.whole = seen.whole && b.y >= 0 && b.bottom() <= game.stage().stageHeight;
    }
    return seen;
}

}  // namespace

// A record that is a link to a file whose path is far longer than a card's lines take (618 bytes)
// is told with the start and the end of that path, on a card that keeps within the stage: the
// player reads the title and closes it with OK.
TEST(LinkedSaves, AnOutOfReachNoticeOfALongPathKeepsWithinTheStage) {
    const fs::path root = freshRoot("long");
    const std::string name = "/vantu_local_data.json";
    std::string folder = (root / "drive").string();
    for (int i = 1; folder.size() + 20 < 618 - name.size(); ++i)
        folder += "/synced-saves-" + std::to_string(i);
    folder += "/" + std::string(618 - name.size() - folder.size() - 1, 'k');
    const fs::path target = folder + name;
    ASSERT_EQ(target.string().size(), 618u);
    fs::create_symlink(target, root / "data/vantu_local_data.json");
    {
        GameDriver game(makeGameRoot, root / "data");
        game.step();
        const NoticeOnStage seen = noticeOnStage(game, "outOfReachSaveOverlay");
        EXPECT_EQ(seen.title, "Saved progress out of reach");
        EXPECT_TRUE(seen.whole) << "the card runs off the stage";
        game.writeLookPng("record_out_of_reach_long_path_notice");
        const std::string text = noticeText(game.stage(), "outOfReachSaveOverlay");
        const std::string ellipsis = "\u2026";
        const size_t from = text.find(" is a link to ") + 14, cut = text.find(ellipsis),
                     to = text.find(", which cannot");
        EXPECT_TRUE(from < cut && cut < to) << "not shown by its start and its end: " << text;
        if (from < cut && cut < to) {
            EXPECT_TRUE(target.string().starts_with(text.substr(from, cut - from))) << text;
            const std::string end = text.substr(cut + ellipsis.size(), to - cut - ellipsis.size());
            EXPECT_TRUE(target.string().ends_with(end)) << text;
            EXPECT_TRUE(end.ends_with(name)) << "the file's name is shown whole";
        }
        game.tapMiddle(game.stage().child<Sprite>("outOfReachSaveOverlay")
                           ->child<Sprite>("card")
                           ->child<Sprite>("button:OK"));
        game.step(2);
        EXPECT_FALSE(game.stage().child<Sprite>("outOfReachSaveOverlay")) << "OK closes it";
    }
    EXPECT_TRUE(fs::is_symlink(root / "data/vantu_local_data.json"));
    fs::remove_all(root);
}

// A record that is a link leading back to itself (straight, through another link, or through a
// folder that is a link to the data folder) is told as such, with the folder it is in, not as a
// link to a file of its own name; it is left as it is.
TEST(LinkedSaves, ARecordThatLeadsBackToItselfIsToldSo) {
    const struct {
        const char* what;
        std::vector<std::pair<fs::path, fs::path>> links;  // from the root: at, to
    } cases[] = {
        {"to itself", {{"data/vantu_local_data.json", "vantu_local_data.json"}}},
        {"through another link",
         {{"data/vantu_local_data.json", "../drive/save.json"},
          {"drive/save.json", "@/data/vantu_local_data.json"}}},
        {"through a folder that is a link",
         {{"data/vantu_local_data.json", "../synced/vantu_local_data.json"},
          {"synced", "data"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path root = freshRoot("loop");
        fs::create_directories(root / "drive");
        for (const auto& [at, to] : c.links) {
            std::string text = to.string();
            if (text.starts_with("@")) text = root.string() + text.substr(1);
            fs::create_symlink(text, root / at);
        }
        const std::vector<fs::path> before = everythingIn(root);
        {
            GameDriver game(makeGameRoot, root / "data");
            game.step();
            const std::string text = noticeText(game.stage(), "outOfReachSaveOverlay");
            EXPECT_NE(text.find("vantu_local_data.json in " + (root / "data").string() +
                                " is a link that leads back to itself"),
                      std::string::npos)
                << text;
            EXPECT_EQ(text.find("is a link to"), std::string::npos) << text;
            EXPECT_EQ(noticeOnStage(game, "outOfReachSaveOverlay").title,
                      "Saved progress out of reach");
            if (&c == cases) game.writeLookPng("record_leads_back_to_itself_notice");
        }
        EXPECT_EQ(everythingIn(root), before) << "left as it is";
        fs::remove_all(root);
    }
}

// The side files out of reach at start are told one after the other, each titled by what it
// holds for the player.
TEST(LinkedSaves, SideFilesOutOfReachAreTitledByWhatTheyHold) {
    const fs::path root = freshRoot("titles");
    for (const char* name : {"rate_prompt.json", "leaderboards.json"})
        fs::create_symlink("../drive/" + std::string(name), root / "data" / name);
    std::vector<std::string> titles;
    {
        GameDriver game(makeGameRoot, root / "data");
        for (int told = 0; told < 2; ++told) {
            ASSERT_TRUE(game.stepUntil(
                [&] { return game.stage().child<Sprite>("outOfReachSaveOverlay") != nullptr; }))
                << "notice " << told;
            titles.push_back(noticeOnStage(game, "outOfReachSaveOverlay").title);
            if (told == 0) game.writeLookPng("scores_out_of_reach_notice");
            closeOverlay(game.stage().child<Sprite>("outOfReachSaveOverlay"));
        }
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Best scores out of reach",
                                                "Rating answer out of reach"}));
    fs::remove_all(root);
}

// Files started through links to files not there yet are told under titles naming what each
// holds, and a long path is shown by its start and its end, so the card keeps within the stage.
TEST(LinkedSaves, FilesStartedThroughLinksAreTitledByWhatTheyHoldWithinTheStage) {
    const fs::path root = freshRoot("started-titles");
    std::string folder = (root / "drive").string();
    for (int i = 1; folder.size() < 560; ++i) folder += "/synced-saves-" + std::to_string(i);
    fs::create_directories(folder);
    const fs::path record = fs::path(folder) / "save.json";
    fs::create_symlink(record, root / "data/vantu_local_data.json");
    for (const char* name : {"rate_prompt.json", "leaderboards.json"})
        fs::create_symlink("../drive/" + std::string(name), root / "data" / name);
    std::vector<std::string> titles;
    {
        GameDriver game(makeGameRoot, root / "data");
        for (int told = 0; told < 3; ++told) {
            ASSERT_TRUE(game.stepUntil(
                [&] { return game.stage().child<Sprite>("startedSaveOverlay") != nullptr; }))
                << "notice " << told;
            const NoticeOnStage seen = noticeOnStage(game, "startedSaveOverlay");
            titles.push_back(seen.title);
            if (seen.title == "Saved progress started") {
                EXPECT_TRUE(seen.whole) << "the card runs off the stage";
                const std::string text = noticeText(game.stage(), "startedSaveOverlay");
                EXPECT_NE(text.find("\u2026"), std::string::npos) << text;
                EXPECT_NE(text.find("/save.json, a file that is not there yet"),
                          std::string::npos)
                    << text;
                game.writeLookPng("record_started_long_path_notice");
            }
            closeOverlay(game.stage().child<Sprite>("startedSaveOverlay"));
        }
    }
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Best scores started", "Rating answer started",
                                                "Saved progress started"}));
    fs::remove_all(root);
}

// A saved file reached through a link that is left in place (it could not be kept aside) is
// named with the folder it is in, where the player finds it, not the data folder of the link.
TEST(LinkedSaves, AFileLeftInPlaceThroughALinkIsNamedWhereItIs) {
    const fs::path root = freshRoot("left");
    writeWhole(root / "drive/scores.json", "{");
    writeWhole(root / "drive/save.json", kLevel50);
    fs::create_symlink("../drive/scores.json", root / "data/leaderboards.json");
    fs::create_symlink(root / "drive/save.json", root / "data/vantu_local_data.json");
    GameDriver game(makePlaceholder, root / "data");
    const struct {
        const char* overlay;
        std::string shown;
        std::function<void()> tell;
    } cases[] = {
        {"unreadableLeaderboardsOverlay", "scores.json in " + (root / "drive").string(),
         [&] {
             noteUnreadable(root / "data/leaderboards.json", {},
                            {.title = "Best scores unreadable",
                             .happened = {"Your best scores could not be read."}});
         }},
        {"resetSaveOverlay", "save.json in " + (root / "drive").string(),
         [&] {
             noteReset(root / "data/vantu_local_data.json", {},
                       {.title = "Progress partly reset",
                        .happened = {"Your hammers were reset."}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overlay);
        c.tell();
        game.step();
        const std::string text = noticeText(game.stage(), c.overlay);
        EXPECT_NE(text.find(c.shown + " is left as it is"), std::string::npos) << text;
        if (&c == cases) game.writeLookPng("side_file_left_through_link_notice");
        closeOverlay(game.stage().child<Sprite>(c.overlay));
        game.step(60);
    }
    fs::remove_all(root);
}
