#include "platform/backend/Services.h"
#include "platform/backend/SdlWindow.h"
#include "platform/backend/ShowAll.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

TEST(ShowAll, KeepsAspectCentresAndMapsBackToStage) {
    struct Case {
        int w, h;
        double scale;
        int left, top, frameW, frameH;
    };
    const Case cases[] = {
        {480, 800, 1, 0, 0, 480, 800},      // exact fit
        {960, 1600, 2, 0, 0, 960, 1600},    // HiDPI drawable
        {1280, 800, 1, 400, 0, 480, 800},   // wide: borders left and right
        {480, 1000, 1, 0, 100, 480, 800},   // tall: borders top and bottom
        {240, 1000, 0.5, 0, 300, 240, 400}, // narrow
    };
    for (const auto& c : cases) {
        ShowAll v(c.w, c.h, 480, 800);
        EXPECT_DOUBLE_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(v.left, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(v.top, c.top) << c.w << "x" << c.h;
        EXPECT_EQ(v.frameWidth, c.frameW) << c.w << "x" << c.h;
        EXPECT_EQ(v.frameHeight, c.frameH) << c.w << "x" << c.h;
        // The stage's corners and centre land where they were drawn.
        for (Point s : {Point{0, 0}, Point{240, 400}, Point{480, 800}}) {
            Point p = v.toStage(v.left + s.x * v.scale, v.top + s.y * v.scale);
            EXPECT_NEAR(p.x, s.x, 1e-9);
            EXPECT_NEAR(p.y, s.y, 1e-9);
        }
    }
    // A point on a border maps outside the stage.
    ShowAll wide(1280, 800, 480, 800);
    EXPECT_LT(wide.toStage(100, 400).x, 0);
    // A degenerate window does not divide by zero.
    ShowAll empty(0, 0, 480, 800);
    EXPECT_GT(empty.scale, 0);
    EXPECT_GE(empty.frameWidth, 1);
}

TEST(WindowKeys, ControlKeysGetKeyCodesAndTypedKeysComeAsText) {
    EXPECT_EQ(keyCodeForSdlKey(SDLK_BACKSPACE), 8);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_RETURN), 13);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_KP_ENTER), 13);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_DELETE), 46);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_LEFT), 37);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_RIGHT), 39);
    // Letters and the space bar arrive as text input; mapping them too would type them twice.
    EXPECT_EQ(keyCodeForSdlKey(SDLK_a), 0);
    EXPECT_EQ(keyCodeForSdlKey(SDLK_SPACE), 0);
}

TEST(DataFolders, FollowXdgDataHomeAndIgnoreRelativeValues) {
    struct SavedEnv {
        std::string name;
        bool had;
        std::string value;
        explicit SavedEnv(const char* n) : name(n), had(std::getenv(n)), value(had ? std::getenv(n) : "") {}
        ~SavedEnv() { had ? setenv(name.c_str(), value.c_str(), 1) : unsetenv(name.c_str()); }
    } xdg("XDG_DATA_HOME"), home("HOME");
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(defaultDataFolders().data, "/srv/xdg/cube-puzzle");
    EXPECT_EQ(defaultDataFolders().gallery, "/srv/xdg/cube-puzzle/gallery");
    setenv("XDG_DATA_HOME", "relative/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(defaultDataFolders().data, "/home/player/.local/share/cube-puzzle");
}
