/*
 * Maps class names to sounds in a table shared by the whole process. Defining a class from a file
 * only stores the path; the first create() reads it through load() and keeps the result in the
 * table, so later sounds share the same samples. The asset folder must therefore be set before the
 * first create() of a class with a relative path, since a later change does not reload it.
 */
#include "platform/Trace.h"
#include "platform/sound/Sound.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

namespace platform {

namespace fs = std::filesystem;

namespace {

struct SoundClass {
    std::string file;  // empty for samples made in code
    double fallbackLengthMs = 0;
    std::shared_ptr<const SoundData> data;  // read at the first create
};

std::map<std::string, SoundClass>& classes() {
    static std::map<std::string, SoundClass> table;
    return table;
}

std::optional<fs::path>& assetDirectoryOverride() {
    static std::optional<fs::path> folder;
    return folder;
}

// A file that cannot be found or read gives a silent sound, which create() stores like a real one,
// so the file is not tried again until the class is redefined.
std::shared_ptr<const SoundData> load(const std::string& className, const SoundClass& c) {
    fs::path file = c.file;
    if (file.is_relative()) {
        fs::path assets = Sounds::assetDirectory();
        file = assets.empty() ? fs::path() : assets / file;
    }
    std::string error = "no asset folder";
    std::optional<PcmData> pcm;
    if (!file.empty()) pcm = loadWavFile(file, error);
    if (pcm) {
        // Taken before the samples are moved out of pcm.
        double length = pcm->lengthMs();
        return std::make_shared<const SoundData>(
            SoundData{className, std::make_shared<const PcmData>(std::move(*pcm)), length});
    }
    trace("Sound", className + ":", file.empty() ? c.file : file.string(), "-", error + "; silent,",
          c.fallbackLengthMs, "ms");
    return std::make_shared<const SoundData>(SoundData{className, nullptr, c.fallbackLengthMs});
}

}  // namespace

void Sounds::defineClass(const std::string& className, const std::string& file,
                         double fallbackLengthMs) {
    // Replaces an earlier class of that name; sounds already created keep their samples. A
    // negative or NaN fallback becomes 0.
    classes()[className] = SoundClass{file, std::max(0.0, fallbackLengthMs), nullptr};
}

void Sounds::defineClass(const std::string& className, PcmData pcm) {
    double length = pcm.lengthMs();
    auto data = std::make_shared<const SoundData>(
        SoundData{className, std::make_shared<const PcmData>(std::move(pcm)), length});
    classes()[className] = SoundClass{{}, 0, std::move(data)};
}

bool Sounds::has(const std::string& className) { return classes().count(className) > 0; }

Sound Sounds::create(const std::string& className) {
    auto it = classes().find(className);
    if (it == classes().end()) throw std::runtime_error("unknown sound class '" + className + "'");
    if (!it->second.data) it->second.data = load(className, it->second);
    return Sound(it->second.data);
}

void Sounds::setAssetDirectory(const fs::path& folder) { assetDirectoryOverride() = folder; }

fs::path Sounds::assetDirectory() {
    // An override counts even when it is an empty path; the search is then skipped.
    if (assetDirectoryOverride()) return *assetDirectoryOverride();
    std::vector<fs::path> candidates;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // For /opt/game/bin/run this tries /opt/game/bin, /opt/game and /opt, each with assets
        // appended.
        for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path())
            candidates.push_back(dir / "assets");
    }
    if (const char* source = std::getenv("GAME_SOURCE_DIR"); source && source[0])
        candidates.push_back(fs::path(source) / "assets");
#ifdef GAME_SOURCE_ASSET_DIR
    candidates.push_back(GAME_SOURCE_ASSET_DIR);
#endif
    for (auto& c : candidates)
        if (fs::is_directory(c, ec)) return c;
    return {};
}

}  // namespace platform
