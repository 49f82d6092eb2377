#pragma once
// The level select, frame 3: one level of the chosen pack at a time on the panel `levelView`,
// with an animated isometric preview of its cubes, steps of one and ten levels, a progress bar
// that jumps to a tapped level, and play and close buttons. Only levels 1..lastt can be shown.
#include "levels/LevelPack.h"
#include "platform/Platform.h"
#include "game/Screens.h"

#include <vector>

namespace shell {

class LevelSelect : public game::Screen {
public:
    // The preview is laid out around this origin and then moved onto the level's own origin.
    static constexpr double kGridOriginX = 240, kGridOriginY = 400;

    void enter(game::Game& root) override;

    void setEvents3();
    void removeEvents3();
    void loadLevel3(const std::vector<levels::CellCode>& normal,
                    const std::vector<levels::CellCode>& special);
    void closeScale();
    void openScale(const std::vector<levels::CellCode>& normal,
                   const std::vector<levels::CellCode>& special);
    void gotoLevel(int n);
    void setProgress();

    void nextDown(platform::TouchEvent& e);
    void preDown(platform::TouchEvent& e);
    void nextBigDown(platform::TouchEvent& e);
    void preBigDown(platform::TouchEvent& e);
    void selectDown(platform::TouchEvent& e);
    void closeDown3(platform::TouchEvent& e);
    void levelArea(platform::TouchEvent& e);

    // The level that a tap at `localX` on a bar `width` wide asks for, kept within 1..lastt.
    static int levelAtBar(double localX, double width, int count, int lastt);

    std::vector<levels::CellCode> level3, level_3;
    std::array<int, 2> startings3{};
    double startpointX3 = 0, startpointY3 = 0;
    double xArtis3 = 0, yArtis3 = 0;
    platform::MovieClipPtr kupContainer3;
    bool gecis = false;  // play was pressed: a pending rebuild is dropped

private:
    int levelCount() const;
    void loadLevelFields();
    void showLevelText();
    void step(int to, const char* buttonName);
    void placeContainer();
    platform::MovieClipPtr part(const char* name) const;
    platform::MovieClipPtr progressPart(const char* name) const;
    void leave(double panelX, int frame);

    game::Game* root_ = nullptr;
};

}  // namespace shell
