#include "platform/services/Overlay.h"

#include "platform/render/TextInk.h"
#include "platform/services/DialogQueue.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr uint32_t kCard = 0xFFFFFF, kTitle = 0x2B3A55, kBody = 0x4A5568;
constexpr uint32_t kPrimary = 0x5B8DEF, kSecondary = 0xE6ECF5;
constexpr double kCardWidth = 380, kPadding = 24, kTitleSize = 24, kBodySize = 18;
constexpr double kButtonHeight = 48, kGap = 12;
// Below the title and below each paragraph, beyond the lines as pango sets them.
constexpr double kTitleGap = 15, kParagraphGap = 9;
// A button's label: its size, the smallest it is set at to fit, and the room left beside it.
constexpr double kLabelSize = 18, kSmallestLabel = 13, kLabelRoom = 12;
// Buttons side by side keep labels at least this size; otherwise they stand one under another.
constexpr double kSmallestInARow = 15;

TextRun labelRun(const std::string& label, double size) {
    return {.text = label, .size = size, .bold = true};
}

// The largest size up to `largest` at which the label fits a button `width` wide with room on
// both sides (the smallest size when none does).
double labelSize(const std::string& label, double width, double largest = kLabelSize) {
    for (double size = largest; size > kSmallestLabel; size -= 1)
        if (textRunInkBounds(labelRun(label, size)).width <= width - 2 * kLabelRoom) return size;
    return kSmallestLabel;
}

}  // namespace

SpritePtr makeOverlayButton(const std::string& label, double x, double y, double w, bool primary) {
    return makeOverlayButton(label, x, y, w, primary, labelSize(label, w));
}

SpritePtr makeOverlayButton(const std::string& label, double x, double y, double w, bool primary,
                            double labelSize) {
    auto button = make<Sprite>();
    button->setName("button:" + label);
    button->setX(x);
    button->setY(y);
    auto& g = button->graphics();
    g.beginFill(primary ? kPrimary : kSecondary);
    g.drawRoundRect(0, 0, w, kButtonHeight, 14);
    g.endFill();
    // A smaller label keeps to the middle of the button.
    g.drawText({.text = label,
                .x = 0,
                .y = 13 + 0.585 * (kLabelSize - labelSize),
                .width = w,
                .size = labelSize,
                .color = primary ? 0xFFFFFF : kTitle,
                .bold = true,
                .align = TextRun::Align::Center,
                .height = 24});
    return button;
}

void showUnavailable(Sprite& button) { button.setAlpha(kUnavailableAlpha); }

SpritePtr makeOverlayBackdrop(const Stage& stage, const std::string& name) {
    auto overlay = make<Sprite>();
    overlay->setName(name);
    auto& backdrop = overlay->graphics();
    backdrop.beginFill(0x0B1220, 0.55);
    backdrop.drawRect(0, 0, stage.stageWidth, stage.stageHeight);
    backdrop.endFill();
    return overlay;
}

SpritePtr makeOverlayCard(const Stage& stage, double width, double height) {
    auto card = make<Sprite>();
    card->setName("card");
    card->setX((stage.stageWidth - width) / 2);
    card->setY(std::round((stage.stageHeight - height) / 2));
    auto& g = card->graphics();
    g.beginFill(kCard);
    g.drawRoundRect(0, 0, width, height, 22);
    g.endFill();
    return card;
}

SpritePtr showOverlay(Stage& stage, const OverlayContent& content) {
    auto overlay = makeOverlayBackdrop(stage, content.name);

    const double textWidth = kCardWidth - 2 * kPadding;
    // Each text takes the height its lines are set in.
    const TextRun title{.text = content.title,
                        .x = kPadding,
                        .y = kPadding,
                        .width = textWidth,
                        .size = kTitleSize,
                        .color = kTitle,
                        .bold = true,
                        .align = TextRun::Align::Center};
    double height = kPadding + textRunHeight(title) + kTitleGap;
    std::vector<TextRun> paragraphs;
    for (const auto& line : content.lines) {
        paragraphs.push_back({.text = line,
                              .x = kPadding,
                              .y = height,
                              .width = textWidth,
                              .size = kBodySize,
                              .color = kBody,
                              .align = TextRun::Align::Center});
        height += textRunHeight(paragraphs.back()) + kParagraphGap;
    }
    // One row of buttons when their labels fit it, else one button a row, all as wide as the text.
    const size_t n = content.buttons.size();
    const double rowWidth = n ? (textWidth - kGap * double(n - 1)) / double(n) : 0;
    double rowLabel = kLabelSize;
    for (const auto& b : content.buttons)
        rowLabel = std::min(rowLabel, labelSize(b.label, rowWidth));
    const bool stacked = n > 1 && rowLabel < kSmallestInARow;
    const size_t rows = stacked ? n : n ? 1 : 0;
    if (rows) height += kGap + double(rows) * kButtonHeight + double(rows - 1) * kGap;
    height += kPadding;

    auto card = makeOverlayCard(stage, kCardWidth, height);
    auto& g = card->graphics();
    g.drawText(title);
    for (const TextRun& paragraph : paragraphs) g.drawText(paragraph);
    overlay->addChild(card);

    std::weak_ptr<Sprite> weak = overlay;
    const double buttonsTop = height - kPadding - double(rows) * (kButtonHeight + kGap) + kGap;
    for (size_t i = 0; i < n; ++i) {
        const auto& b = content.buttons[i];
        auto button = stacked ? makeOverlayButton(b.label, kPadding,
                                                  buttonsTop + double(i) * (kButtonHeight + kGap),
                                                  textWidth, b.primary)
                              : makeOverlayButton(b.label, kPadding + double(i) * (rowWidth + kGap),
                                                  buttonsTop, rowWidth, b.primary, rowLabel);
        auto action = b.onPress;
        button->addEventListener(TouchEvent::TOUCH_BEGIN,
                                 ListenerKey::tagged(button.get(), "press"),
                                 [weak, action](Event& e) {
                                     e.stopPropagation();
                                     const SpritePtr shown = weak.lock();
                                     if (shown && !dialogSeen(*shown)) return;
                                     closeOverlay(shown);
                                     if (action) action();
                                 });
        card->addChild(button);
    }
    // The backdrop swallows touches so nothing underneath reacts while the overlay is up. Neither
    // it nor a button takes a touch made before the overlay could be seen (see dialogSeen).
    const bool closeOnBackdrop = content.closeOnBackdrop;
    overlay->addEventListener(TouchEvent::TOUCH_BEGIN,
                              ListenerKey::tagged(overlay.get(), "backdrop"),
                              [weak, closeOnBackdrop](Event& e) {
                                  e.stopPropagation();
                                  const SpritePtr shown = weak.lock();
                                  if (closeOnBackdrop && e.target() == e.currentTarget() &&
                                      shown && dialogSeen(*shown))
                                      closeOverlay(shown);
                              });
    presentDialog(stage, overlay);
    return overlay;
}

void closeOverlay(const SpritePtr& overlay) {
    if (!overlay || withdrawDialog(overlay)) return;
    if (overlay->parent()) overlay->parent()->removeChild(overlay.get());
}

}  // namespace platform
