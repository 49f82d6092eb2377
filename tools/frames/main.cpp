// frames: tours the game headless and draws every frame the way the window does (one renderer
// per scale, raster cache warm; scales 1, 2 and 2.07), printing a hash of each frame's pixels and
// writing PNGs of a few. Two builds' outputs compared line by line show whether a renderer change
// altered a pixel.
//
//   frames [PNG folder] > hashes.txt
#include "app/GameRoot.h"
#include "platform/render/Renderer.h"
#include "shell/MainTimeline.h"
#include "tools/replay/ReplaySession.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

uint64_t fnv1a(const platform::Frame& f) {
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(f.pixels.data());
    for (size_t i = 0; i < f.pixels.size() * 4; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

class Tour {
public:
    explicit Tour(std::filesystem::path out) : out_(std::move(out)) {}

    // Steps `n` frames, drawing each at both scales; the last one is written as a PNG.
    void frames(const std::string& label, int n) {
        for (int i = 0; i < n; ++i) {
            driver.step();
            draw(label, i + 1 == n);
        }
    }
    // Sends the root to a screen as the screen `from` would, and draws `n` frames of it.
    void screen(const std::string& label, int from, int frame, int n) {
        root->screens.fromWhere = from;
        root->gotoAndStop(frame);
        frames(label, n);
    }
    void swipe(const std::string& move) {
        const double dx = move[0] == '+' ? 30 : -30, dy = move[1] == '+' ? 20 : -20;
        driver.swipe({240, 380}, {240 + dx, 380 + dy});
    }

    platform::GameDriver driver{makeGameRoot};
    std::shared_ptr<shell::MainTimeline> root = driver.rootAs<shell::MainTimeline>();
    replay::Session session{driver};

private:
    void draw(const std::string& label, bool png) {
        for (auto* r : {&one_, &two_, &window_}) {
            const platform::Frame& f = r->render(driver.stage());
            char scale[16];
            std::snprintf(scale, sizeof scale, "%g", r->scale());
            std::printf("%s %d %s %016llx\n", label.c_str(), count_, scale,
                        static_cast<unsigned long long>(fnv1a(f)));
            if (png && !out_.empty()) r->writePng(out_ / (label + "-x" + scale + ".png"));
        }
        ++count_;
    }

    std::filesystem::path out_;
    // 2.07: a 993 by 1656 window, where the stage's edge falls inside a pixel.
    platform::Renderer one_{1}, two_{2}, window_{2.07};
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "";
    if (!out.empty()) std::filesystem::create_directories(out);
    Tour t(out);
    t.frames("intro", 240);
    t.frames("menu", 60);
    t.screen("pack-choice", 2, 5, 60);
    t.screen("level-select", 5, 3, 60);
    const struct {
        int pack, level;
        const char* moves[2];
    } levels[] = {{1, 1, {"+-", "+-"}}, {1, 110, {"++", "-+"}}, {2, 3, {"--", "++"}}};
    for (const auto& l : levels) {
        const std::string name = "play-" + std::to_string(l.pack) + "-" + std::to_string(l.level);
        t.screen(name + "-leave", 4, 3, 10);  // the play frame is entered anew
        if (!t.session.open(l.pack, l.level)) return 1;
        t.frames(name + "-ready", 20);
        for (const char* m : l.moves) {
            t.swipe(m);
            t.frames(name + "-move", 8);
            t.frames(name + "-after", 40);
        }
    }
    t.screen("load-screen", 2, 6, 60);
    t.screen("editor", 6, 7, 60);
    return 0;
}
