#include "platform/RunContext.h"
#include "platform/Trace.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/JsonCodec.h"
#include "platform/store/KeepAside.h"
#include "platform/store/SharedObject.h"
#include "platform/store/TemporaryFile.h"
#include "platform/store/WriteReason.h"
#include "tests/platform/WithoutWriteAccess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own data folder and collects the trace lines.
class Store : public ::testing::Test {
protected:
    RunContext run;  // the store's open records and folder, and the trace sink, end with it
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "store-test-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        dir = root / "data";
        fs::create_directories(dir);
        SharedObject::setDataDirectory(dir);
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(root);
    }
    // Opens the store afresh from its file (no one else holds it).
    std::shared_ptr<SharedObject> reopen(const std::string& name = "save",
                                         const std::vector<std::string>& ownKeys = {}) {
        return SharedObject::getLocal(name, ownKeys);
    }

    fs::path root, dir;
    std::vector<std::string> traces;
};

}  // namespace

TEST_F(Store, EveryValueKindSurvivesFlushAndReload) {
    {
        auto so = SharedObject::getLocal("save");
        Value& d = so->data();
        d["int"] = 42;
        d["negative"] = -7;
        d["big"] = std::int64_t(1) << 53;
        d["double"] = 0.25;
        d["wholeDouble"] = 3.0;
        d["yes"] = true;
        d["no"] = false;
        d["nothing"] = nullptr;
        d["text"] = "quote \" backslash \\ line\nU+2593 \u2593";
        d["empty"] = "";
        d["nested"] =
            Value::object({{"typ", 1}, {"lvl", 37}, {"inner", Value::object({{"x", 1}})}});
        d["list"] = Value::array({1, 2.5, "three", false, Value::array(), Value::object()});
        ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    }
    auto so = reopen();
    const Value& d = so->data();
    EXPECT_EQ(d["int"], Value(42));
    EXPECT_TRUE(d["int"].isInteger());
    EXPECT_EQ(d["negative"].asInt(), -7);
    EXPECT_EQ(d["big"].asInt(), std::int64_t(1) << 53);
    EXPECT_EQ(d["double"], Value(0.25));
    EXPECT_EQ(d["wholeDouble"].kind(), Value::Kind::Number) << "3.0 must not come back as 3";
    EXPECT_EQ(d["yes"], Value(true));
    EXPECT_EQ(d["no"], Value(false));
    EXPECT_TRUE(d["nothing"].isNull());
    EXPECT_EQ(d["text"].asString(), "quote \" backslash \\ line\nU+2593 \u2593");
    EXPECT_EQ(d["empty"], Value(""));
    EXPECT_EQ(d["nested"],
              Value::object({{"typ", 1}, {"lvl", 37}, {"inner", Value::object({{"x", 1}})}}));
    EXPECT_EQ(d["list"], Value::array({1, 2.5, "three", false, Value::array(), Value::object()}));
    EXPECT_EQ(d.keys().size(), 12u);
}

TEST_F(Store, AbsentKeysAreDistinctFromZeroFalseAndNull) {
    {
        auto so = SharedObject::getLocal("save");
        so->data()["zero"] = 0;
        so->data()["off"] = false;
        so->data()["nulled"] = nullptr;
        // Reading an absent key through the writable record must not create it.
        EXPECT_TRUE(so->data()["never"].isUndefined());
        EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    }
    EXPECT_EQ(readText(dir / "save.json").find("never"), std::string::npos);

    auto so = reopen();
    const Value& d = so->data();
    struct Case {
        const char* key;
        bool present;
        Value::Kind kind;
        bool undefinedOrNull;
    };
    for (const Case& c : {Case{"zero", true, Value::Kind::Integer, false},
                          Case{"off", true, Value::Kind::Boolean, false},
                          Case{"nulled", true, Value::Kind::Null, true},
                          Case{"never", false, Value::Kind::Undefined, true}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(d.has(c.key), c.present);
        EXPECT_EQ(d[c.key].kind(), c.kind);
        EXPECT_EQ(d[c.key].isUndefinedOrNull(), c.undefinedOrNull);
        EXPECT_EQ(d[c.key].asInt(), 0);
        EXPECT_FALSE(d[c.key].asBool());
    }
    EXPECT_NE(d["zero"], d["off"]);
    EXPECT_NE(d["never"], d["nulled"]);
}

TEST_F(Store, NestedObjectIsSharedWithTheRecord) {
    {
        auto so = SharedObject::getLocal("save");
        so->data()["fastStore"] = Value::object({{"typ", 1}, {"lvl", 1}});
        Value fastStore = so->data()["fastStore"];  // a second handle, as the game keeps it
        fastStore["lvl"] = 3;
        fastStore["typ"] = 2;
        EXPECT_TRUE(fastStore.sameObject(so->data()["fastStore"]));
        so->flush();
    }
    auto so = reopen();
    Value fastStore = so->data()["fastStore"];
    EXPECT_EQ(fastStore["lvl"].asInt(), 3);
    EXPECT_EQ(fastStore["typ"].asInt(), 2);
    fastStore["lvl"] = 9;  // still shared after a reload
    EXPECT_EQ(so->data()["fastStore"]["lvl"].asInt(), 9);
    // Replacing the member detaches the old handle, as assigning a new object would.
    so->data()["fastStore"] = Value::object({{"lvl", 1}});
    EXPECT_EQ(fastStore["lvl"].asInt(), 9);
    EXPECT_FALSE(fastStore.sameObject(so->data()["fastStore"]));
}

TEST_F(Store, OpenStoreIsSharedAndNamesAreChecked) {
    auto a = SharedObject::getLocal("save");
    auto b = SharedObject::getLocal("save");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->filePath(), dir / "save.json");
    EXPECT_NE(SharedObject::getLocal("other"), a);
    for (const char* bad : {"", "../escape", "a/b", ".hidden", "with space", "semi;colon"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SharedObject::getLocal(bad), std::invalid_argument);
    }
    EXPECT_THROW(SharedObject::getLocal(std::string(201, 'x')), std::invalid_argument);
}

