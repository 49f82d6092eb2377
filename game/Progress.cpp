#include "game/Progress.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace game {

using platform::Value;

namespace {

constexpr const char* kHammerKeys[] = {"hammer40", "hammer14", "hammer8", "hammer3"};

// A saved number as an int field takes it (out-of-range values are held at the ends).
int toInt(const Value& v) { return int(std::clamp<int64_t>(v.asInt(), INT_MIN, INT_MAX)); }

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
    fastStore_ = Value::object({{"typ", 1}, {"lvl", 1}});
    selectedPack_ = pack_;
    selectedColor_ = 1;
    selectedLang_ = 1;
}

void Progress::copyFromRecord() {
    const Value& data = record();
    for (PackPlace& p : places_) p.current = p.last = toInt(data[p.lastKey]);
    soundFX_ = toInt(data["soundfx"]);
    soundMusic_ = toInt(data["soundmusic"]);
    selectedColor_ = toInt(data["selectedColor"]);
    levelCursor_ = toInt(data["levelCursor"]);
    for (size_t i = 0; i < hammers_.size(); ++i) hammers_[i] = toInt(data[kHammerKeys[i]]);
    sumHammers();
    fastStore_ = data["fastStore"];
}

void Progress::sumHammers() {
    long long sum = 0;
    for (int stock : hammers_) sum += stock;
    hammersum_ = int(std::clamp<long long>(sum, 0, INT_MAX));
}

void Progress::choosePack(int type) {
    levelType_ = type;
    selectedPack_ = type == 1 ? pack_ : pack2_;
}

void Progress::selectFirstPack() { selectedPack_ = pack_; }

void Progress::keepInPack() {
    if (!selectedPack_ || selectedPack_->size() == 0)
        throw std::runtime_error("no level pack to play");
    lastt_ = std::clamp(lastt_, 1, int(selectedPack_->size()));
    curr_ = std::clamp(curr_, 1, lastt_);
}

// An edited or torn record may name any pack or level.
void Progress::chooseQuickPlayLevel() {
    const bool isRecord = fastStore_.isObject();
    choosePack(isRecord && fastStore_["typ"].asInt() >= 2 ? 2 : 1);
    lastt_ = place().last;
    curr_ = isRecord ? int(std::clamp<std::int64_t>(fastStore_["lvl"].asInt(), 1, 100000)) : 1;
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
    choosePack(type);
    if (pack) selectedPack_ = std::move(pack);
    curr_ = level;
    lastt_ = highest;
}

void Progress::levelSelectHintDone() {
    levelCursor_ = 1;
    write("levelCursor", 1);
}

// The quick-play record names the pack and the level together, in one write.
void Progress::playShownLevel() {
    if (lastt_ < curr_) lastt_ = curr_;
    Value& data = record();
    if (!fastStore_.isObject()) {
        fastStore_ = Value::object();
        data["fastStore"] = fastStore_;
    }
    fastStore_["typ"] = levelType_;
    fastStore_["lvl"] = curr_;
    if (!data["fastStore"].sameObject(fastStore_)) data["fastStore"] = fastStore_;
    saved_.savedFile->flush();
}

// A torn quick-play record must not open a level the pack does not have.
void Progress::enterPackLevel() {
    keepInPack();
    fastStore_["typ"] = levelType_;
    record()["fastStore"]["typ"] = levelType_;
    saved_.savedFile->flush();
}

void Progress::enterSharedLevel() { curr_ = 1; }

void Progress::keepPackPlace() {
    place().current = curr_;
    place().last = lastt_;
}

LevelEndRoad Progress::levelEndRoad(bool fromRefresh) const {
    if (!fromRefresh && curr_ == int(selectedPack_->size())) return LevelEndRoad::PackEnd;
    return curr_ >= lastt_ ? LevelEndRoad::Unlock : LevelEndRoad::Replay;
}

bool Progress::recordLevelEnd(LevelEndRoad road, int next) {
    Value& data = record();
    if (road != LevelEndRoad::PackEnd) data[place().currentKey] = next;
    if (road == LevelEndRoad::Unlock) data[place().lastKey] = next;
    data["fastStore"]["lvl"] = next;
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
    const Value& data = saved_.data();
    return int(data["lastLevel"].asInt() + data["lastLevel_2"].asInt());
}

bool Progress::spendHammer() {
    bool spent = false;
    for (size_t i = 0; i < hammers_.size() && !spent; ++i) {
        if (hammers_[i] <= 0) continue;
        write(kHammerKeys[i], --hammers_[i]);
        spent = true;
    }
    sumHammers();
    return spent;
}

bool Progress::hammerTutorialDue() {
    if (record()["hammertutorial"].asBool()) return false;
    write("hammertutorial", true);
    return true;
}

void Progress::setSoundFX(int on) {
    soundFX_ = on;
    write("soundfx", on);
}

void Progress::setSoundMusic(int on) {
    soundMusic_ = on;
    write("soundmusic", on);
}

void Progress::setColor(int frame) {
    selectedColor_ = frame;
    write("selectedColor", frame);
}

}  // namespace game
