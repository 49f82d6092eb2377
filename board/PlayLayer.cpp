#include "board/PlayLayer.h"

#include <cmath>
#include <random>

namespace board {

using platform::Event;

PlayLayer::PlayLayer() : MovieClip(kClassName) {
    bind("axisView", axisView);
    bind("axis_mc", axis_mc);
    bind("close_mc", close_mc);
    bind("directions", directions);
    bind("efektkup", efektkup);
    bind("hammer_mc", hammer_mc);
    bind("hammermaske", hammermaske);
    bind("isim", isim);
    bind("levelGecis", levelGecis);
    bind("refresh_mc", refresh_mc);
    bind("tutorial", tutorial);
    bind("undo_mc", undo_mc);
    addFrameScript(0, [this] { frame1(); });
}

void PlayLayer::frame1() { _cons.clear(); }

std::function<double()>& PlayLayer::random() {
    static std::function<double()> source = [] {
        static std::mt19937 engine{std::random_device{}()};
        return std::uniform_real_distribution<double>(0, 1)(engine);
    };
    return source;
}

std::shared_ptr<ConfettiPiece> PlayLayer::pickOne() {
    const int n = int(std::floor(random()() * 12 + 0.5));
    const std::string name = "con" + std::to_string(n + 1);
    return std::static_pointer_cast<ConfettiPiece>(platform::Symbols::create(name));
}

void PlayLayer::loadConfetti() {
    for (int i = 0; i < kConfettiPieces; ++i) {
        auto piece = pickOne();
        addChild(piece);
        _cons.push_back(piece);
    }
    auto& rnd = random();
    for (auto& piece : _cons) {
        piece->setX(rnd() * 480);
        piece->setY(std::floor(rnd() * -200 + 0.5));
        piece->yArtis = rnd() * 1.5 + 2;
        const double r = rnd();
        piece->xArtis = r * (rnd() < 0.5 ? -1 : 1);
    }
    removeEventListener(Event::ENTER_FRAME, this, &PlayLayer::confettiEksin);
    addEventListener(Event::ENTER_FRAME, this, &PlayLayer::confettiEksin);
}

void PlayLayer::confettiEksin(Event&) {
    const auto pieces = _cons;  // each piece is stepped once, removals aside
    for (const auto& piece : pieces) {
        piece->setX(piece->x() + piece->xArtis);
        piece->setY(piece->y() + piece->yArtis);
        if (piece->y() > 600 && piece->alpha() > 0) piece->setAlpha(piece->alpha() - 0.02);
        if (piece->y() > 800) {
            if (piece->parent() == this) removeChild(piece.get());
            std::erase(_cons, piece);
        }
    }
    if (_cons.empty()) removeEventListener(Event::ENTER_FRAME, this, &PlayLayer::confettiEksin);
}

void PlayLayer::confetiYoket() {
    for (const auto& piece : _cons)
        if (piece->parent() == this) removeChild(piece.get());
    _cons.clear();
    removeEventListener(Event::ENTER_FRAME, this, &PlayLayer::confettiEksin);
}

void definePlayLayerClasses() {
    platform::Symbols::defineClass<PlayLayer>(PlayLayer::kClassName);
    for (int n = 1; n <= 13; ++n) {
        const std::string name = "con" + std::to_string(n);
        platform::Symbols::defineClass(name, [name] {
            return std::static_pointer_cast<platform::DisplayObject>(
                platform::make<ConfettiPiece>(name));
        });
    }
}

}  // namespace board