TEST(StoreValue, ConversionsAndMisuse) {
    struct Case {
        Value v;
        std::int64_t asInt;
        bool asBool;
        std::string asString;
    };
    const Case cases[] = {
        {Value(), 0, false, "undefined"},   {Value(nullptr), 0, false, "null"},
        {Value(true), 1, true, "true"},     {Value(-3.9), -3, true, "-3.9"},
        {Value(" 12 "), 12, true, " 12 "}, {Value("x1"), 0, true, "x1"},
        {Value(""), 0, false, ""},          {Value(std::nan("")), 0, false, "NaN"},
        {Value(1e300), INT64_MAX, true, "1e+300"},
        {Value::object(), 0, true, "[object Object]"},
        {Value::array({1, nullptr, "a"}), 0, true, "1,,a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.v.asInt(), c.asInt);
        EXPECT_EQ(c.v.asBool(), c.asBool);
        EXPECT_EQ(c.v.asString(), c.asString);
    }
    EXPECT_TRUE(std::isnan(Value().asNumber()));
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(0), Value());
    EXPECT_NE(Value("1"), Value(1));
    EXPECT_EQ(Value(nullptr).asNumber(), 0);

    Value record = Value::object();
    EXPECT_THROW(record["absent"]["lvl"] = 3, std::runtime_error);  // member of undefined
    EXPECT_THROW(Value(5)["x"], std::runtime_error);
    Value list = Value::array({1});
    EXPECT_THROW(list.at(1) = 2, std::out_of_range);
    EXPECT_TRUE(std::as_const(list).at(7).isUndefined());
    EXPECT_THROW(record.push(1), std::runtime_error);
}

TEST(StoreFolder, FollowsXdgDataHome) {
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    for (const Case& c : {Case{"/data", "/home/u", "/data/cube-puzzle"},
                          Case{"relative", "/home/u", "/home/u/.local/share/cube-puzzle"},
                          Case{nullptr, "/home/u", "/home/u/.local/share/cube-puzzle"},
                          Case{"", "/h", "/h/.local/share/cube-puzzle"}}) {
        SCOPED_TRACE(c.expected);
        c.xdg ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(SharedObject::defaultDataDirectory(), fs::path(c.expected));
    }
    xdg ? ::setenv("XDG_DATA_HOME", xdg->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

TEST_F(Store, FlushLeavesOnlyTheRecordFile) {
    auto so = SharedObject::getLocal("save");
    for (int i = 0; i < 3; ++i) {
        so->data()["n"] = i;
        ASSERT_EQ(so->flush(), FlushStatus::Flushed);
    }
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"save.json"});
    EXPECT_EQ(decodeJson(readText(dir / "save.json")), Value::object({{"n", 2}}));
    EXPECT_STREQ(toString(FlushStatus::Flushed), "flushed");
}

TEST_F(Store, FlushCreatesTheDataFolder) {
    SharedObject::setDataDirectory(dir / "deeper" / "still");
    auto so = SharedObject::getLocal("save");
    so->data()["a"] = 1;
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    EXPECT_TRUE(fs::exists(dir / "deeper" / "still" / "save.json"));
}

