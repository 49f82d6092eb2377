#pragma once
// A burst of confetti over a host container: pieces of the classes con1..con13 fall from above
// the stage, drifting sideways, fade out below y 600 and leave below y 800, stepped on the host's
// frame event without tweens. The play layer and the editor's test page each own one.
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <vector>

namespace board {

// A confetti piece (classes con1..con13): drift and fall in pixels per frame.
class ConfettiPiece : public platform::MovieClip {
public:
    explicit ConfettiPiece(const std::string& className) : MovieClip(className) {}
    double xArtis = 0;
    double yArtis = 0;
};

class ConfettiShower : public platform::ListenerOwner {
public:
    // `host` outlives the shower; each burst adds `perBurst` pieces.
    // The frame listener ends with the shower.
    ConfettiShower(platform::DisplayObjectContainer& host, int perBurst);
    ConfettiShower(const ConfettiShower&) = delete;
    ConfettiShower& operator=(const ConfettiShower&) = delete;

    // A burst: new pieces on top of the host; every piece on it, old ones too, starts over.
    void load();
    // One frame of the fall.
    void step(platform::Event& e);
    // Every piece off the host at once.
    void clear();
    // A new piece of a class chosen at random (con1 and con13 half as often as the others).
    std::shared_ptr<ConfettiPiece> pickOne();

    // The pieces on the host, in the order they were made.
    std::vector<std::shared_ptr<ConfettiPiece>> pieces;

    // Uniform in [0, 1); tests may replace it.
    static std::function<double()>& random();

private:
    platform::DisplayObjectContainer& host_;
    int count_;
};

// Defines the classes con1..con13 as confetti pieces.
void defineConfettiClasses();

}  // namespace board
