#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Names of a folder's entries (of any kind) whose lower-cased name ends in `lower_suffix`,
// in code-point order. A folder that cannot be listed throws std::filesystem::filesystem_error.
std::vector<std::string> entries_with_suffix(const std::filesystem::path& folder, std::string_view lower_suffix);

// The code points of a file-system name. Bytes that are not UTF-8 become U+DC80..U+DCFF,
// the usual escape for undecodable file names, so every name has a place in the order.
std::u32string code_points(std::string_view name);

// Sorts names by code point, not by UTF-16 unit nor by raw byte.
void sort_by_code_point(std::vector<std::string>& names);

// A path as log lines show it; bytes that are not UTF-8 show as U+FFFD.
QString readable_path(const std::filesystem::path& path);
