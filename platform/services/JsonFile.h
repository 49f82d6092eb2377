#pragma once
// Small JSON files the stand-ins keep in the data folder, beside the saved state.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace platform {

// The file of that name in the data folder.
std::filesystem::path serviceFile(const std::string& name);
// The object in the file, or an empty object when the file is missing or unreadable. Like the
// saved state, only regular files of a bounded size are read, and an unreadable one is kept aside
// as "<file>.corrupt-<timestamp>".
nlohmann::json readJsonFile(const std::filesystem::path& path);
// Replaces the file atomically; false when it could not be written.
bool writeJsonFile(const std::filesystem::path& path, const nlohmann::json& value);

}  // namespace platform
