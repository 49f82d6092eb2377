#include "platform/services/JsonFile.h"

#include "platform/store/AtomicFile.h"
#include "platform/store/SharedObject.h"

#include <fstream>
#include <system_error>

namespace platform {

std::filesystem::path serviceFile(const std::string& name) {
    return SharedObject::dataDirectory() / name;
}

nlohmann::json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return nlohmann::json::object();
    nlohmann::json value = nlohmann::json::parse(in, nullptr, false);
    return value.is_object() ? value : nlohmann::json::object();
}

bool writeJsonFile(const std::filesystem::path& path, const nlohmann::json& value) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return writeFileAtomically(path, value.dump(2) + "\n").ok();
}

}  // namespace platform
