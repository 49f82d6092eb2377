#include "platform/services/JsonFile.h"

#include "platform/Trace.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/SaveWatch.h"
#include "platform/store/SharedObject.h"
#include "platform/store/WriteReason.h"

#include <system_error>

namespace platform {

namespace {
// The side files hold a handful of numbers.
constexpr std::size_t kMaxSideFileSize = 1 << 20;
}  // namespace

std::filesystem::path serviceFile(const std::string& name) {
    return SharedObject::dataDirectory() / name;
}

nlohmann::json readJsonFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
        return nlohmann::json::object();
    std::string text;
    std::string problem = readSmallFile(path, text, kMaxSideFileSize);
    if (problem.empty()) {
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_object()) return value;
        problem = value.is_discarded() ? "not JSON" : "not a JSON object";
    }
    FileResult aside = moveAside(path);
    if (aside.ok())
        trace("Service file", path.string(), "is unreadable (" + problem + "); kept as",
              aside.path.string(), "and starting afresh");
    else
        trace("Service file", path.string(), "is unreadable (" + problem + ") and", aside.error);
    return nlohmann::json::object();
}

bool writeJsonFile(const std::filesystem::path& path, const nlohmann::json& value) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const FileResult written = writeFileAtomically(path, value.dump(2) + "\n");
    if (!written.ok()) trace("Service file", path.string(), "not written:", written.error);
    noteWrite(path, written.ok() ? std::string() : writeReason(written.code));
    return written.ok();
}

}  // namespace platform
