#pragma once
// The pack choice, frame 5: one button per built-in pack and a close button on the panel
// `packagePlay`; the second pack opens once level 21 of the first is unlocked, and until then its
// button shows the notice `warningefekt`.
#include "platform/Platform.h"
#include "game/Screens.h"

namespace shell {

class PackChoice : public game::Screen {
public:
    // The first pack's unlocked level that opens the second pack.
    static constexpr int kSecondPackGate = 21;

    void enter(game::Game& root) override;

    void setEvents5();
    void removeEvents5();
    void packageClick1(platform::TouchEvent& e);
    void packageClick2(platform::TouchEvent& e);
    void closeDown5(platform::TouchEvent& e);

private:
    platform::MovieClipPtr button(const char* name) const;
    void openPack(int type, const char* buttonName);

    game::Game* root_ = nullptr;
};

}  // namespace shell
