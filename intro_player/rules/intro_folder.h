#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Names of a folder's entries (of any kind) whose lower-cased name ends in `lower_suffix`,
// in code-point order. A folder that cannot be listed throws std::filesystem::filesystem_error.
std::vector<std::string> entries_with_suffix(const std::filesystem::path& folder, std::string_view lower_suffix);
