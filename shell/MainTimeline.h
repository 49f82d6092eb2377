#pragma once
// The root timeline: the one top-level display object. It is the game's shared state (a
// game::Game, owning progress, saved record, sound, services, screens and instances for the whole
// run) and keeps the frame scripts, start-up and the activation handlers of the music.
//
// Frame 1 gives the shared fields their values (start-up); until then numbers are 0 and
// references empty. Frames 2 to 8 run the screens installed with screens.setScreen.
#include "game/Game.h"
#include "platform/Platform.h"

namespace shell {

class MainTimeline : public platform::MovieClip, public game::Game {
public:
    MainTimeline();
    ~MainTimeline() override;

    // --- Frame scripts ---------------------------------------------------------------------
    void frame1();  // start-up
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();
    void frame7();
    void frame8();

    // --- Activation: the music stops or fades when the game is left, returns with it ------
    void aktif(platform::Event& e);
    void deaktif(platform::Event& e);

    // --- Game services and rate prompt -----------------------------------------------------
    void onAuthSucceeded(platform::Event& e);
    void onAuthFailed(platform::Event& e);
    void onInvoke(platform::Event& e);
    // The menu's rate-prompt set-up, run on every entry of frame 2.
    void setUpRatePrompt();

private:
    // Start-up steps.
    void initialValues();
    void openSavedState();
    void copySavedState();
    void signIn();
};

}  // namespace shell
