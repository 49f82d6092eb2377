// The layers of the source tree, checked from the includes: a folder may include its own files
// and those of lower floors only, and only platform/ talks to SDL, cairo, pango and zbar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Floors from the ground up. Folders on one floor do not include each other.
const std::map<std::string, int> kFloors = {
    {"platform", 0},                          // the display-list runtime and the stand-ins
    {"tween", 1}, {"levels", 1}, {"qr", 1},   // game-independent pieces
    {"game", 2}, {"art", 2},                  // what the screens share: state, and the art
    {"board", 3},                             // the play boards
    {"shell", 4}, {"editor", 4},              // the root timeline and menus; the editor
    {"app", 5},                               // the program
};

fs::path sourceRoot() {
    const char* dir = std::getenv("GAME_SOURCE_DIR");
    return dir && *dir ? fs::path(dir) : fs::current_path();
}

struct Include {
    fs::path file;
    int line;
    std::string target;  // the text between the quotes or angle brackets
    bool angled;
};

std::vector<Include> includesOf(const fs::path& file) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        std::smatch m;
        if (std::regex_search(text, m, kInclude)) found.push_back({file, n, m[2], m[1] == "<"});
    }
    return found;
}

// Every include of every source file in the layered folders, with the folder it lies in.
std::vector<std::pair<std::string, Include>> layeredIncludes() {
    std::vector<std::pair<std::string, Include>> all;
    for (const auto& [folder, floor] : kFloors) {
        const fs::path dir = sourceRoot() / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            for (auto& inc : includesOf(entry.path())) all.emplace_back(folder, std::move(inc));
        }
    }
    return all;
}

std::string where(const Include& inc) {
    return fs::relative(inc.file, sourceRoot()).string() + ":" + std::to_string(inc.line) +
           " includes " + inc.target;
}

}  // namespace

TEST(Layering, TheFloorsExistInTheTree) {
    for (const char* folder : {"platform", "tween", "levels", "qr", "board", "shell", "editor", "app"})
        EXPECT_TRUE(fs::is_directory(sourceRoot() / folder)) << folder;
    EXPECT_GT(layeredIncludes().size(), 500u);
}

TEST(Layering, NoFolderIncludesOneOnItsOwnFloorOrAbove) {
    for (const auto& [folder, inc] : layeredIncludes()) {
        if (inc.angled) continue;
        const auto slash = inc.target.find('/');
        if (slash == std::string::npos) continue;
        const auto target = kFloors.find(inc.target.substr(0, slash));
        if (target == kFloors.end() || target->first == folder) continue;
        EXPECT_LT(target->second, kFloors.at(folder)) << where(inc);
    }
}

TEST(Layering, OnlyThePlatformUsesTheSystemLibraries) {
    static const std::regex kSystem(R"(^(SDL|cairo|pango|zbar))");
    for (const auto& [folder, inc] : layeredIncludes()) {
        if (folder == "platform" || !inc.angled) continue;
        EXPECT_FALSE(std::regex_search(inc.target, kSystem)) << where(inc);
    }
}
