#pragma once
// The root timeline: the one top-level display object, holder of the state that several screens
// share, and owner of the eight screens (one per frame: 1 start-up, 2 menu, 3 level select,
// 4 play, 5 pack choice, 6 create or load, 7 editor, 8 shared-level play).
//
// Its fields keep the names the whole game uses. Frame 1 gives them their values (start-up);
// until then numbers are 0 and references empty.
#include "levels/LevelPack.h"
#include "platform/Platform.h"
#include "shell/Screen.h"

#include <array>
#include <memory>
#include <string>

namespace board {
struct BoardState;
}

namespace shell {

class Symbol1_40;

class MainTimeline : public platform::MovieClip {
public:
    MainTimeline();
    ~MainTimeline() override;

    // --- Screens -------------------------------------------------------------------------
    // Installs the screen of a frame (2..8); its enter() becomes that frame's script.
    void setScreen(int frame, std::unique_ptr<Screen> screen);
    Screen* screen(int frame) const;

    // Exit half of a screen switch: click, press effect, fromWhere, handlers off, slide out,
    // then the root goes to the next frame.
    void leaveScreen(const ScreenExit& exit);
    // Entry half: the panel starts where fromWhere says and slides to x 0; the screen's
    // handlers are installed when it arrives.
    void enterScreen(const ScreenEntry& entry);

    // --- Frame scripts ---------------------------------------------------------------------
    void frame1();  // start-up
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();
    void frame7();
    void frame8();
    // The menu's quick-play hint is done with once the player has found a way to play: the
    // saved key "fastplaytutorial" becomes true (written once).
    void quickPlayHintDone();

    // --- Music and effects -----------------------------------------------------------------
    void aktif(platform::Event& e);
    void deaktif(platform::Event& e);
    void sustur(platform::Event& e);
    void sesBaslat(platform::Event& e);
    void playSound();
    void bitti(platform::Event& e);
    // A play screen opening: with music on, the track restarts and fades in.
    void startMusicWithFadeIn();
    // Leaving a play screen for the level select or the load screen: the music fades out.
    void fadeMusicOut();
    // The three effects; each plays only while soundFX is on.
    void clickEffect();
    void slideEffect();
    void winEffect();

    // --- Game services and rate prompt -----------------------------------------------------
    void onAuthSucceeded(platform::Event& e);
    void onAuthFailed(platform::Event& e);
    void setGameCenter(const std::string& action, int value = 0);
    void onInvoke(platform::Event& e);
    void showRatebox();
    // The menu's rate-prompt set-up, run on every entry of frame 2.
    void setUpRatePrompt();

    // --- Shared fields ---------------------------------------------------------------------
    double globalTrans = 0;   // seconds of every screen slide
    int globaldistance = 0;   // swipe threshold in stage pixels
    int fromWhere = 0;        // the screen being left (1..8)
    int curr = 0;             // level shown or played, 1-based, in selectedPack
    int lastt = 0;            // highest unlocked level of selectedPack
    int levelType = 0;        // 1 first pack, 2 second pack
    std::shared_ptr<levels::LevelPack> pack, pack2, selectedPack;
    platform::Value fastStore;      // {typ, lvl}; the same object as the saved key
    platform::Value loadLevelInfo;  // the shared level that frame 8 plays
    std::shared_ptr<platform::SharedObject> savedFile;
    int lastLevel = 0, lastLevel_2 = 0;
    int currentLevel = 0, currentLevel_2 = 0;
    int soundFX = 0, soundMusic = 0;
    int selectedColor = 0;
    int selectedLang = 0;
    int levelCursor = 0;
    int hammer3 = 0, hammer8 = 0, hammer14 = 0, hammer40 = 0, hammersum = 0;
    // The play boards' state (frames 4 and 8), made when a play screen is installed.
    std::shared_ptr<board::BoardState> board;

    platform::Sound bgSound, clickSound, kaymaSound, trueSound;
    platform::SoundTransform sT, sTClick, sTKayma;
    platform::SoundChannelPtr stt, sttClick, sttKayma;
    int soundCount = 0;  // frames counted by the running fade

    // --- Timeline instances ----------------------------------------------------------------
    platform::MovieClipPtr logo, rateButton;
    std::shared_ptr<Symbol1_40> centerPlayButton;
    platform::MovieClipPtr playButton, gameButton, shareButton, colorButton, soundButton;
    platform::MovieClipPtr fastplaytutorial;
    platform::MovieClipPtr levelView;
    platform::MovieClipPtr levelPlay, pressArea, hammerSwipe, hammermaske2;
    platform::MovieClipPtr packagePlay, warningefekt, createPlay, create1Play;

private:
    void runScreen(int frame);
    // Start-up steps.
    void initialValues();
    void createSounds();
    void openSavedState();
    void copySavedState();
    void signIn();

    std::array<std::unique_ptr<Screen>, 9> screens_;
};

}  // namespace shell
