#pragma once

#include <QString>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// File names arrive as the bytes the file system gave. To sort and match them as text they are
// decoded as UTF-8, each undecodable byte becoming the lone surrogate U+DC80 + byte: the
// decoding never fails, never merges two names, and the original bytes stay the name.
std::u32string decode_name(std::string_view native_name);

// Whether the name ends in `lower_extension` (".png") in any mix of ASCII letter case. Only ASCII
// letters lower-case to those letters, and no other character's bytes equal ASCII, so a byte-wise
// test is exact.
bool has_extension(std::string_view native_name, std::string_view lower_extension);

// Hands `take` the name of every entry of the folder, hidden ones and sub-folders included, in the
// order that the file system gives. A folder that cannot be listed throws
// std::filesystem::filesystem_error.
void for_each_entry_name(const std::filesystem::path& folder_path, const std::function<void(std::string)>& take);

// The names for_each_entry_name gives, all of them.
std::vector<std::string> list_entry_names(const std::filesystem::path& folder_path);

// Stable sort of names by a key of each name, computed once per name.
template <typename KeyOf>
std::vector<std::string> sorted_by(std::vector<std::string> names, KeyOf key_of)
{
    std::vector<std::pair<std::u32string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        std::u32string key = key_of(name);
        keyed.emplace_back(std::move(key), std::move(name));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    names.clear();
    for (auto& [key, name] : keyed)
        names.push_back(std::move(name));
    return names;
}

// Names in plain code-point order: case-sensitive, no numeric comparison, not UTF-16 unit order.
inline std::vector<std::string> sorted_by_code_point(std::vector<std::string> names)
{
    return sorted_by(std::move(names), decode_name);
}

// A readable form of a name or path for log lines and message boxes (U+FFFD for undecodable bytes).
QString display_name(const std::string& native_name);
QString display_path(const std::filesystem::path& path);