TEST_F(Store, CrashBeforeRenameKeepsTheOldFile) {
    writeText(dir / "save.json", "{\"lvl\": 1}\n");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process dies with the new record synced but not yet in place.
        writeFileAtomically(dir / "save.json", "{\"lvl\": 2}\n", [] { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(readText(dir / "save.json"), "{\"lvl\": 1}\n");
    auto names = filesIn(dir);
    ASSERT_EQ(names.size(), 2u);
    const std::string& temporary = names[0] == "save.json" ? names[1] : names[0];
    EXPECT_EQ(temporary.rfind(".cubegame-tmp.save.json.", 0), 0u) << temporary;
    EXPECT_TRUE(isTemporaryName(temporary)) << temporary;
    EXPECT_EQ(readText(dir / temporary), "{\"lvl\": 2}\n");
    EXPECT_EQ(reopen()->data()["lvl"].asInt(), 1);
    EXPECT_TRUE(traces.empty());
}

TEST_F(Store, FailedRenameReportsAndCleansUp) {
    auto so = SharedObject::getLocal("save");
    // Something that cannot be replaced by a file now sits where the record goes.
    fs::create_directories(dir / "save.json" / "keep");
    so->data()["a"] = 1;
    EXPECT_EQ(so->flush(), FlushStatus::Failed);
    EXPECT_NE(so->lastError().find("save.json"), std::string::npos) << so->lastError();
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"save.json"});
    EXPECT_TRUE(fs::is_directory(dir / "save.json" / "keep"));
    // The same failure again is reported once.
    EXPECT_EQ(so->flush(), FlushStatus::Failed);
    EXPECT_EQ(traces.size(), 1u);
    // Once the way is clear the values kept in memory are written.
    fs::remove_all(dir / "save.json");
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
    EXPECT_TRUE(so->lastError().empty());
    EXPECT_EQ(decodeJson(readText(dir / "save.json"))["a"].asInt(), 1);
}

