// Writes the game's sounds as 16-bit mono WAV files (22050 Hz). Run from the source tree:
//   build/tools/soundgen/soundgen assets/sounds
// The output is deterministic; the generated files are kept in the repository.
#include "Sounds.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets/sounds";
    struct Output {
        const char* className;
        soundgen::Buffer (*make)();
    };
    const Output outputs[] = {
        {"arkaplan", soundgen::makeMusicLoop},
        {"clickSoundd", soundgen::makeClick},
        {"kayma", soundgen::makeSlide},
        {"dogru", soundgen::makeChime},
    };
    for (const Output& o : outputs) {
        const std::string path = dir + "/" + o.className + ".wav";
        const soundgen::Buffer samples = o.make();
        if (!soundgen::writeWav(path, samples)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", path.c_str(), double(samples.size()) / soundgen::kSampleRate);
    }
    return 0;
}
