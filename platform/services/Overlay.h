#pragma once
// A modal panel drawn on top of everything on the stage: a dimmed backdrop that takes every
// touch, a card with a title and lines of text, and a row of buttons that act on touch begin.
// One dialog is up at a time (see DialogQueue).
#include "platform/display/Shapes.h"
#include "platform/display/Stage.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct OverlayButton {
    std::string label;
    std::function<void()> onPress;  // runs after the overlay has closed
    bool primary = false;
};

struct OverlayContent {
    std::string name;  // instance name of the overlay on the stage
    std::string title;
    std::vector<std::string> lines;
    std::vector<OverlayButton> buttons;
    bool closeOnBackdrop = false;
};

// The parts every overlay is made of: the dimmed backdrop sprite (named), a white card of the
// given size centred on the stage, and a button of the overlay style (without its action).
SpritePtr makeOverlayBackdrop(const Stage& stage, const std::string& name);
SpritePtr makeOverlayCard(const Stage& stage, double width, double height);
// The label is set smaller when it would crowd the button's edges.
SpritePtr makeOverlayButton(const std::string& label, double x, double y, double width,
                            bool primary);
// With the label's size given (buttons of one row share theirs).
SpritePtr makeOverlayButton(const std::string& label, double x, double y, double width,
                            bool primary, double labelSize);
// Shows such a button as unavailable (where it has nothing to do): faded into the card, as the
// game fades what cannot be used. It is given no action.
void showUnavailable(Sprite& button);
inline constexpr double kUnavailableAlpha = 0.3;

// Adds the overlay as the stage's top child (at once, or when the dialogs before it have gone)
// and returns it; the stage owns it until it closes.
SpritePtr showOverlay(Stage& stage, const OverlayContent& content);
// Removes the overlay from its parent, or from the dialogs waiting (nothing when it is gone).
void closeOverlay(const SpritePtr& overlay);

}  // namespace platform
