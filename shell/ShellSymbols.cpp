#include "shell/Shell.h"

#include "art/Art.h"
#include "platform/Platform.h"
#include "shell/art/RootTimelineArt.h"
#include "shell/symbols/TimelineSymbols.h"

namespace shell {

#ifndef GAME_STORE_ID
#define GAME_STORE_ID "1000000000"
#endif

const char* storeId() { return GAME_STORE_ID; }

void registerShellSymbols() {
    static bool done = false;
    if (done) return;
    done = true;
    // The board's cell cube first: the level select's preview shows it.
    ::art::defineGridCube();
    art::registerRootTimelineArt();
    registerTimelineSymbols();
    struct SoundFile {
        const char* className;
        double lengthMs;  // used when the file cannot be read
    };
    for (const SoundFile& s : {SoundFile{"arkaplan", 40000}, SoundFile{"clickSoundd", 90},
                               SoundFile{"kayma", 420}, SoundFile{"dogru", 1600}})
        platform::Sounds::defineClass(s.className, std::string("sounds/") + s.className + ".wav",
                                      s.lengthMs);
}

}  // namespace shell
