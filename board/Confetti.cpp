/*
 * Makes confetti pieces and moves them by hand on the host's frame event. A burst adds pieces,
 * gives all of them a new place and speed and hooks up the frame step, which moves, fades and
 * finally drops them. The list of pieces drives everything: once it is empty, the listener is
 * removed until the next burst.
 */
#include "board/Confetti.h"

#include <cmath>
#include <random>
#include <stdexcept>

namespace board {

using platform::Event;

ConfettiShower::ConfettiShower(platform::DisplayObjectContainer& host, int perBurst)
    : host_(host), count_(perBurst) {}

std::function<double()>& ConfettiShower::random() {
    static std::function<double()> source = [] {
        static std::mt19937 engine{std::random_device{}()};
        return std::uniform_real_distribution<double>(0, 1)(engine);
    };
    return source;
}

std::shared_ptr<ConfettiPiece> ConfettiShower::pickOne() {
    // Rounding gives 0 to 12, the two ends from half-width ranges: 0.04 gives 0 (con1), 0.5 gives
    // 6 (con7), 0.99 gives 12 (con13).
    const int n = int(std::floor(random()() * 12 + 0.5));
    const std::string name = "con" + std::to_string(n + 1);
    auto piece = std::dynamic_pointer_cast<ConfettiPiece>(platform::Symbols::create(name));
    if (!piece) throw std::runtime_error(name + " is not a confetti piece");
    return piece;
}

void ConfettiShower::load() {
    for (int i = 0; i < count_; ++i) {
        auto piece = pickOne();
        // Decoration only: a falling piece never takes a tap meant for what lies under it.
        piece->setMouseEnabled(false);
        piece->setMouseChildren(false);
        host_.addChild(piece);
        pieces.push_back(piece);
    }
    auto& rnd = random();
    for (auto& piece : pieces) {
        piece->setX(rnd() * 480);
        // Starts up to 200 pixels above the stage, so the pieces arrive spread out.
        piece->setY(std::floor(rnd() * -200 + 0.5));
        piece->yArtis = rnd() * 1.5 + 2;
        const double r = rnd();
        piece->xArtis = r * (rnd() < 0.5 ? -1 : 1);
    }
    // Removing first keeps a single listener when a burst starts during another; two would double
    // the falling speed.
    host_.removeEventListener(Event::ENTER_FRAME, this, &ConfettiShower::step);
    host_.addEventListener(Event::ENTER_FRAME, this, &ConfettiShower::step);
}

void ConfettiShower::step(Event&) {
    const auto falling = pieces;  // each piece is stepped once, removals aside
    for (const auto& piece : falling) {
        piece->setX(piece->x() + piece->xArtis);
        piece->setY(piece->y() + piece->yArtis);
        // From alpha 1 the fade takes 50 frames. Even the fastest piece, at 3.5 pixels a frame,
        // needs 57 to get from 600 to 800, so it is invisible before it is removed.
        if (piece->y() > 600 && piece->alpha() > 0) piece->setAlpha(piece->alpha() - 0.02);
        if (piece->y() > 800) {
            if (piece->parent() == &host_) host_.removeChild(piece.get());
            std::erase(pieces, piece);
        }
    }
    if (pieces.empty()) host_.removeEventListener(Event::ENTER_FRAME, this, &ConfettiShower::step);
}

void ConfettiShower::clear() {
    for (const auto& piece : pieces)
        if (piece->parent() == &host_) host_.removeChild(piece.get());
    pieces.clear();
    host_.removeEventListener(Event::ENTER_FRAME, this, &ConfettiShower::step);
}

void defineConfettiClasses() {
    for (int n = 1; n <= 13; ++n) {
        const std::string name = "con" + std::to_string(n);
        platform::Symbols::defineClass(name, [name] {
            return std::static_pointer_cast<platform::DisplayObject>(
                platform::make<ConfettiPiece>(name));
        });
    }
}

}  // namespace board
