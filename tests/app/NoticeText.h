// The texts of a notice on the stage, as a player reads them.
#pragma once

#include "platform/Platform.h"
#include "tests/platform/TextAsRead.h"

#include <string>

// The texts of a notice on the stage, one a line, as read; empty when it is not shown.
inline std::string noticeText(platform::Stage& stage, const std::string& name) {
    auto notice = stage.child<platform::Sprite>(name);
    if (!notice) return {};
    std::string text;
    for (const auto& item : notice->child<platform::Sprite>("card")->graphics().items())
        if (item.isText) text += item.text.text + "\n";
    return asRead(text);
}
