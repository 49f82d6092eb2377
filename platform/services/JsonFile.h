#pragma once
// Small JSON files of the stand-ins, replaced atomically when written.
#include <nlohmann/json.hpp>

#include <filesystem>

namespace platform {

// The object in the file, or an empty object when the file is missing or unreadable.
nlohmann::json readJsonFile(const std::filesystem::path& path);
// Writes through a temporary file and a rename; false when it could not be written.
bool writeJsonFile(const std::filesystem::path& path, const nlohmann::json& value);

}  // namespace platform
