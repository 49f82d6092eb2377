/*
 * Makes the stream of random inputs for a run, one for each call of next, and loads the stored
 * solutions of the levels. next empties the queue first, then returns Home when its countdown has
 * run out, and otherwise lets pick draw an input by weight. pick and queueSolution may queue
 * inputs that must follow the one returned, and next adds a pause behind them.
 */
#include "tools/randomplay/Generator.h"

#include "tools/randomplay/Pictures.h"
#include "tools/randomplay/Controls.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#ifndef RANDOMPLAY_SOURCE_DIR
#define RANDOMPLAY_SOURCE_DIR "."
#endif

namespace randomplay {

namespace {
using K = Input::Kind;
using platform::Point;

// Points on an eighth of a pixel, so that a log prints them exactly.
Point quantised(Point p) { return {std::round(p.x * 8) / 8, std::round(p.y * 8) / 8}; }

Input make(K kind, std::vector<Point> points = {}, int number = 0) {
    Input in;
    in.kind = kind;
    // Every input made here has its points on multiples of 0.125: 10.3 is 82.4 eighths, rounded to
    // 82, which gives 10.25.
    for (Point& p : points) p = quantised(p);
    in.points = std::move(points);
    in.number = number;
    return in;
}

const std::vector<std::string> kTexts = {
    "a",
    "Kule",
    "Ağaç Şiş ığüöç",
    "ĞÜŞİÖÇ",
    " ",
    "  iki  boşluk ",
    "🙂",
    "日本語",
    "x\"y\\z",
    "123456",
    "<>&",
    "\t",
    std::string(120, 'W'),
    "çok uzun bir seviye adı, kartın kenarına kadar",
};
}  // namespace

const std::map<int, std::vector<std::vector<std::string>>>& storedSolutions() {
    static const auto all = [] {
        std::map<int, std::vector<std::vector<std::string>>> found;
        const char* source = std::getenv("GAME_SOURCE_DIR");
        std::ifstream in(std::string(source ? source : RANDOMPLAY_SOURCE_DIR) +
                         "/tests/data/levels.json");
        const auto data = nlohmann::json::parse(in, nullptr, false);
        // A file that is missing or does not parse leaves the map empty, and callers then find no
        // pack. Otherwise both keys below must be there, since [] on a const object cannot add a
        // missing one.
        if (!data.is_object()) return found;
        found[1] = data["lev"]["solutions"].get<std::vector<std::vector<std::string>>>();
        found[2] = data["lev_2"]["solutions"].get<std::vector<std::vector<std::string>>>();
        return found;
    }();
    return all;
}

// The first character sets the way along x and the second along y, so a move needs two: "+-" from
// (240, 380) ends at (270, 360).
Point swipeEnd(const std::string& move, Point from) {
    return {from.x + (move[0] == '+' ? 30 : -30), from.y + (move[1] == '+' ? 20 : -20)};
}

Point Generator::anywhere() { return {uniform(0, 480), uniform(0, 800)}; }

Point Generator::outside() {
    // At least an eighth of a pixel, so that the rounding in make cannot move the point back onto
    // the edge.
    const double band = uniform(0.125, 12);
    switch (between(0, 3)) {
    case 0: return {-band, uniform(0, 800)};
    case 1: return {480 + band, uniform(0, 800)};
    case 2: return {uniform(-12, 492), -band};
    default: return {uniform(-12, 492), 800 + band};
    }
}

Point Generator::controlMiddle(Session& session) {
    const auto shown = shownControls(session.stage());
    if (shown.empty()) return anywhere();
    const ShownControl& c = shown[size_t(between(0, int(shown.size()) - 1))];
    Point p = c.middle;
    if (chance(0.4)) p = {p.x + uniform(-4, 4), p.y + uniform(-4, 4)};
    return p;
}

std::string Generator::someText() {
    std::string text = kTexts[size_t(between(0, int(kTexts.size()) - 1))];
    if (chance(0.3)) text += kTexts[size_t(between(0, int(kTexts.size()) - 1))];
    return text;
}

int Generator::pause() {
    const double r = uniform(0, 1);
    if (r < 0.25) return between(0, 3);
    if (r < 0.6) return between(4, 40);
    if (r < 0.9) return between(41, 150);
    return between(151, 300);
}

void Generator::queueSolution(Session& session) {
    shell::MainTimeline& root = session.root();
    const game::BoardState* s = root.board.get();
    const int pack = root.progress.levelType(), level = root.progress.curr();
    const auto& all = storedSolutions();
    if (root.currentFrame() != 4 || !s || s->oyunhazir() || s->loadagirdi() || s->passnew() ||
        !all.count(pack) || level < 1 || size_t(level) > all.at(pack).size())
        return;
    // The stored moves solve the level from its start only, so nothing is queued unless both the
    // count and the master's cell still match it.
    if (s->kalanKutular().size() != s->level.size() + s->level_2.size() ||
        game::cellText(s->masterKonum()) != std::to_string(s->kupPos))
        return;  // moved since it began
    for (const std::string& move : all.at(pack)[size_t(level - 1)]) {
        // The start is shifted at random, but the end is taken from that same start, so the move
        // keeps its direction.
        const Point from{240 + uniform(-30, 30), 380 + uniform(-40, 40)};
        queued_.push_back(make(K::Drag, {from, swipeEnd(move, from)}, 3));
        queued_.push_back(make(K::Wait, {}, between(40, 90)));
    }
}

Input Generator::next(Session& session) {
    if (!queued_.empty()) {
        Input in = queued_.front();
        queued_.pop_front();
        return in;
    }
    // Only calls that find the queue empty count down. Set to 30, it lets 30 picks through, and
    // the next such call goes Home.
    if (untilHome_-- <= 0) {
        untilHome_ = between(30, 150);
        return make(K::Home);
    }
    Input in = pick(session);
    // Goes behind whatever pick queued: after a Deactivate the order is wait, Activate, then this
    // pause.
    if (in.kind != K::Wait && in.kind != K::Home) queued_.push_back(make(K::Wait, {}, pause()));
    return in;
}

Input Generator::pick(Session& session) {
    shell::MainTimeline& root = session.root();
    const bool onBoard = root.currentFrame() == 4 || root.currentFrame() == 8;
    const bool typing = session.stage().focus() != nullptr;
    if (!session.active()) {
        if (chance(0.5)) return make(K::Activate);
    }
    const double r = uniform(0, 100);
    if (r < 32) return make(K::Tap, {controlMiddle(session)});
    if (r < 40) return make(K::Tap, {anywhere()});
    if (r < 44) return make(K::Tap, {outside()});
    if (r < 50)
        return make(K::Drag, {controlMiddle(session), controlMiddle(session)}, between(1, 20));
    if (r < 55) {
        // The path has 3 to 41 points, each step at most 25 pixels along either axis. Points after
        // the first may stray up to 10 pixels off the stage.
        std::vector<Point> path{chance(0.8) ? controlMiddle(session) : outside()};
        for (int i = between(2, 40); i > 0; --i) {
            const Point last = path.back();
            path.push_back({std::clamp(last.x + uniform(-25, 25), -10.0, 490.0),
                            std::clamp(last.y + uniform(-25, 25), -10.0, 810.0)});
        }
        return make(K::Path, std::move(path));
    }
    if (r < 58) return make(K::Second, {controlMiddle(session), controlMiddle(session)});
    if (r < 70) {
        if (!onBoard) return make(K::Tap, {controlMiddle(session)});
        if (chance(0.25)) queueSolution(session);
        // next calls pick only with an empty queue, so anything here is the solution's, and this
        // call takes its first swipe without coming back to pick. If queueSolution declined, the
        // random swipe below is made instead.
        if (!queued_.empty()) return next(session);
        const Point from{240 + uniform(-60, 60), 380 + uniform(-80, 80)};
        const Point to{from.x + uniform(-60, 60), from.y + uniform(-40, 40)};
        return make(K::Drag, {from, to}, between(1, 6));
    }
    if (r < 78) {
        if (!typing) return make(K::Tap, {controlMiddle(session)});
        if (chance(0.7)) {
            Input in = make(K::Text);
            in.text = someText();
            return in;
        }
        return make(K::Key, {}, chance(0.7) ? 8 : 13);
    }
    if (r < 80) {
        Input in = make(K::Text);
        in.text = someText();
        return in;
    }
    if (r < 82) {
        queued_.push_back(make(K::Wait, {}, pause()));
        queued_.push_back(make(K::Activate));
        return make(K::Deactivate);
    }
    // Pictures take 5 draws in 100, and 10 in 100 on frame 6.
    if (r < 87 || (r < 92 && root.currentFrame() == 6)) {
        Input in = make(K::Picture);
        const double kind = uniform(0, 1);
        in.text = kind < 0.45   ? "card"
                  : kind < 0.6  ? "plain"
                  : kind < 0.75 ? "broken"
                  : kind < 0.85 ? "truncated"
                                : "huge";
        in.seed = rng_() >> 16;
        return in;
    }
    if (r < 88) return make(K::Restart);
    return make(K::Tap, {controlMiddle(session)});
}

}  // namespace randomplay
