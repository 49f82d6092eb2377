/*
 * Guards access to the saved record: data() throws while no file is open, whereas
 * quickPlayHintDone() quietly returns, and flushes only when it sets the flag.
 */
#include "game/SavedState.h"

#include "game/SavedKeys.h"

#include <stdexcept>

namespace game {

platform::Value& SavedState::data() {
    if (!savedFile) throw std::runtime_error("the art has no saved state");
    return savedFile->data();
}

void SavedState::quickPlayHintDone() {
    if (!savedFile) return;
    platform::Value& record = savedFile->data();
    if (readFlag(record, keys::fastplaytutorial)) return;
    record[keys::fastplaytutorial.name] = true;
    savedFile->flush();
}

}  // namespace game
