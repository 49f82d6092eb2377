#pragma once
// The main menu, frame 2: the centre button `centerPlayButton` (logo, quick play, the sound and
// colour panels, a close button) and five items that fly out of it. Its fields are set afresh on
// every entry; the display objects are the root's timeline instances of frame 2.
#include "platform/Platform.h"
#include "game/Screens.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace shell {

class MainMenu : public game::Screen {
public:
    // Names of the two settings panels inside the centre button.
    static constexpr const char* kSoundPanel = "sound_mc";
    static constexpr const char* kColorPanel = "color_mc";

    void enter(game::Game& root) override;

    // Touch listeners of the whole menu, installed when the entrance has ended.
    void setEvents();
    void removeEvents();
    // Moves the logo in (show != 0) or out of the way, when no other motion runs.
    void logoGosterim(int show);
    void setLogoItemPos(const std::string& lab, int count, double YRange, double alph);
    // Brings a panel into view inside the centre button, replacing the open one.
    void animateMenuItem(const std::string& menu);
    // Asks for a panel; refused while something moves or the panel is open already.
    void openPanel(const std::string& panel);
    // Closes the open panel and brings the logo back.
    void closePanel();

    // Menu actions.
    void playDown(platform::TouchEvent& e);
    void playDownSpec(platform::TouchEvent& e);
    void gameDown(platform::TouchEvent& e);
    void shareDown(platform::TouchEvent& e);
    void colorDown(platform::TouchEvent& e);
    void soundDown(platform::TouchEvent& e);
    void centerCloseDown(platform::TouchEvent& e);

    // Settings.
    void centerColorDown(platform::TouchEvent& e);
    void centerSoundFxDown(platform::TouchEvent& e);
    void centerSoundMusicDown(platform::TouchEvent& e);

    std::vector<platform::DisplayObjectPtr> elems;
    std::vector<std::array<double, 2>> elemsFirstPos;
    double yRange = 240;
    bool buttonClick = true;  // a panel change may start
    int firstTime = 1;        // 1 until the entrance's logo landing
    std::string selecteButton0;  // panel to open once the logo is out of the way
    std::string selecteButton;   // the open panel, empty for none
    bool comeFromClose = false;  // a close or an exit runs until the logo lands

private:
    void resetFields();
    void parkPanels();
    void showSettings();
    void centreEntrance();
    void flyItemsOut();
    void logoLanded();
    // The quick-play button shown or hidden; its hint shows with it until the hint is done with.
    void showQuickPlay(bool shown);
    void fadeLogoOutsideDisc();
    // The one way out of the menu: click, the pressed button's effect, handlers off, panels
    // stopped; `prelude` (if any) runs and calls on; the items gather into the centre button,
    // which shrinks and slides off to `frame`.
    void leaveMenu(int frame, const platform::MovieClipPtr& pressed,
                   std::function<void(std::function<void()> on)> prelude = {});
    void exitStart();
    void gatherItems();
    void pressEffect(const platform::MovieClipPtr& button);

    platform::MovieClipPtr panel(const std::string& name) const;
    platform::MovieClipPtr closeButton() const;
    platform::MovieClipPtr logo() const;
    platform::MovieClipPtr quickPlay() const;

    game::Game* root_ = nullptr;
};

}  // namespace shell
