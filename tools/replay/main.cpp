// replay: plays moves of a level through the real play screens, headless.
//
//   replay --pack 1|2 --level N (--moves "++ -- +- -+" | --moves-file F) [--png DIR]
//   replay --card FILE.png (--moves ... | --moves-file F) [--png DIR]
//
// A card picture is opened as a player opens it: from the gallery on the load screen, then
// played on the shared-level screen. Prints one line per move and then "won" or "not won".
// Exit status: 0 when the win sequence ran, 1 when it did not (or the level never opened), 2 for
// bad arguments, 3 when the load screen refused the card ("refused: " and its message).
#include "ReplaySession.h"
#include "app/GameRoot.h"
#include "levels/LevelPack.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

const char* kUsage =
    "usage: replay --pack 1|2 --level N (--moves \"++ -- +- -+\" | --moves-file F) [--png DIR]\n"
    "       replay --card FILE.png (--moves \"++ -- +- -+\" | --moves-file F) [--png DIR]\n";

int bad(const std::string& message) {
    std::cerr << "replay: " << message << "\n" << kUsage;
    return 2;
}

bool readInt(const std::string& text, int& value) {
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int pack = 0, level = 0;
    std::string movesText, pngDir, card;
    bool haveMoves = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (i + 1 >= argc) return bad(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--pack") {
            if (!readInt(value, pack) || (pack != 1 && pack != 2)) return bad("--pack is 1 or 2");
        } else if (arg == "--level") {
            if (!readInt(value, level)) return bad("--level is a number");
        } else if (arg == "--moves") {
            if (haveMoves) return bad("give the moves once");
            movesText = value;
            haveMoves = true;
        } else if (arg == "--moves-file") {
            if (haveMoves) return bad("give the moves once");
            std::ifstream in(value);
            if (!in) return bad("cannot read " + value);
            std::ostringstream text;
            text << in.rdbuf();
            movesText = text.str();
            haveMoves = true;
        } else if (arg == "--card") {
            card = value;
        } else if (arg == "--png") {
            pngDir = value;
        } else {
            return bad("unknown option " + arg);
        }
    }
    if (!card.empty()) {
        if (pack || level) return bad("--card plays the card's level: no --pack or --level");
        if (!std::filesystem::is_regular_file(card)) return bad("cannot read " + card);
    } else {
        if (!pack) return bad("--pack or --card is missing");
        const int packSize = int(pack == 1 ? levels::kLevCount : levels::kLev2Count);
        if (level < 1 || level > packSize)
            return bad("--level is 1 to " + std::to_string(packSize) + " in pack " +
                       std::to_string(pack));
    }
    if (!haveMoves) return bad("--moves or --moves-file is missing");
    const auto moves = replay::parseMoves(movesText);
    if (!moves) return bad("a move is not one of ++ -- +- -+");
    if (!pngDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(pngDir, ec);
        if (ec) return bad("cannot make " + pngDir);
    }

    platform::GameDriver driver(makeGameRoot);
    replay::Session session(driver);
    if (!session.reachMenu()) {
        std::cerr << "replay: the game did not reach its menu\n";
        return 1;
    }
    if (!card.empty()) {
        try {
            if (const auto refusal = session.openCard(card)) {
                std::cout << "refused: " << *refusal << "\n";
                return 3;
            }
        } catch (const std::exception& e) {
            std::cerr << "replay: " << e.what() << "\n";
            return 1;
        }
    } else if (!session.open(pack, level)) {
        std::cerr << "replay: the level did not open\n";
        for (const auto& line : driver.traces()) std::cerr << line << "\n";
        return 1;
    }
    int number = 0;
    for (const std::string& move : *moves) {
        const replay::MoveResult r = session.play(move);
        std::cout << replay::describe(++number, move, r) << "\n";
        if (!pngDir.empty()) {
            const auto file = std::filesystem::path(pngDir) / ("move-" + std::to_string(number) + ".png");
            if (!driver.writePng(file, 2)) std::cerr << "replay: cannot write " << file << "\n";
        }
    }
    const bool won = session.won();
    std::cout << (won ? "won" : "not won") << "\n";
    for (const auto& line : driver.traces())
        if (line.find("rror") != std::string::npos) std::cerr << line << "\n";
    return won ? 0 : 1;
}