TEST_F(Store, CorruptFileIsKeptAsideAndStoreStartsEmpty) {
    struct Case {
        const char* what;
        std::string contents;
    };
    const Case cases[] = {
        {"broken json", "{\"lvl\": 3,"},
        {"empty file", ""},
        {"array", "[1, 2]"},
        {"number", "42"},
        {"trailing garbage", "{} x"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
        {"invalid utf-8", "{\"a\": \"\xff\xfe\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        traces.clear();
        writeText(dir / "save.json", c.contents);

        auto so = reopen();
        EXPECT_TRUE(so->data().isObject());
        EXPECT_TRUE(so->data().keys().empty());
        ASSERT_EQ(traces.size(), 1u);
        EXPECT_NE(traces[0].find("save.json"), std::string::npos) << traces[0];

        // Kept aside, and still under its name until the first flush writes over it.
        auto names = filesIn(dir);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[0], "save.json");
        EXPECT_EQ(names[1].rfind("save.json.corrupt-", 0), 0u) << names[1];
        EXPECT_EQ(readText(dir / names[1]), c.contents);
        EXPECT_EQ(readText(dir / "save.json"), c.contents);

        so->data()["fresh"] = 1;
        EXPECT_EQ(so->flush(), FlushStatus::Flushed);
        EXPECT_EQ(filesIn(dir).size(), 2u);
        EXPECT_EQ(readText(dir / names[1]), c.contents);
        EXPECT_EQ(decodeJson(readText(dir / "save.json"))["fresh"].asInt(), 1);
    }
}

TEST_F(Store, UnreadableEntryIsKeptAsideToo) {
    fs::create_directories(dir / "save.json" / "inside");
    auto so = reopen();
    EXPECT_TRUE(so->data().keys().empty());
    EXPECT_EQ(traces.size(), 1u);
    auto names = filesIn(dir);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(fs::is_directory(dir / names[0] / "inside"));
}

TEST_F(Store, SecondCorruptionInOneSecondGetsItsOwnName) {
    writeText(dir / "save.json", "bad one");
    reopen();
    // Another program writes a new file in its place (one writing into the file would change
    // the copy kept too, which is the same file until the game writes the record).
    fs::remove(dir / "save.json");
    writeText(dir / "save.json", "bad two");
    reopen();
    auto names = filesIn(dir);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(readText(dir / names[1]), "bad one");
    EXPECT_EQ(readText(dir / names[2]), "bad two");
}

namespace {

// The time of day keepAside names a copy with, `later` seconds from now.
std::string stampIn(int later) {
    const std::time_t when = std::time(nullptr) + later;
    std::tm local{};
    localtime_r(&when, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A file system that refuses hard links.
int refuseLinks(int, const char*, int, const char*, int) {
    errno = EPERM;
    return -1;
}

}  // namespace

// The copy is kept without taking the file's name away, as a second name of the file or, where
// links are refused, as a copy of its bytes; while the file holds the same bytes, the copy kept
// of that kind is named again rather than made anew.
TEST_F(Store, AFileKeptAsideStaysUnderItsNameAndIsKeptOnceWhileItsBytesAreTheSame) {
    const struct {
        const char* what;
        LinkCall link;
    } cases[] = {{"linked", nullptr}, {"links refused", refuseLinks}};
    const std::string old = "{\"lvl\": 3,", written = "{\"lvl\": 4}";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "save.json";
        writeText(file, old);

        const FileResult first = keepAside(file, "reset", c.link);
        ASSERT_TRUE(first.ok()) << first.error;
        EXPECT_EQ(first.path.parent_path(), dir);
        EXPECT_EQ(first.path.filename().string().rfind("save.json.reset-", 0), 0u) << first.path;
        EXPECT_EQ(readText(file), old);
        EXPECT_EQ(readText(first.path), old);
        EXPECT_EQ(keepAside(file, "reset", c.link).path, first.path) << "the same bytes again";
        const FileResult other = keepAside(file, "incomplete", c.link);
        EXPECT_EQ(other.path.filename().string().rfind("save.json.incomplete-", 0), 0u)
            << other.path;

        ASSERT_TRUE(writeFileAtomically(file, written).ok());
        const FileResult second = keepAside(file, "reset", c.link);
        ASSERT_TRUE(second.ok()) << second.error;
        EXPECT_NE(second.path, first.path);
        EXPECT_EQ(readText(first.path), old);
        EXPECT_EQ(readText(second.path), written);
        EXPECT_EQ(readText(file), written);
        EXPECT_EQ(filesIn(dir).size(), 4u);
    }
}

// Whatever names of kept copies are taken (more than a thousand in this second and the next), a
// new copy gets a free name and no file kept before is written over.
TEST_F(Store, AKeptCopyNeverTakesTheNameOfOneKeptBefore) {
    const fs::path file = dir / "save.json";
    writeText(file, "mine");
    std::vector<std::string> taken;
    for (int later : {0, 1}) {
        const std::string base = "save.json.corrupt-" + stampIn(later);
        for (int n = 1; n <= 1200; ++n)
            taken.push_back(n == 1 ? base : base + "-" + std::to_string(n));
    }
    for (const std::string& name : taken) writeText(dir / name, "taken as " + name);

    const FileResult kept = keepAside(file);
    ASSERT_TRUE(kept.ok()) << kept.error;
    EXPECT_EQ(readText(kept.path), "mine");
    EXPECT_EQ(readText(file), "mine");
    int overwritten = 0;
    for (const std::string& name : taken) overwritten += readText(dir / name) != "taken as " + name;
    EXPECT_EQ(overwritten, 0);
    EXPECT_EQ(filesIn(dir).size(), taken.size() + 2);
}

// A run that ends between keeping the file aside and writing the record over it (killed, or the
// machine off) leaves the file whole under its name; the next run keeps it once, and writes.
TEST_F(Store, ARunEndedBetweenKeepingAsideAndWritingLeavesTheFileWhole) {
    const struct {
        const char* what;
        std::string text;
        const char* why;  // keepFileAside's, for a record that reads
    } cases[] = {{"unreadable", "{\"lvl\": 3,", nullptr},
                 {"set back", "{\"lvl\": \"x\"}", "reset"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeText(dir / "save.json", c.text);
        const auto keepAndWrite = [&] {
            auto so = reopen();
            if (c.why) so->keepFileAside(c.why);
            so->data()["lvl"] = 1;
            return so->flush();
        };
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setAtomicWriteHook([](const fs::path&) -> int { ::_exit(0); });
            keepAndWrite();
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(readText(dir / "save.json"), c.text);

        EXPECT_EQ(keepAndWrite(), FlushStatus::Flushed);
        EXPECT_EQ(decodeJson(readText(dir / "save.json"))["lvl"].asInt(), 1);
        std::vector<std::string> kept;
        for (const std::string& name : filesIn(dir))
            if (name.starts_with("save.json.")) kept.push_back(name);
        ASSERT_EQ(kept.size(), 1u) << "kept once";
        EXPECT_EQ(readText(dir / kept[0]), c.text);
    }
}

TEST_F(Store, FolderBlockedByAFileGivesAnErrorStatus) {
    writeText(root / "file", "x");
    SharedObject::setDataDirectory(root / "file" / "data");
    auto so = SharedObject::getLocal("save");
    EXPECT_TRUE(so->data().keys().empty());
    so->data()["a"] = 1;
    EXPECT_EQ(so->flush(), FlushStatus::Failed);
    EXPECT_FALSE(so->lastError().empty());
    EXPECT_EQ(so->data()["a"].asInt(), 1);
}

TEST_F(Store, RecordThatRefersToItselfIsNotWritten) {
    auto so = SharedObject::getLocal("save");
    Value loop = Value::object();
    loop["self"] = loop;
    so->data()["loop"] = loop;
    EXPECT_EQ(so->flush(), FlushStatus::Failed);
    EXPECT_FALSE(fs::exists(dir / "save.json"));
    loop.remove("self");  // breaks the cycle so the test does not leak it
}

namespace {
std::string nested(int depth, const std::string& inside) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text + inside + std::string(std::size_t(depth), '}');
}
std::string zeros(std::size_t count) {
    std::string text = "[0";
    text.reserve(2 * count + 2);
    for (std::size_t i = 1; i < count; ++i) text += ",0";
    return text + "]";
}
}  // namespace

// Another tool's member of the record, of any size or depth, never costs the game its own keys:
// a member out of bounds is left out with a trace line, one within them is kept, and the file
// written back, again and again, is no larger than what was read and is read back whole.
TEST_F(Store, UnknownMembersNeverCostTheRecordItsProgress) {
    struct Case {
        const char* what;
        std::string member;
        bool kept;
    };
    const Case cases[] = {
        {"a flat array of 2.5 million zeros (5 MB)", zeros(2'500'000), false},
        {"200 KB nested 200 deep", nested(200, zeros(100'000)), false},
        {"one value nested 300 deep", nested(300, "1"), false},
        {"a key of 100 KB", "{\"" + std::string(100'000, 'k') + "\":1}", false},
        {"a list of a thousand numbers", zeros(1000), true},
        {"a few levels of objects", nested(8, "[1,2.5,\"x\"]"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        traces.clear();
        const std::string text =
            "{\n  \"lastLevel\": 6,\n  \"other\": " + c.member + ",\n  \"soundfx\": 1\n}\n";
        writeText(dir / "save.json", text);
        {
            auto so = reopen();
            EXPECT_EQ(so->data()["lastLevel"].asInt(), 6);
            EXPECT_EQ(so->data().has("other"), c.kept);
            EXPECT_EQ(traces.size(), c.kept ? 0u : 1u);
            if (!c.kept && !traces.empty()) {
                EXPECT_NE(traces[0].find("without its member other"), std::string::npos)
                    << traces[0];
            }
            for (int change = 0; change < 20; ++change) {
                so->data()["soundfx"] = change % 2;
                ASSERT_EQ(so->flush(), FlushStatus::Flushed);
                EXPECT_LE(fs::file_size(dir / "save.json"), text.size());
            }
        }
        auto so = reopen();
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{"save.json"}) << "nothing kept aside";
        EXPECT_EQ(so->data()["lastLevel"].asInt(), 6);
        EXPECT_EQ(so->data()["soundfx"].asInt(), 1);
        if (c.kept) {
            EXPECT_EQ(so->data()["other"], decodeJson(c.member));
        }
    }
}

// The game's own keys may stand after another tool's members: however near those come to their
// share, a key of the game is kept (fillers of every size near the share are tried).
TEST_F(Store, TheGamesKeysAreKeptAfterOtherMembersHaveTakenTheirShare) {
    for (std::size_t filler = 65'400; filler <= 65'527; filler += 7) {
        SCOPED_TRACE(filler);
        std::string text = "{";
        for (int i = 10; i < 27; ++i)
            text += "\"o" + std::to_string(i) + "\":\"" + std::string(filler, 'x') + "\",";
        text += "\"lastLevel\":6,\"fastStore\":{\"typ\":2,\"lvl\":40}}";
        writeText(dir / "save.json", text);
        auto so = reopen("save", {"lastLevel", "fastStore"});
        EXPECT_EQ(so->data()["lastLevel"].asInt(), 6);
        EXPECT_EQ(so->data()["fastStore"]["lvl"].asInt(), 40);
        EXPECT_FALSE(so->data().has("o26")) << "members past the share are still left out";
    }
}

namespace {
// `count` members of another tool named t0, t1, ... holding `value`, then the game's keys.
std::string manyMembers(int count, const std::string& value) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += "\"t" + std::to_string(i) + "\":" + value + ",";
    return text + "\"lastLevel\":50,\"soundfx\":1,\"fastStore\":{\"typ\":1,\"lvl\":50}}";
}
std::string thirtyTimes(const std::string& number) {
    std::string list = "[" + number;
    for (int i = 1; i < 30; ++i) list += "," + number;
    return list + "]";
}
}  // namespace

// All of another tool's members share one bound however small each is, measured as the writer
// writes them (1e14 is written as 100000000000000.0), so a record the reader takes is always
// written back, within that bound; the game's own keys are kept wherever they stand.
TEST_F(Store, OtherMembersShareOneBoundAsTheyAreWritten) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"150,000 small members (1.6 MB)", manyMembers(150'000, "1")},
        {"32,360 lists of thirty 1e14 (5.2 MB, 17.9 MB as written)",
         manyMembers(32'360, thirtyTimes("1e14"))},
        {"3,000 lists of thirty 1e14, each small as read (0.5 MB, 1.6 MB as written)",
         manyMembers(3'000, thirtyTimes("1e14"))},
    };
    const std::vector<std::string> own = {"lastLevel", "soundfx", "fastStore"};
    const std::size_t bound = MemberBounds{}.keptBytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        traces.clear();
        writeText(dir / "save.json", c.text);
        {
            auto so = reopen("save", own);
            EXPECT_EQ(so->data()["lastLevel"].asInt(), 50);
            EXPECT_EQ(so->data()["fastStore"]["lvl"].asInt(), 50);
            EXPECT_TRUE(so->data().has("t0"));
            EXPECT_LE(traces.size(), kListedDrops + 1) << "one line each for the first few";
            EXPECT_NE(traces.empty() ? "" : traces.back(), "") << "members were left out";
            if (!traces.empty()) {
                EXPECT_NE(traces.back().find("more members"), std::string::npos) << traces.back();
            }
            so->data()["soundfx"] = 0;
            ASSERT_EQ(so->flush(), FlushStatus::Flushed) << so->lastError();
            EXPECT_LE(fs::file_size(dir / "save.json"), bound + 200);
        }
        auto so = reopen("save", own);
        EXPECT_EQ(so->data()["lastLevel"].asInt(), 50);
        EXPECT_EQ(so->data()["soundfx"].asInt(), 0);
    }
}

// A number no double holds (1e999, 400 digits) drops only the member it stands in, like a
// member out of bounds; numbers that merely lose precision or come to 0 stay, and so does text
// that only looks like such a number.
TEST_F(Store, ANumberNoDoubleHoldsDropsOnlyItsMember) {
    const std::string huge = std::string(400, '9');
    struct Case {
        std::string text;
        std::vector<std::string> dropped;
    };
    const Case cases[] = {
        {R"({"x": 1e999, "lastLevel": 6})", {"x"}},
        {R"({"a": null, "x": [1, {"y": -2e308}, null], "lastLevel": 6, "b": [null]})", {"x"}},
        {"{\"lastLevel\": 6, \"x\": " + huge + ", \"y\": [" + huge + ".5e3]}", {"x", "y"}},
        {R"({"s": "1e999", "x": {"n": null, "m": 1E+999}, "z": [1e-999, 1e308], "lastLevel": 6})",
         {"x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fs::remove_all(dir);
        fs::create_directories(dir);
        traces.clear();
        writeText(dir / "save.json", c.text);
        auto so = reopen();
        EXPECT_EQ(filesIn(dir), std::vector<std::string>{"save.json"}) << "nothing kept aside";
        EXPECT_EQ(so->data()["lastLevel"].asInt(), 6);
        Value expected = decodeJson(R"({"a": null, "b": [null], "s": "1e999", "z": [0, 1e308]})");
        for (const std::string& key : expected.keys()) {
            if (c.text.find("\"" + key + "\"") != std::string::npos) {
                EXPECT_EQ(so->data()[key], expected[key]) << key;
            }
        }
        for (const std::string& key : c.dropped) EXPECT_FALSE(so->data().has(key)) << key;
        ASSERT_EQ(traces.size(), c.dropped.size());
        for (std::size_t i = 0; i < traces.size(); ++i)
            EXPECT_NE(traces[i].find("member " + c.dropped[i] + " (holds a number out of range)"),
                      std::string::npos)
                << traces[i];
    }
    // Where there are no members to drop, such a number leaves the text unreadable, as before.
    EXPECT_THROW(decodeJson(R"({"x": 1e999})"), JsonError);
    EXPECT_THROW(decodeBoundedJson("[1e999]", MemberBounds{}), JsonError);
}

// In the caller's own members such a number reads as the largest double of its sign, beyond any
// range the caller reads, wherever it stands in them; it is written back as a number.
TEST(StoreCodec, ANumberNoDoubleHoldsIsTheLargestOfItsSignInAnOwnMember) {
    MemberBounds bounds;
    bounds.ownKeys = {"level", "spot"};
    const BoundedRecord read = decodeBoundedJson(
        R"({"x": 1e999, "level": 1e999, "spot": {"typ": -1E+999, "lvl": [2e400]}, "y": -1e999})",
        bounds);
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(read.value["level"].asNumber(), largest);
    EXPECT_EQ(read.value["spot"]["typ"].asNumber(), -largest);
    EXPECT_EQ(read.value["spot"]["lvl"].at(0).asNumber(), largest);
    EXPECT_EQ(read.value.keys(), (std::vector<std::string>{"level", "spot"}));
    EXPECT_TRUE(read.unreadOwn.empty());
    EXPECT_EQ(decodeJson(encodeJson(read.value)), read.value);
}

// A member left out never takes away an earlier one of its key; a later one that is kept
// replaces it, as in any JSON reader. Own keys of which no member is kept are named.
TEST(StoreCodec, AMemberLeftOutKeepsAnEarlierOneOfItsKey) {
    const MemberBounds bounds{
        .memberDepth = 3, .memberBytes = 100, .keptBytes = 1000, .ownKeys = {"a", "b", "c", "d"}};
    const std::string tooLong = "\"" + std::string(200, 'x') + "\"";
    const std::string tooDeep = "[[[[1]]]]";
    const BoundedRecord read = decodeBoundedJson(
        "{\"a\":1,\"a\":" + tooLong + ",\"b\":" + tooDeep + ",\"c\":[2],\"c\":" + tooDeep +
            ",\"d\":" + tooLong + ",\"d\":3,\"o\":4,\"o\":" + tooLong + ",\"p\":" + tooLong +
            ",\"b\":" + tooLong + "}",
        bounds);
    EXPECT_EQ(read.value, decodeJson(R"({"a": 1, "c": [2], "d": 3, "o": 4})"));
    EXPECT_EQ(read.unreadOwn, std::vector<std::string>{"b"});
    ASSERT_EQ(read.dropped.size(), 7u);
    EXPECT_EQ(read.dropped[0], "a (larger than 100 bytes; an earlier one is kept)");
    EXPECT_EQ(read.dropped[1], "b (nests deeper than 3 levels)");
}

// A store names the own keys of which it could read no member; they are absent from its record.
TEST_F(Store, OwnKeysThatCannotBeReadAreNamed) {
    writeText(dir / "save.json", "{\"lastLevel\": 6, \"deep\": " + std::string(40, '[') +
                                     std::string(40, ']') + ", \"long\": \"" +
                                     std::string(70'000, 'x') + "\", \"other\": " +
                                     std::string(40, '[') + std::string(40, ']') + "}");
    auto so = reopen("save", {"lastLevel", "deep", "long", "absent"});
    EXPECT_EQ(so->unreadOwnKeys(), (std::vector<std::string>{"deep", "long"}));
    EXPECT_EQ(so->data().keys(), std::vector<std::string>{"lastLevel"});
}

// A member is measured as the writer writes it, whatever the text read: one that just fits the
// bound is kept, and one byte less of bound leaves it out.
TEST(StoreCodec, NumbersAreMeasuredAsTheyAreWritten) {
    struct Case {
        const char* read;
        double number;
        const char* written;
    };
    const Case cases[] = {
        {"1e14", 1e14, "100000000000000.0"},
        {"0.1", 0.1, "0.1"},
        {"1E-7", 1e-7, "1e-07"},
        {"4.9406564584124654e-324", 5e-324, "5e-324"},
        {"-0.0", -0.0, "-0.0"},
        {"1.7976931348623157e308", 1.7976931348623157e308, "1.7976931348623157e+308"},
        {"-123456.789e3", -123456789.0, "-123456789.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        EXPECT_EQ(encodeJson(Value(c.number)), std::string(c.written) + "\n");
        // "a": and the comma after the member
        const std::size_t written = 4 + std::strlen(c.written) + 1;
        const std::string text = "{\"a\":" + std::string(c.read) + "}";
        EXPECT_TRUE(decodeBoundedJson(text, {.memberBytes = written}).value.has("a"));
        EXPECT_FALSE(decodeBoundedJson(text, {.memberBytes = written - 1}).value.has("a"));
    }
}

TEST(StoreCodec, BoundedReadKeepsMembersUntilTheyHaveTakenTheirShare) {
    const MemberBounds bounds{.memberDepth = 3, .memberBytes = 100, .keptBytes = 200};
    const std::string eighty = "\"" + std::string(78, 'x') + "\"";
    const BoundedRecord read = decodeBoundedJson(
        "{\"a\":" + eighty + ",\"deep\":[[[[1]]]],\"b\":" + eighty + ",\"big\":[" + eighty +
            "," + eighty + "],\"c\":" + eighty + ",\"d\":[[[1]]],\"e\":" + eighty + "}",
        bounds);
    EXPECT_EQ(read.value.keys(), (std::vector<std::string>{"a", "b", "d"}));
    ASSERT_EQ(read.dropped.size(), 4u);
    EXPECT_EQ(read.dropped[0].rfind("deep (nests deeper than 3", 0), 0u) << read.dropped[0];
    EXPECT_EQ(read.dropped[1].rfind("big (larger than 100 bytes", 0), 0u) << read.dropped[1];
    EXPECT_EQ(read.dropped[2].rfind("c (past 200 bytes", 0), 0u) << read.dropped[2];
    EXPECT_EQ(read.dropped[3].rfind("e (past 200 bytes", 0), 0u) << read.dropped[3];
    // Text that is no object is read as it always was.
    EXPECT_THROW(decodeBoundedJson(std::string(300, '[') + std::string(300, ']'), bounds),
                 JsonError);
    EXPECT_EQ(decodeBoundedJson("[[[[1]]]]", bounds).value, decodeJson("[[[[1]]]]"));
}

// Small records stay indented for a reader's eyes; large or deep ones are written compactly.
TEST(StoreCodec, OnlySmallShallowRecordsAreIndented) {
    EXPECT_EQ(encodeJson(Value::object({{"a", 1}})), "{\n  \"a\": 1\n}\n");
    Value deep = Value::object();
    Value inner = deep;
    for (int i = 0; i < 100; ++i) inner = inner["a"] = Value::object();
    EXPECT_EQ(encodeJson(deep), nested(100, "{}") + "\n");
    Value list = Value::array();
    for (int i = 0; i < 20000; ++i) list.push(0);
    EXPECT_EQ(encodeJson(Value::object({{"list", list}})), "{\"list\":" + zeros(20000) + "}\n");
}

TEST_F(Store, RecordLargerThanTheReaderTakesIsNotWritten) {
    writeText(dir / "save.json", "{\"lastLevel\": 6}");
    auto so = reopen();
    so->data()["huge"] = std::string(17 << 20, 'x');
    EXPECT_EQ(so->flush(), FlushStatus::Failed);
    EXPECT_NE(so->lastError().find("more than the game reads back"), std::string::npos)
        << so->lastError();
    EXPECT_EQ(readText(dir / "save.json"), "{\"lastLevel\": 6}");
    so->data().remove("huge");
    EXPECT_EQ(so->flush(), FlushStatus::Flushed);
}

TEST_F(Store, UnwritableFolderGivesAnErrorStatus) {
    int code = runWithoutWriteAccess(dir, [](auto&) {
        auto so = SharedObject::getLocal("save");
        so->data()["a"] = 1;
        if (so->flush() != FlushStatus::Failed) return 1;
        if (so->lastError().empty()) return 2;
        return fs::exists(so->filePath()) ? 3 : 0;
    });
    if (code == 76 || code == 77) GTEST_SKIP() << "cannot take write access away here";
    EXPECT_EQ(code, 0);
}

TEST_F(Store, CorruptFileThatCannotBeMovedIsNeverOverwritten) {
    writeText(dir / "save.json", "garbage");
    int code = runWithoutWriteAccess(dir, [this](const std::function<void()>& openFolder) {
        auto so = SharedObject::getLocal("save");
        if (!so->data().keys().empty()) return 1;
        so->data()["a"] = 1;
        if (so->flush() != FlushStatus::Failed) return 2;
        if (readText(dir / "save.json") != "garbage") return 3;
        // Once the folder is writable, the file goes aside before the record is written.
        openFolder();
        if (so->flush() != FlushStatus::Flushed) return 4;
        auto names = filesIn(dir);
        if (names.size() != 2 || readText(dir / names[0]) != "{\n  \"a\": 1\n}\n") return 5;
        return readText(dir / names[1]) == "garbage" ? 0 : 6;
    });
    if (code == 76 || code == 77) GTEST_SKIP() << "cannot take write access away here";
    EXPECT_EQ(code, 0);
}

TEST(StoreWriteReason, NamesWhatThePlayerCanActOn) {
    const std::pair<int, const char*> cases[] = {
        {EACCES, "no permission"},   {EPERM, "no permission"},   {EROFS, "no permission"},
        {ENOSPC, "disk full"},       {EDQUOT, "disk full"},      {ENOENT, "folder missing"},
        {ENOTDIR, "folder missing"}, {EISDIR, "is a directory"},
    };
    for (const auto& [code, reason] : cases) EXPECT_EQ(platform::writeReason(code), reason) << code;
}

// Only files of the game's own temporary form go, and only those no writer holds.
TEST_F(Store, OnlyTheGamesOwnLeftoverTemporaryFilesAreRemoved) {
    const char* others[] = {"holiday.tmp-backup", "thesis.tmp-final1", "budget.xls.tmp-2024q1",
                            ".bashrc.tmp-abcdef", "save.json.tmp-a1B2c3",
                            ".cubegame-tmp.save.json.abc", ".cubegame-tmp.save.json.abcde!",
                            ".cubegame-tmp..a1B2c3"};
    for (const char* name : others) {
        EXPECT_FALSE(isTemporaryName(name)) << name;
        writeText(dir / name, "theirs");
    }
    // A leftover of a write cut off by a crash, and a write still going on.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writeFileAtomically(dir / "save.json", "{}", [] { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    TemporaryFile live = createTemporaryFile(dir, "level.png", 0644);
    ASSERT_GE(live.fd, 0);
    EXPECT_TRUE(isTemporaryName(live.path.filename().string())) << live.path;
    EXPECT_EQ(filesIn(dir).size(), std::size(others) + 2);

    EXPECT_EQ(removeLeftoverTemporaryFiles(dir), 1);
    auto left = filesIn(dir);
    EXPECT_EQ(left.size(), std::size(others) + 1);
    for (const char* name : others) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::exists(live.path)) << "a file still being written is left alone";
    ::close(live.fd);
    EXPECT_EQ(removeLeftoverTemporaryFiles(dir), 1) << "once its writer is gone, it is a leftover";
    EXPECT_FALSE(fs::exists(live.path));
}
