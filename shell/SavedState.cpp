#include "shell/SavedState.h"

namespace shell::saved {

using platform::Value;

namespace {
bool absent(const Value& data, const char* key) { return data[key].isUndefinedOrNull(); }
}  // namespace

bool isNewRecord(const Value& data) { return absent(data, "soundfx"); }

void writeFirstRunKeys(Value& data) {
    data["soundfx"] = 1;
    data["soundmusic"] = 1;
    data["menuopened"] = 0;
    data["firstTime"] = 0;
    data["lastLevel"] = 1;
    data["lastLevel_2"] = 1;
    data["handCursor"] = 0;
    data["selectedColor"] = 1;
    data["levelCursor"] = 0;
    data["rated"] = false;
    data["hammer3"] = 3;
    data["hammer8"] = 0;
    data["hammer14"] = 0;
    data["hammer40"] = 0;
    data["hammertutorial"] = false;
    data["fastStore"] = Value::object({{"typ", 1}, {"lvl", 1}});
    data["fastplaytutorial"] = false;
}

void upgrade(Value& data, const std::function<void()>& flush) {
    const Value& read = data;
    auto fill = [&](const char* key, Value value) {
        if (!absent(read, key)) return;
        data[key] = std::move(value);
        flush();
    };
    fill("fastplaytutorial", false);
    // Players of earlier versions have seen the level-select hint.
    fill("levelCursor", 1);
    fill("hammertutorial", false);
    if (absent(read, "fastStore")) {
        data["fastStore"] = Value::object({{"typ", 1}, {"lvl", read["lastLevel"]}});
        flush();
    }
    fill("lastLevel_2", 1);
    fill("rated", false);
    // No free hammers for existing players.
    if (absent(read, "hammer3")) {
        data["hammer3"] = 0;
        data["hammer8"] = 0;
        data["hammer14"] = 0;
        data["hammer40"] = 0;
        flush();
    }
}

}  // namespace shell::saved
