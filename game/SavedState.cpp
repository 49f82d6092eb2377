#include "game/SavedState.h"

#include <stdexcept>

namespace game {

platform::Value& SavedState::data() {
    if (!savedFile) throw std::runtime_error("the art has no saved state");
    return savedFile->data();
}

void SavedState::quickPlayHintDone() {
    if (!savedFile) return;
    platform::Value& record = savedFile->data();
    if (record["fastplaytutorial"].asBool()) return;
    record["fastplaytutorial"] = true;
    savedFile->flush();
}

}  // namespace game
