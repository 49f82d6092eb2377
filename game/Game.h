#pragma once
// What the screens share, in one place. The root timeline (shell::MainTimeline) is a Game: it
// owns every part below for the whole run and hands each screen a reference to it.
//
//   timeline   the root timeline itself, as a display object (the screens add to it, read and
//              change its frame)
//   saved      the saved record                                         (game/SavedState.h)
//   progress   levels, packs, hammers and settings, and their writes    (game/Progress.h)
//   sound      the four sounds, the music's fades and the effects       (game/Sound.h)
//   services   leaderboard, scores and the rate prompt                  (game/Services.h)
//   screens    the screens of the frames and the hand-over between them (game/Screens.h)
//   clips      the root's named instances                               (game/Instances.h)
//   board      the play boards' state, shared by the two play screens   (game/BoardState.h)
#include "game/BoardState.h"
#include "game/Instances.h"
#include "game/Progress.h"
#include "game/SavedState.h"
#include "game/Screens.h"
#include "game/Services.h"
#include "game/Sound.h"

#include <memory>

namespace game {

struct Game {
    explicit Game(platform::MovieClip& root)
        : timeline(root), progress(saved), sound(progress), services(saved), screens(root, sound) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    platform::MovieClip& timeline;
    SavedState saved;
    Progress progress;
    Sound sound;
    Services services;
    Screens screens;
    Instances clips;
    // Made when a play screen is installed.
    std::shared_ptr<BoardState> board;
};

}  // namespace game
