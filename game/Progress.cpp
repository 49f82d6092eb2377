/*
 * Tracks the player's place in the two level packs, the settings and the hammer stocks, and
 * carries lasting changes into the saved record. setInitialValues builds the packs before
 * copyFromRecord lays the saved values over the defaults. While playing, curr_ and lastt_ are the
 * working place in the selected pack, and keepPackPlace stores them per pack. At a level end,
 * levelEndRoad picks the road, recordLevelEnd writes it and moveOnAfterLevelEnd then moves the
 * fields.
 */
#include "game/Progress.h"

#include <algorithm>
#include <stdexcept>

namespace game {

using platform::Value;

namespace {

// Parallel to hammers_: index i of both means the same stock, so the two orders must change
// together.
constexpr const IntKey* kHammerKeys[] = {&keys::hammer40, &keys::hammer14, &keys::hammer8,
                                         &keys::hammer3};

}  // namespace

Value& Progress::record() { return saved_.data(); }

void Progress::write(const char* key, Value value) {
    record()[key] = std::move(value);
    saved_.savedFile->flush();
}

void Progress::setInitialValues() {
    curr_ = 0;
    lastt_ = 0;
    levelType_ = 1;
    for (PackPlace& p : places_) p.current = p.last = 1;
    soundFX_ = 1;
    soundMusic_ = 1;
    hammers_ = {};
    hammersum_ = 0;
    levelCursor_ = 0;
    pack_ = std::make_shared<levels::lev>();
    pack2_ = std::make_shared<levels::lev_2>();
    fastStore_ = quickPlayObject({1, 1});
    selectedPack_ = pack_;
    selectedColor_ = 1;
    selectedLang_ = 1;
}

void Progress::copyFromRecord() {
    const Value& data = record();
    // Both halves of a place come from the highest-level key, so after start-up a pack opens at
    // its highest unlocked level.
    for (PackPlace& p : places_) p.current = p.last = readInt(data, *p.lastKey);
    soundFX_ = readInt(data, keys::soundfx);
    soundMusic_ = readInt(data, keys::soundmusic);
    selectedColor_ = readInt(data, keys::selectedColor);
    levelCursor_ = readInt(data, keys::levelCursor);
    for (size_t i = 0; i < hammers_.size(); ++i) hammers_[i] = readInt(data, *kHammerKeys[i]);
    sumHammers();
    fastStore_ = data[keys::fastStore.name];
}

// Each stock is within 0..keys::kMaxHammers, so the sum is too small to overflow.
void Progress::sumHammers() {
    hammersum_ = 0;
    for (int stock : hammers_) hammersum_ += stock;
}

void Progress::choosePack(int type) {
    levelType_ = type;
    // Any type other than 1 means the second pack, the same split that place() makes.
    selectedPack_ = type == 1 ? pack_ : pack2_;
}

void Progress::selectFirstPack() { selectedPack_ = pack_; }

void Progress::keepInPack() {
    // An empty pack must stop here, because std::clamp with a lower bound of 1 and an upper bound
    // of 0 is undefined.
    if (!selectedPack_ || selectedPack_->size() == 0)
        throw std::runtime_error("no level pack to play");
    // lastt_ is clamped first because it is the upper bound for curr_. In a pack of 20 levels,
    // lastt_ 30 and curr_ 25 both become 20; lastt_ 0 makes both 1.
    lastt_ = std::clamp(lastt_, 1, int(selectedPack_->size()));
    curr_ = std::clamp(curr_, 1, lastt_);
}

// The field holds the record's quick-play object, read here as any saved value is.
void Progress::chooseQuickPlayLevel() {
    const QuickPlaySpot spot = readQuickPlay(record());
    // The pack is chosen before place() is asked, since place() depends on levelType_.
    choosePack(spot.typ);
    lastt_ = place().last;
    curr_ = spot.lvl;
    keepInPack();
}

void Progress::openPackPlace() {
    curr_ = place().current;
    lastt_ = place().last;
    keepInPack();
}

void Progress::showLevel(int n) { curr_ = n; }

void Progress::placeAt(int type, int level, int highest,
                       std::shared_ptr<levels::LevelPack> pack) {
    // This sets selectedPack_ to the built-in pack, so a given pack has to be put in afterwards.
    choosePack(type);
    if (pack) selectedPack_ = std::move(pack);
    curr_ = level;
    lastt_ = highest;
}

void Progress::levelSelectHintDone() {
    levelCursor_ = 1;
    write(keys::levelCursor.name, 1);
}

// The quick-play record names the pack and the level together, in one write.
void Progress::playShownLevel() {
    // Playing a level beyond the highest one unlocks it: lastt_ 5 and curr_ 8 give lastt_ 8. Only
    // the field is raised; the record's highest level is not written here.
    if (lastt_ < curr_) lastt_ = curr_;
    Value& data = record();
    if (!fastStore_.isObject()) {
        fastStore_ = Value::object();
        data[keys::fastStore.name] = fastStore_;
    }
    fastStore_["typ"] = levelType_;
    fastStore_["lvl"] = curr_;
    if (!data[keys::fastStore.name].sameObject(fastStore_)) data[keys::fastStore.name] = fastStore_;
    saved_.savedFile->flush();
}

// A torn quick-play record must not open a level the pack does not have.
void Progress::enterPackLevel() {
    keepInPack();
    fastStore_["typ"] = levelType_;
    record()[keys::fastStore.name]["typ"] = levelType_;
    saved_.savedFile->flush();
}

void Progress::enterSharedLevel() { curr_ = 1; }

void Progress::keepPackPlace() {
    place().current = curr_;
    place().last = lastt_;
}

LevelEndRoad Progress::levelEndRoad(bool fromRefresh) const {
    // A restart does not end the pack. Restarting level 20 of 20 with lastt_ 20 goes on to Unlock,
    // and moveOnAfterLevelEnd then leaves both numbers at 20.
    if (!fromRefresh && curr_ == int(selectedPack_->size())) return LevelEndRoad::PackEnd;
    return curr_ >= lastt_ ? LevelEndRoad::Unlock : LevelEndRoad::Replay;
}

bool Progress::recordLevelEnd(LevelEndRoad road, int next) {
    Value& data = record();
    // Only the record changes here, so `next` has to be the level that moveOnAfterLevelEnd will
    // reach. Solving level 7 with lastt_ 7 is an Unlock: 8 is written under both keys, and the
    // fields become 8 afterwards.
    if (road != LevelEndRoad::PackEnd) data[place().currentKey->name] = next;
    if (road == LevelEndRoad::Unlock) data[place().lastKey->name] = next;
    data[keys::fastStore.name]["lvl"] = next;
    return saved_.savedFile->flush() == platform::FlushStatus::Flushed;
}

void Progress::moveOnAfterLevelEnd(LevelEndRoad road, bool fromRefresh) {
    if (road != LevelEndRoad::PackEnd) {
        if (!fromRefresh) ++curr_;
        if (road == LevelEndRoad::Unlock) lastt_ = curr_;
    }
    fastStore_["lvl"] = curr_;
}

void Progress::replaySharedLevel() { curr_ = lastt_ = 1; }

int Progress::recordedScore() const {
    // Reads the record rather than the fields, so an unlock that has not been written does not
    // count.
    const Value& data = saved_.data();
    return readInt(data, keys::lastLevel) + readInt(data, keys::lastLevel_2);
}

bool Progress::spendHammer() {
    bool spent = false;
    for (size_t i = 0; i < hammers_.size() && !spent; ++i) {
        if (hammers_[i] <= 0) continue;
        // The stock is lowered before its new count is written. Stocks {0, 2, 5, 1} become {0, 1,
        // 5, 1}, and the sum goes from 8 to 7.
        write(kHammerKeys[i]->name, --hammers_[i]);
        spent = true;
    }
    sumHammers();
    return spent;
}

bool Progress::hammerTutorialDue() {
    if (readFlag(record(), keys::hammertutorial)) return false;
    // The flag is set when the question is asked, not when the tutorial ends, so a second call
    // gets false even if the tutorial was cut short.
    write(keys::hammertutorial.name, true);
    return true;
}

void Progress::setSoundFX(int on) {
    soundFX_ = on;
    write(keys::soundfx.name, on);
}

void Progress::setSoundMusic(int on) {
    soundMusic_ = on;
    write(keys::soundmusic.name, on);
}

void Progress::setColor(int frame) {
    selectedColor_ = frame;
    write(keys::selectedColor.name, frame);
}

}  // namespace game
