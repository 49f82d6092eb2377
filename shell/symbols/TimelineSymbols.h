#pragma once
// Symbol classes of the shell's art that carry frame scripts of their own. Each binds its
// scripts in its constructor (frame n of its timeline with index n - 1). Classes whose names
// hold a dotless i are registered under that name; the C++ names spell it "i".
#include "platform/Platform.h"

#include <string>
#include <vector>

namespace shell {

using platform::MovieClipPtr;

// The main menu's centre panel: frame 1 resets the logo container's scale (it keeps playing).
class Symbol1_40 : public platform::MovieClip {
public:
    Symbol1_40();
    MovieClipPtr close_mc, color_mc, gamePlayButton, logoConta, sound_mc;
};

// The colour menu item: frame 1 stops and shows the colour status.
class Symbol2pp_25 : public platform::MovieClip {
public:
    Symbol2pp_25();
    MovieClipPtr arkaEfekt, colorStatus, renkliButon, siyahButon;
};

// A notice that hides itself when its OK button is touched.
class Symbol118_186 : public platform::MovieClip {
public:
    Symbol118_186();
    MovieClipPtr OK;
    platform::MovieClip* that = nullptr;  // the clip itself

private:
    void okDown(platform::TouchEvent& e);
};

// Hidden at rest on frame 1; played from frame 2 it shows for one run of its timeline.
class Symbol136_168 : public platform::MovieClip {
public:
    Symbol136_168() : Symbol136_168("Symbol136_168") {}

protected:
    explicit Symbol136_168(const std::string& className);
};
class Symbol136rr_171 : public Symbol136_168 {
public:
    Symbol136rr_171() : Symbol136_168("Symbol136rr_171") {}
};

// Eleven items that fade and drop into place one after another.
class Symbol75_4 : public platform::MovieClip {
public:
    Symbol75_4();
    void animateThem(int item, const std::string& state);
    int order = 0;
    double sure = 0;  // seconds per item
    int i = 0;
};

// On frame 1 every "r" child rests on its frame 2.
class Symbol83_181 : public platform::MovieClip {
public:
    Symbol83_181();
    MovieClipPtr arkaEfekt;
};

// "Symbol9ı_2": on frame 60 the child `dondur` swings to 90 degrees and the clip stops.
class Symbol9i_2 : public platform::MovieClip {
public:
    static constexpr const char* kClassName = "Symbol9\xC4\xB1_2";
    Symbol9i_2();
    MovieClipPtr dondur;
};

// Rests on frame 1; started from frame 2 it loops over frames 2..40.
class LoopFrom2To40 : public platform::MovieClip {
public:
    explicit LoopFrom2To40(const std::string& className);
};

// Frame 1 carries a script with no action.
class Symbol36gg_89 : public platform::MovieClip {
public:
    Symbol36gg_89();
};

// A clip that stops on each of the listed frames and does nothing else.
class StoppingClip : public platform::MovieClip {
public:
    StoppingClip(const std::string& className, const std::vector<int>& stopFrames);
};

// Registers every class above (and the stop-only ones) by its symbol name, with placeholder
// art for symbols that have none yet.
void registerTimelineSymbols();

}  // namespace shell
