// The texts of a notice on the stage, as a player reads them.
#pragma once

#include "platform/Platform.h"

#include <string>

// The texts of a notice on the stage, one a line, as read (without the marks of the places a
// line may break); empty when it is not shown.
inline std::string noticeText(platform::Stage& stage, const std::string& name) {
    auto notice = stage.child<platform::Sprite>(name);
    if (!notice) return {};
    std::string text;
    for (const auto& item : notice->child<platform::Sprite>("card")->graphics().items())
        if (item.isText) text += item.text.text + "\n";
    const std::string zeroWidthSpace = "\u200B";
    for (size_t at; (at = text.find(zeroWidthSpace)) != std::string::npos;)
        text.erase(at, zeroWidthSpace.size());
    return text;
}
